/*
 * Feeds model INI text to the config reader and checks the global Model record, the console output
 * and the text that the writer makes from the record. Most tests go through read(), which stores
 * the text as model 1 and loads it, and then through write(), which turns the record back into
 * text. Two table tests call the INI parser with the model handler themselves, since they need its
 * error result or the read context. Model and models/model1.ini are shared by the helpers, so a
 * read replaces the result of the one before it, and a write replaces the text that was read.
 */
#include "config/ini.h"
#include "config/layout.h"
#include "config/model.h"
#include "core/model.h"
#include "core/util.h"
#include "mixer/mixer_config.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include "tests/config/config_fixture.h"
#include "tests/support/headless.h"
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

class ModelFile : public ConfigTest {
public:
    // Reads model 1 from text; returns the console output.
    std::string read(const std::string &text)
    {
        // The file name and the number passed to CONFIG_ReadModel belong together: both mean model
        // 1, which also becomes the current model that a later save writes to.
        put("models/model1.ini", text);
        return console([] { CONFIG_ReadModel(1); });
    }
    // The model as text (written without the save path's disk sync, which is slow).
    std::string write()
    {
        // Mode "w" empties the file that read() stored, so a test that still needs its input text
        // must keep a copy.
        FILE *fh = fopen("models/model1.ini", "w");
        console([&] { CONFIG_WriteModelTo(fh); });
        // The text may sit in the stream's buffer until the close, so the file must not be read
        // back earlier.
        fclose(fh);
        return get("models/model1.ini");
    }
    // Sums the raw bytes of the record, padding included. Two reads of equivalent text must
    // therefore leave the same bytes, not just equal fields.
    u32 crc() { return Crc(&Model, sizeof(Model)); }
};

TEST_F(ModelFile, RoundTripsKeepRecordAndText)
{
    // A read can fall back on this layout file. When it is absent the console gets a "Failed to
    // parse Layout file" line, which the search for "Failed" below would catch.
    put("layout/default.ini", "[gui-128x64]\nModel=10,12\nSmall-box=68,22,Timer1\nquickpage1=Timers\n");
    const char *fixtures[] = {"full_devo.ini", "dsm_std.ini", "extend_plane.ini"};
    for (const char *name : fixtures) {
        SCOPED_TRACE(name);
        read(config_fixture(name));
        // Taken from the first read, before any write, so that a value which the text form loses
        // or alters shows as a different sum after the second read.
        u32 first = crc();
        std::string text = write();
        std::string out = read(text);
        EXPECT_EQ(out.find("Failed"), std::string::npos) << out;
        EXPECT_EQ(crc(), first) << text;
        // The fixture's own text may be laid out differently, so the comparison is between two
        // written texts: one pass must be enough for the text to settle.
        EXPECT_EQ(write(), text);
    }
}

TEST_F(ModelFile, ShippedModelsAreWrittenAsTheyStand)
{
    const char *models[] = {"model1.ini", "model2.ini", "model3.ini", "default.ini"};
    // The macro is joined to the literal beside it at compile time, so it has to expand to a
    // string literal.
    std::string shipped = KESTRIX_SOURCE_DIR "/filesystem/devo10/";
    put("layout/default.ini", read_file(shipped + "layout/default.ini"));
    for (const char *name : models) {
        SCOPED_TRACE(name);
        std::string text = read_file(shipped + "models/" + name);
        std::string out = read(text);
        EXPECT_EQ(out.find("Failed"), std::string::npos) << out;
        // A read fills in a missing name, here "Model1", as the test of the missing name below
        // shows. The name is emptied again so that the written text can equal the template file.
        if (strcmp(name, "default.ini") == 0)
            strcpy(Model.name, "");
        EXPECT_EQ(write(), text);
    }
}

TEST_F(ModelFile, EveryProtocolAndPowerWordRoundTrips)
{
    // Runs through each pairing of a protocol and a power word. The ASSERTs stop at the first bad
    // pairing, because the later steps mean little once the record is wrong.
    for (int p = 0; p < PROTOCOL_COUNT; p++) {
        for (int power = 0; power < TXPOWER_LAST; power++) {
            std::string text = std::string("name=P\n[radio]\nprotocol=") + ProtocolNames[p] +
                               "\ntx_power=" + RADIO_TX_POWER_VAL[power] + "\n";
            std::string out = read(text);
            ASSERT_EQ(Model.protocol, p) << text << out;
            // The power word counts just for protocols with a power amplifier. For the others any
            // word in the file ends up as TXPOWER_150mW, and that is what gets written.
            u8 expect = PROTOCOL_HasPowerAmp(p) ? power : TXPOWER_150mW;
            ASSERT_EQ(Model.tx_power, expect) << text;
            std::string written = write();  // PPM fills in its option defaults here
            // Unlike in the round trip test above, the sum is taken after write(): the write
            // itself can change Model, and a sum from before it would not match the second read.
            u32 first = crc();
            read(written);
            ASSERT_EQ(crc(), first) << text;
        }
    }
}

TEST_F(ModelFile, DefaultsWriteOnlyWhatDiffers)
{
    put("layout/default.ini", "[gui-128x64]\nModel=10,12\n");
    read("name=Plain\n");
    EXPECT_EQ(Model.type, MODELTYPE_HELI);
    EXPECT_EQ(Model.mixers[0].src, 0);
    EXPECT_EQ(Model.limits[5].max, 150);
    EXPECT_EQ(Model.trims[9].step, 1);
    // The model text has no layout section, so this element comes from layout/default.ini. The
    // write below then puts it into the model's own text.
    EXPECT_EQ(Model.pagecfg[0].type, (u32)ELEM_MODELICO);
    // The mixer mode, the radio section, the [safety] heading and the layout are written even at
    // their defaults. The heli type, the limits and the trims checked above leave no line when
    // they are at theirs.
    EXPECT_EQ(write(), "name=Plain\nmixermode=Advanced\n[radio]\nprotocol=None\nnum_channels=0\n"
                       "tx_power=150mW\n\n[safety]\n[gui-128x64]\nModel=10,12\n");
    // The write in between does not matter: the record still equals what was read, so no save is
    // due.
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 0) << "read and not changed";
}

TEST_F(ModelFile, MissingFileOrNameGivesTheDefaultName)
{
    // No file is put in place for model 5, so both the model and the fallback layout report a
    // failure. The number still becomes the current one, and the name is made from it.
    std::string out = console([] { CONFIG_ReadModel(5); });
    EXPECT_EQ(out, "Failed to parse Model file: models/model5.ini\n"
                   "Failed to parse Layout file: layout/default.ini\n");
    EXPECT_STREQ(Model.name, "Model5");
    EXPECT_EQ(Transmitter.current_model, 5);
    EXPECT_EQ(CONFIG_GetCurrentModel(), 5);
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1) << "the filled-in name counts as a change";
    // A search backwards from position 0 can match just at the start of the text, so rfind(x, 0)
    // == 0 means "begins with x".
    EXPECT_EQ(get("models/model5.ini").rfind("name=Model5\n", 0), 0u);

    // A file that parses but has no name is treated like a missing one: the number 1 gives
    // "Model1", and the filled-in name makes a save due.
    read("type=plane\n");
    EXPECT_STREQ(Model.name, "Model1");
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1);
}

TEST_F(ModelFile, ResetLoadsTheDefaultModelUnderTheCurrentNumber)
{
    // The template has a name of its own. It must not survive the reset, while its channel count
    // must.
    put("models/default.ini", "name=Template\n[radio]\nnum_channels=8\n");
    read("name=Mine\n");
    console([] { CONFIG_ResetModel(); });
    EXPECT_STREQ(Model.name, "Model1");
    EXPECT_EQ(Model.num_channels, 8);
    EXPECT_EQ(Transmitter.current_model, 1);
    // The record now differs from what was last read for model 1, so the reset by itself is enough
    // to make a save due.
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1);
    EXPECT_EQ(get("models/model1.ini").rfind("name=Model1\n", 0), 0u);
    // The save has to go to the current model's file; the template it was loaded from stays
    // untouched.
    EXPECT_EQ(get("models/default.ini"), "name=Template\n[radio]\nnum_channels=8\n");
}

TEST_F(ModelFile, ChannelsWithoutTemplateLoseTheirMixers)
{
    // Three mixers go in and one stays. Ch1 has no template key, so its AIL mixer is dropped, and
    // so is the THR mixer on Ch3, which has no section at all. The ELE mixer on Ch2 is kept and
    // moves up to slot 0, and slot 1 is empty with source 0.
    read("[channel1]\n[mixer]\nsrc=AIL\ndest=Ch1\n[channel2]\ntemplate=simple\n[mixer]\nsrc=ELE\ndest=Ch2\n"
         "[mixer]\nsrc=THR\ndest=Ch3\n");
    EXPECT_EQ(Model.mixers[0].src, 2);
    EXPECT_EQ(Model.mixers[0].dest, 1);
    EXPECT_EQ(Model.mixers[1].src, 0);
}

TEST_F(ModelFile, AutomapUnderDsm2SwapsThrottleAndElevator)
{
    // The text puts the elevator on Ch1, the aileron on Ch2 and the throttle on Ch3. The mapping
    // for DSM2 exchanges the first and the last and leaves the aileron. Sorted by destination, the
    // four mixers become throttle, aileron, elevator and the elevator's DR1 mixer.
    read("automap=1\n[radio]\nprotocol=DSM2\n[channel1]\ntemplate=expo_dr\n[mixer]\nsrc=ELE\ndest=Ch1\n"
         "[mixer]\nsrc=ELE\ndest=Ch1\nswitch=ELE DR1\nscalar=75\n[channel2]\ntemplate=simple\n[mixer]\n"
         "src=AIL\ndest=Ch2\n[channel3]\ntemplate=complex\n[mixer]\nsrc=THR\ndest=Ch3\n");
    struct Mixer *m = Model.mixers;
    EXPECT_EQ(m[0].src, 3);  // THR, now on Ch1 and first in destination order
    EXPECT_EQ(m[0].dest, 0);
    EXPECT_EQ(m[1].dest, 1);
    EXPECT_EQ(m[2].src, 2);
    EXPECT_EQ(m[2].dest, 2);
    EXPECT_EQ(m[3].dest, 2);
    // The 75 marks the switched mixer. Both elevator mixers share one destination, so sorting must
    // keep the order they had in the text.
    EXPECT_EQ(m[3].scalar, 75);
    // Templates travel with the mixers: complex goes from Ch3 to Ch1 and expo_dr from Ch1 to Ch3.
    // A template left behind would no longer describe the mixers on its channel.
    EXPECT_EQ(Model.templates[0], MIXERTEMPLATE_COMPLEX);
    EXPECT_EQ(Model.templates[2], MIXERTEMPLATE_EXPO_DR);
    EXPECT_EQ(Model.templates[1], MIXERTEMPLATE_SIMPLE);
}

TEST_F(ModelFile, NumbersKeepTheirBitsAndSigns)
{
    read("[radio]\nfixed_id=3000000000\n[channel3]\nmin=-120\nmax=150\nsubtrim=15\n[ppm-in]\nnum_channels=200\n"
         "mode=channel\n");
    EXPECT_EQ(Model.fixed_id, 3000000000u);
    // The lower limit is stored without its sign: -120 in the text is 120 in the record, and the
    // writer puts the minus back.
    EXPECT_EQ(Model.limits[2].min, 120);
    // 63 is the largest number six bits can hold. Keeping just the low six bits of 200 would have
    // given 200 & 63 = 8 instead.
    EXPECT_EQ(Model.num_ppmin_channels, 63) << "held at the field's end";
    EXPECT_EQ(Model.ppmin_mode, PPM_IN_TRAIN1) << "a big channel count never reaches the mode bits";
    std::string text = write();
    // The id is written as a signed number: 3000000000 - 4294967296 = -1294967296. The second read
    // must turn that back into the same 32 bits, which the final checksum confirms.
    EXPECT_NE(text.find("fixed_id=-1294967296\n"), std::string::npos);
    // The text that was read also had max=150, but that is the default, so the written section
    // goes straight from min to subtrim.
    EXPECT_NE(text.find("[channel3]\nmin=-120\nsubtrim=15\n\n"), std::string::npos) << text;
    u32 first = crc();
    read(text);
    EXPECT_EQ(crc(), first);
}

TEST_F(ModelFile, NamesMatchCaseBlanksAndOtherTransmittersSwitches)
{
    // Several spellings lead to the same number, since case is ignored and an underscore matches a
    // blank. A leading ! adds the bit 0x80: THR is 3, so !THR is 0x80 | 3 = 0x83, and !None is
    // that bit alone.
    struct Case {
        const char *name;
        u8 src;
    } cases[] = {
        {"ele_dr0", 9}, {"ELE DR0", 9}, {"rud dr0", 5}, {"!THR", 0x83}, {"right_h", 1}, {"LEFT_V", 2},
        {"GEAR", 6}, {"MIX0", 11}, {"FMODE2", 12}, {"virt10", 34}, {"ppm8", 42}, {"!None", 0x80},
    };
    for (const auto &c : cases)
        EXPECT_EQ(get_source("s", c.name), c.src) << c.name;
    // An unknown name gives 0, the same number as no source, so the console line is what tells the
    // two apart. The first argument is used as the prefix of that line.
    std::string out = console([] { EXPECT_EQ(get_source("mixer", "Bogus"), 0); });
    EXPECT_EQ(out, "mixer: Could not parse Source Bogus\n");
    EXPECT_EQ(get_button("trim1", "trimlv+"), 2);
    out = console([] { EXPECT_EQ(get_button("trim1", "Middle"), 0); });
    EXPECT_EQ(out, "trim1: Could not parse Button Middle\n");
    EXPECT_EQ(mapstrcasecmp("AIL DR0", "ail_dr0"), 0);
    EXPECT_NE(mapstrcasecmp("AIL", "AIL DR0"), 0);
    // An underscore matches a blank, not the end of a text, so a trailing one still makes the
    // names differ.
    EXPECT_NE(mapstrcasecmp("A", "a_"), 0);
}

TEST_F(ModelFile, NumberLists)
{
    // max is the number of entries that may be stored, and kind picks the element type: 0 for s8,
    // 1 for u8 and 2 for s16. A blank ends the list, so "1, 2" yields one number, and "8x" is not
    // stored at all. A minus after the digits also negates, so "5-" is -5. The two byte kinds hold
    // numbers at their ends, with s8 stopping at -127 instead of -128, while s16 just keeps the
    // low 16 bits: 40000 becomes -25536.
    struct Case {
        const char *text;
        int max, kind, count;
        s16 values[4];
    } cases[] = {
        {"1,2,3", 13, 0, 3, {1, 2, 3, 0}},
        {"1, 2", 13, 0, 1, {1, 0, 0, 0}},
        {"200,-300,5-", 3, 0, 3, {127, -127, -5, 0}},
        {"300,-1", 2, 1, 2, {255, 0, 0, 0}},
        {"40000,-2", 2, 2, 2, {(s16)40000, -2, 0, 0}},
        {"1,2,3,4,5", 3, 0, 3, {1, 2, 3, 0}},
        {"7,8x", 4, 0, 1, {7, 0, 0, 0}},
        {"99999999999999999999", 1, 2, 1, {(s16)999999999, 0, 0, 0}},  // stops growing, never overflows
    };
    for (const auto &c : cases) {
        // The arrays have four places although max goes up to 13. That works because the texts
        // with a large max hold few numbers; a new case must not be able to store more than four.
        s16 v16[4] = {0};
        s8 v8[4] = {0};
        u8 u8v[4] = {0};
        void *target = c.kind == 0 ? (void *)v8 : c.kind == 1 ? (void *)u8v : (void *)v16;
        EXPECT_EQ(parse_int_list(c.text, target, c.max, c.kind), c.count) << c.text;
        // Goes over all four places, so an entry beyond the returned count must still be 0.
        for (int i = 0; i < 4; i++) {
            int got = c.kind == 0 ? v8[i] : c.kind == 1 ? u8v[i] : v16[i];
            EXPECT_EQ(got, c.values[i]) << c.text << " #" << i;
        }
    }
}

TEST_F(ModelFile, MixerSectionsFillSlotsAndStopAtTheLast)
{
    // A slot is opened by src=, not by the [mixer] heading. The first section has no src, so its
    // dest and scalar are dropped. AIL then opens a slot, the next dest=Ch2 still belongs to it,
    // and ELE opens the second slot, which goes to Ch1.
    read("[channel1]\ntemplate=complex\n[channel2]\ntemplate=complex\n[mixer]\ndest=Ch2\nscalar=5\n[mixer]\n"
         "src=AIL\n[mixer]\ndest=Ch2\nsrc=ELE\ndest=Ch1\npoints=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n");
    // The dest before the second src moved the first mixer to Ch2; Ch1 now comes first.
    EXPECT_EQ(Model.mixers[0].src, 2);
    EXPECT_EQ(Model.mixers[0].dest, 0);
    EXPECT_EQ(Model.mixers[0].curve.points[12], 13);
    EXPECT_EQ(Model.mixers[1].src, 1);
    EXPECT_EQ(Model.mixers[1].dest, 1);
    EXPECT_EQ(Model.mixers[1].scalar, 100) << "keys before the first src go nowhere";

    std::string text = "[channel1]\ntemplate=simple\n";
    // Gives each section its own index modulo 100 as scalar, so that the scalar found in a slot
    // tells which section filled it.
    for (int i = 0; i < 1000; i++)
        text += "[mixer]\nsrc=AIL\ndest=Ch1\nscalar=" + std::to_string(i % 100) + "\n";
    std::string out = read(text);
    // With room for 0 mixers the result is 0 even though the channel is full: the function returns
    // how many it delivered, not how many exist.
    EXPECT_EQ(MIXER_GetMixers(0, NULL, 0), 0);
    struct Mixer all[NUM_MIXERS];
    EXPECT_EQ(MIXER_GetMixers(0, all, NUM_MIXERS), NUM_MIXERS);
    // The last slot, 87, was filled by section 87 and holds scalar 87. Had later sections kept
    // writing to it, section 999 would have left 99 there.
    EXPECT_EQ(Model.mixers[NUM_MIXERS - 1].scalar, 87) << "later sections do not touch the last mixer";
    size_t count = 0;
    // Each section beyond the limit prints its own line, 1000 - 88 = 912 in total. The message has
    // the 88 spelled out, so it must be changed together with NUM_MIXERS.
    for (size_t p = out.find("mixer: Only 88 mixers are supported\n"); p != std::string::npos;
         p = out.find("mixer: Only 88 mixers are supported\n", p + 1))
        count++;
    EXPECT_EQ(count, 1000u - NUM_MIXERS);
}

TEST_F(ModelFile, RejectedLinesPrintTheirMessageAndReadingGoesOn)
{
    // Printing a line and reporting an error are separate things. A channel, virtual channel, trim
    // or timer number above the limit prints a line but is no error, while number 0 is one. An
    // alarm number above the limit is passed over silently. "Unknown Section" can also appear for
    // a known section when one of its keys or values is not accepted, and a key before any heading
    // shows an empty section name.
    struct Case {
        const char *text;
        const char *console;
        bool error;  // the reader reports an error line
    } cases[] = {
        {"colour=red\n", "Unknown Section: ''\n", true},
        {"type=boat\n", "Unknown model type: boat\n", true},
        {"mixermode=Expert\n", "", false},
        {"[radio]\nprotocol=Morse\n", "Unknown protocol: Morse\n", false},
        {"[radio]\ntx_power=1W\n", "Unknown Tx power: 1W\n", false},
        {"[radio]\nbaud=9600\n", "Unknown Radio Key: baud\n", true},
        {"[protocol_opts]\nTelemetry=On\n", "", false},
        {"[mixer]\nsrc=AIL\nmuxtype=xor\ncurvetype=sine\nspeed=3\n",
         "mixer: Unknown Mux type: xor\nmixer: Unknown Curve type: sine\nmixer: Couldn't parse key: speed\n", true},
        {"[channel0]\nmax=100\n", "Unknown Channel: channel0\n", true},
        {"[channel13]\nmax=100\n", "channel13: Only 12 channels are supported\n", false},
        {"[channel2]\ntemplate=fancy\nwidth=3\n", "channel2: Unknown template: fancy\nchannel2: Unknown key: width\n", true},
        {"[virtchan0]\nname=x\n", "Unknown Virtual Channel: virtchan0\n", true},
        {"[virtchan11]\nname=x\n", "virtchan11: Only 10 virtual channels are supported\n", false},
        {"[virtchan1]\ncolour=x\n", "virtchan1: Unknown key: colour\n", true},
        {"[trim0]\nstep=1\n", "Unknown Trim: trim0\n", true},
        {"[trim11]\nstep=1\n", "trim11: Only 10 trims are supported\n", false},
        {"[trim1]\nspeed=1\n", "trim1: Unknown trim setting: speed\n", true},
        {"[swash]\ntype=180\nangle=3\n", "swash: Unknown swash_type: 180\nUnknown Section: 'swash'\n", true},
        {"[timer0]\ntype=countdown\n", "Unknown Timer: timer0\n", true},
        {"[timer5]\ntype=countdown\n", "timer5: Only 4 timers are supported\n", false},
        {"[timer1]\ntype=alarm\nbeep=1\n", "timer1: Unknown timer type: alarm\nUnknown Section: 'timer1'\n", true},
        {"[telemalarm0]\nvalue=1\n", "Unknown Telem-alarm: telemalarm0\n", true},
        {"[telemalarm7]\nvalue=1\n", "", false},
        {"[telemalarm1]\nsource=FadesA\n", "telemalarm1: Unknown telemetry src: FadesA\n", true},
        {"[safety]\nAIL=often\n", "Unknown Section: 'safety'\n", true},
        {"[safety]\nNowhere=min\n", "safety: Could not parse Source Nowhere\nUnknown Section: 'safety'\n", true},
        {"[ppm-in]\nmode=twice\nmap9=Ch1\nrate=3\n", "Unknown Section: 'ppm-in'\n", true},
        {"[sound]\nvolume=3\n", "Unknown Section: 'sound'\n", true},
        {"[gui-320x240]\nModel=1,2\n", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The extra section after the rejected text is what proves that the parser carried on to
        // the end of the file.
        put("models/model1.ini", std::string(c.text) + "[virtchan1]\nname=Last\n");
        // CONFIG_ReadModel is bypassed, so the record and the context have to be prepared here for
        // each case. Without the clearing, the name "Last" from the case before could pass for one
        // that was read now.
        clear_model(1);
        struct ModelReadCtx ctx;
        CONFIG_ModelReadStart(&ctx);
        int error = 0;
        // Parsing directly leaves out the layout fallback and the filled-in name, so the console
        // holds nothing but the lines of the parser and its handler.
        std::string out = console([&] { error = CONFIG_IniParse("models/model1.ini", CONFIG_ModelIniHandler, &ctx); });
        EXPECT_EQ(out, c.console);
        EXPECT_EQ(error != 0, c.error);
        EXPECT_STREQ(Model.virtname[0], "Last") << "reading goes on";
    }
}

// A hand-edited number beyond what its field holds is held at the nearest end with a
// line; both ends themselves read as they stand.
TEST_F(ModelFile, OutOfRangeNumbersAreHeldAtTheNearestEnd)
{
    // The getters turn fields of different widths and signs into int, so that one table can hold
    // them all. They take the read context because auto_map is kept there and not in Model.
    typedef int (*Get)(const ModelReadCtx &);
    struct Case {
        const char *text;
        Get get;
        int expect;
        const char *console;
    };
    const Get scalar = [](const ModelReadCtx &) { return (int)Model.mixers[0].scalar; };
    const Get offset = [](const ModelReadCtx &) { return (int)Model.mixers[0].offset; };
    const Get failsafe = [](const ModelReadCtx &) { return (int)Model.limits[2].failsafe; };
    const Get safetyval = [](const ModelReadCtx &) { return (int)Model.limits[2].safetyval; };
    const Get max = [](const ModelReadCtx &) { return (int)Model.limits[2].max; };
    // Stored without its sign, so the text range is -255 to 0 and the record range 0 to 255. That
    // is why min=-256 is reported as -255 but expected as 255, and why a positive 120 is held at
    // 0.
    const Get min = [](const ModelReadCtx &) { return (int)Model.limits[2].min; };
    const Get speed = [](const ModelReadCtx &) { return (int)Model.limits[2].speed; };
    const Get scale = [](const ModelReadCtx &) { return (int)Model.limits[2].servoscale; };
    const Get scale_neg = [](const ModelReadCtx &) { return (int)Model.limits[2].servoscale_neg; };
    const Get subtrim = [](const ModelReadCtx &) { return (int)Model.limits[2].subtrim; };
    const Get step = [](const ModelReadCtx &) { return (int)Model.trims[1].step; };
    const Get colmix = [](const ModelReadCtx &) { return (int)Model.swashmix[2]; };
    const Get time = [](const ModelReadCtx &) { return (int)Model.timer[1].timer; };
    const Get alarm = [](const ModelReadCtx &) { return (int)Model.telem_alarm_val[5]; };
    const Get centerpw = [](const ModelReadCtx &) { return (int)Model.ppmin_centerpw; };
    const Get deltapw = [](const ModelReadCtx &) { return (int)Model.ppmin_deltapw; };
    const Get ppm_count = [](const ModelReadCtx &) { return (int)Model.num_ppmin_channels; };
    const Get channels = [](const ModelReadCtx &) { return (int)Model.num_channels; };
    const Get option = [](const ModelReadCtx &) { return (int)Model.proto_opts[2]; };
    const Get automap = [](const ModelReadCtx &ctx) { return (int)ctx.auto_map; };
    const char *mixer = "[mixer]\nsrc=AIL\n";
    // Many fields get the last number that fits, which must read silently, and the first beyond
    // it, which must print a line. 4294967396 is 2^32 + 100: cut to 32 bits it would look like a
    // valid 100, so it must be judged before it is narrowed. num_channels stops at 12, the number
    // of channels supported. The message repeats the section and the number as typed, and has no
    // prefix for automap, which stands before any section.
    Case cases[] = {
        {"scalar=127\n", scalar, 127, ""},
        {"scalar=-128\n", scalar, -128, ""},
        {"scalar=150\n", scalar, 127, "mixer: scalar=150 is out of range; 127 is used\n"},
        {"scalar=-129\n", scalar, -128, "mixer: scalar=-129 is out of range; -128 is used\n"},
        {"scalar=4294967396\n", scalar, 127, "mixer: scalar=4294967396 is out of range; 127 is used\n"},
        {"offset=127\n", offset, 127, ""},
        {"offset=128\n", offset, 127, "mixer: offset=128 is out of range; 127 is used\n"},
        {"offset=-200\n", offset, -128, "mixer: offset=-200 is out of range; -128 is used\n"},
        {"[channel3]\nfailsafe=-128\n", failsafe, -128, ""},
        {"[channel3]\nfailsafe=130\n", failsafe, 127, "channel3: failsafe=130 is out of range; 127 is used\n"},
        {"[channel3]\nsafetyval=-32768\n", safetyval, -32768, ""},
        {"[channel3]\nsafetyval=32768\n", safetyval, 32767,
         "channel3: safetyval=32768 is out of range; 32767 is used\n"},
        {"[channel3]\nmax=0\n", max, 0, ""},
        {"[channel3]\nmax=255\n", max, 255, ""},
        {"[channel3]\nmax=256\n", max, 255, "channel3: max=256 is out of range; 255 is used\n"},
        {"[channel3]\nmax=-1\n", max, 0, "channel3: max=-1 is out of range; 0 is used\n"},
        {"[channel3]\nmin=-255\n", min, 255, ""},
        {"[channel3]\nmin=0\n", min, 0, ""},
        {"[channel3]\nmin=-256\n", min, 255, "channel3: min=-256 is out of range; -255 is used\n"},
        {"[channel3]\nmin=120\n", min, 0, "channel3: min=120 is out of range; 0 is used\n"},
        {"[channel3]\nspeed=256\n", speed, 255, "channel3: speed=256 is out of range; 255 is used\n"},
        {"[channel3]\nscalar=255\n", scale, 255, ""},
        {"[channel3]\nscalar=300\n", scale, 255, "channel3: scalar=300 is out of range; 255 is used\n"},
        {"[channel3]\nscalar-=-1\n", scale_neg, 0, "channel3: scalar-=-1 is out of range; 0 is used\n"},
        {"[channel3]\nsubtrim=32767\n", subtrim, 32767, ""},
        {"[channel3]\nsubtrim=-32769\n", subtrim, -32768,
         "channel3: subtrim=-32769 is out of range; -32768 is used\n"},
        {"[trim2]\nstep=255\n", step, 255, ""},
        {"[trim2]\nstep=256\n", step, 255, "trim2: step=256 is out of range; 255 is used\n"},
        {"[swash]\ncol_mix=0\n", colmix, 0, ""},
        {"[swash]\ncol_mix=-1\n", colmix, 0, "swash: col_mix=-1 is out of range; 0 is used\n"},
        {"[Swash]\ncol_mix=256\n", colmix, 255, "Swash: col_mix=256 is out of range; 255 is used\n"},
        {"[timer2]\ntime=65535\n", time, 65535, ""},
        {"[timer2]\ntime=65536\n", time, 65535, "timer2: time=65536 is out of range; 65535 is used\n"},
        {"[telemalarm6]\nvalue=65536\n", alarm, 65535, "telemalarm6: value=65536 is out of range; 65535 is used\n"},
        {"[ppm-in]\ncenterpw=65535\n", centerpw, 65535, ""},
        {"[ppm-in]\ncenterpw=70000\n", centerpw, 65535, "ppm-in: centerpw=70000 is out of range; 65535 is used\n"},
        {"[ppm-in]\ndeltapw=-400\n", deltapw, 0, "ppm-in: deltapw=-400 is out of range; 0 is used\n"},
        {"[ppm-in]\nnum_channels=63\n", ppm_count, 63, ""},
        {"[ppm-in]\nnum_channels=64\n", ppm_count, 63, "ppm-in: num_channels=64 is out of range; 63 is used\n"},
        {"[radio]\nnum_channels=0\n", channels, 0, ""},
        {"[radio]\nnum_channels=12\n", channels, 12, ""},
        {"[radio]\nnum_channels=13\n", channels, 12, "radio: num_channels=13 is out of range; 12 is used\n"},
        {"[radio]\nnum_channels=-1\n", channels, 0, "radio: num_channels=-1 is out of range; 0 is used\n"},
        {"[radio]\nprotocol=WK2601\n[protocol_opts]\nCOL Limit=-32768\n", option, -32768, ""},
        {"[radio]\nprotocol=WK2601\n[protocol_opts]\nCOL Limit=40000\n", option, 32767,
         "protocol_opts: COL Limit=40000 is out of range; 32767 is used\n"},
        {"automap=255\n", automap, 255, ""},
        {"automap=256\n", automap, 255, "automap=256 is out of range; 255 is used\n"},
    };
    for (const auto &c : cases) {
        // The mixer cases are told by their getter and get a heading and a src in front, because
        // mixer keys before the first src go nowhere. A new getter for a mixer field has to be
        // added to this condition.
        std::string text = (c.get == scalar || c.get == offset ? mixer : "") + std::string(c.text);
        SCOPED_TRACE(text);
        put("models/model1.ini", text);
        clear_model(1);
        struct ModelReadCtx ctx;
        CONFIG_ModelReadStart(&ctx);
        int error = 0;
        std::string out = console([&] { error = CONFIG_IniParse("models/model1.ini", CONFIG_ModelIniHandler, &ctx); });
        EXPECT_EQ(c.get(ctx), c.expect);
        EXPECT_EQ(out, c.console);
        EXPECT_EQ(error, 0) << "a held number is no error line";
    }
}

TEST_F(ModelFile, SpecialKeys)
{
    // The second channel first sets a failsafe and then turns it off, so its flag must be gone
    // again. The ppm-in maps pair a channel name with a stick name, and in channel mode just the
    // first of these is usable.
    read("[channel1]\nfailsafe=-50\n[channel2]\nfailsafe=-50\nfailsafe=Off\n[ppm-in]\nmode=channel\n"
         "map1=Ch3\nmap2=AIL\n[safety]\n!THR=max\n[swash]\nail_mix=0\n");
    EXPECT_EQ(Model.limits[0].failsafe, -50);
    EXPECT_EQ(Model.limits[0].flags, CH_FAILSAFE_EN);
    EXPECT_EQ(Model.limits[1].flags, 0);
    // In channel mode the map holds a channel index counted from 0, so Ch3 is 2. A stick name such
    // as AIL is no channel and gives -1.
    EXPECT_EQ(Model.ppm_map[0], 2);
    EXPECT_EQ(Model.ppm_map[1], -1);
    EXPECT_EQ(Model.safety[3], SAFE_MAX) << "an inverted name counts as the plain source";
    EXPECT_EQ(Model.swashmix[0], 0);
    EXPECT_NE(write().find("map1=Ch3\n"), std::string::npos);
    read("[ppm-in]\nmode=stick\nmap1=Ch3\n");
    // In stick mode the same word is stored as a source number. FMODE2 is source 12 and the
    // channels follow it, so Ch1 is 13 and Ch3 is 15.
    EXPECT_EQ(Model.ppm_map[0], 15);
}

TEST_F(ModelFile, LongTextsAreCutToTheirFields)
{
    std::string long_name(60, 'n');
    read("name=" + long_name + "\nicon=" + long_name + "\n[virtchan2]\nname=" + long_name + "\n");
    EXPECT_EQ(std::string(Model.name), std::string(23, 'n'));
    // The directory prefix takes 9 of the 23 characters that are kept, which leaves 14 for the
    // name. The writer leaves the prefix out again, so the icon line checked below has just the
    // 14.
    EXPECT_EQ(std::string(Model.icon), "modelico/" + std::string(14, 'n'));
    EXPECT_EQ(std::string(Model.virtname[1]), std::string(9, 'n'));
    // The overlong name of the second virtual channel must not run on into the third.
    EXPECT_EQ(Model.virtname[2][0], 0);
    // Texts without their terminator are written cut to what a read keeps.
    memset(Model.name, 'x', sizeof(Model.name));
    memset(Model.virtname[1], 'v', sizeof(Model.virtname[1]));
    std::string text = write();
    EXPECT_EQ(text.rfind("name=" + std::string(23, 'x') + "\nmixermode=", 0), 0u) << text;
    EXPECT_NE(text.find("icon=" + std::string(14, 'n') + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[virtchan2]\nname=" + std::string(9, 'v') + "\n"), std::string::npos) << text;
    EXPECT_STREQ(CONFIG_GetCurrentIcon(), Model.icon);
    // Without an icon of its own the model falls back on the picture for its type.
    Model.icon[0] = 0;
    Model.type = MODELTYPE_PLANE;
    EXPECT_STREQ(CONFIG_GetCurrentIcon(), "modelico/plane.bmp");
    EXPECT_STREQ(CONFIG_GetIcon(MODELTYPE_HELI), "modelico/heli.bmp");
    // A word that is no model type gives heli with a console line, so a caller cannot tell a
    // failure from a real heli by the result alone.
    std::string out = console([] { EXPECT_EQ(CONFIG_ParseModelType("Plane"), MODELTYPE_PLANE);
                                   EXPECT_EQ(CONFIG_ParseModelType("kite"), MODELTYPE_HELI); });
    EXPECT_EQ(out, "Unknown model type: kite\n");
}

TEST_F(ModelFile, DsmAlarmKeepsItsNameWhateverLayoutIsRunning)
{
    TELEMETRY_SetType(TELEM_DEVO);  // no protocol started yet, as at start-up
    // The alarm word has to be looked up by the protocol named in the model's own text. The
    // running telemetry type is DEVO here, and using it would give Volt1 the wrong number.
    read("[radio]\nprotocol=DSMX\n[telemalarm1]\nsource=Volt1\nvalue=50\n");
    EXPECT_EQ(Model.telem_alarm[0], (u8)TELEM_DSM_VOLT1);
    EXPECT_EQ(TELEMETRY_Type(), TELEM_DEVO) << "the running layout is left as it was";
    std::string text = write();
    EXPECT_NE(text.find("[telemalarm1]\nsource=Volt1\nvalue=50\n"), std::string::npos) << text;
    // The same the other way round: DSM telemetry is running while a DEVO model is read, and Volt1
    // must now give the DEVO number.
    TELEMETRY_SetType(TELEM_DSM);
    read("[radio]\nprotocol=DEVO\n[telemalarm1]\nsource=Volt1\n[gui-128x64]\nSmall-box=1,2,TelemV1\n");
    EXPECT_EQ(Model.telem_alarm[0], (u8)TELEM_DEVO_VOLT1);
    EXPECT_EQ(Model.pagecfg[0].src, 5u);
    EXPECT_NE(write().find("Small-box=1,2,TelemV1\n"), std::string::npos);
}

// After a change to a protocol whose telemetry lacks the value, the alarm cannot sound and
// has no name to write; a file with an empty name would not read back.
TEST_F(ModelFile, AnAlarmOnAValueTheProtocolLacksIsLeftOut)
{
    read("[radio]\nprotocol=DSMX\n[telemalarm1]\nsource=Temp\nvalue=50\n");
    ASSERT_EQ(Model.telem_alarm[0], (u8)TELEM_DSM_TEMP);
    // Changed in the record and not through a read, so the alarm keeps the DSM number it was given
    // before.
    Model.protocol = PROTOCOL_DEVO;
    char buf[24];
    // Checks the premise first: if DEVO had a name for this value, the rest would prove nothing
    // about a nameless alarm.
    ASSERT_STREQ(CONFIG_TelemShortName(buf, TELEM_DSM_TEMP, TELEM_DEVO), "") << "no such DEVO value";
    std::string text = write();
    EXPECT_EQ(text.find("[telemalarm1]"), std::string::npos) << text;
    EXPECT_EQ(read(text).find("telemalarm"), std::string::npos);
}

TEST_F(ModelFile, AFailedSaveKeepsTheOldFileAndTriesAgain)
{
    read("name=Old\n");
    strcpy(Model.name, "New");
    // A plain file now stands where the directory was, so nothing beneath that path can be opened.
    // The result 0 also means "nothing to save", so the console line is what shows the failure.
    ASSERT_EQ(system("mv models models.away && touch models"), 0);
    std::string out = console([] { EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 0); });
    EXPECT_EQ(out, "Couldn't open file: models/model1.ini\n");
    // The directory is back, but a directory also sits under the model's own file name. The new
    // text can be written to a temporary file, and the rename fails, because a file cannot replace
    // a directory.
    ASSERT_EQ(system("rm models && mv models.away models && rm models/model1.ini && mkdir models/model1.ini"), 0);
    out = console([] { EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 0); });
    EXPECT_EQ(out.rfind("Couldn't save models/model1.ini (rename failed: ", 0), 0u) << out;
    // A failed rename must also clear away the temporary file.
    EXPECT_EQ(temporaries_in("models"), std::vector<std::string>{});
    ASSERT_EQ(rmdir("models/model1.ini"), 0);
    // The failed attempts must not have marked the record as saved, or this call would find
    // nothing to do and the new name would be lost.
    EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1);
    EXPECT_EQ(get("models/model1.ini").rfind("name=New\n", 0), 0u);
}

namespace {
// An option is its name, its values and a NULL; one more NULL ends the list. Period stores the
// number itself, as -500 below shows, while Frame mode stores the position of the word, so C is 2.
const char *const test_opts[] = {"Period", "-1000", "1000", NULL, "Frame mode", "A", "B", "C", NULL, NULL};
intptr_t opts_entry(enum ProtoCmds cmd)
{
    return cmd == PROTO_CMD_GET_OPTIONS ? PROTO_OPTS(test_opts) : 0;
}
}  // namespace

TEST_F(ModelFile, ProtocolOptionsByNameNumberAndWord)
{
    // Replaces PPM's entry until the last line of the test takes it out again. The checks in
    // between are EXPECTs, which go on after a failure; an ASSERT would return early and skip that
    // line.
    PROTOCOL_SetTestEntry(PROTOCOL_PPM, opts_entry);
    std::string out = read("[radio]\nprotocol=PPM\n[protocol_opts]\nperiod=-500\nFRAME_MODE=c\nSpeed=3\n");
    EXPECT_EQ(Model.proto_opts[0], -500);
    EXPECT_EQ(Model.proto_opts[1], 2);
    // An error line makes the read report the whole file as failed, yet the two options before it
    // have been taken.
    EXPECT_EQ(out.find("Failed to parse Model file"), 0u) << "Speed names no option: an error line";
    EXPECT_NE(write().find("[protocol_opts]\nPeriod=-500\nFrame mode=C\n\n"), std::string::npos);
    out = read("[radio]\nprotocol=PPM\n[protocol_opts]\nFrame mode=D\nPeriod=7\n");
    EXPECT_EQ(out.rfind("Unknown protocol option 'D' for 'Frame mode'\n", 0), 0u) << out;
    // D is none of the three words, so the option stays at 0, and the Period line after it is
    // still read.
    EXPECT_EQ(Model.proto_opts[1], 0) << "kept";
    EXPECT_EQ(Model.proto_opts[0], 7);
    PROTOCOL_SetTestEntry(PROTOCOL_PPM, NULL);
}

TEST_F(ModelFile, Wk2601OptionsReadAndWriteByTheirWords)
{
    std::string out = read("[radio]\nprotocol=WK2601\n[protocol_opts]\nChan mode=6+1\n"
                           "COL Inv=Inverted\nCOL Limit=-40\n");
    // The output can hold other lines, such as the one for a missing layout file, so it is
    // searched for "option" and not compared with an empty text.
    EXPECT_EQ(out.find("option"), std::string::npos) << out;
    // Options with words hold the position counted from 0, here 2 for "6+1" and 1 for "Inverted".
    // COL Limit is a plain number and is held as it is.
    EXPECT_EQ(Model.proto_opts[0], 2);
    EXPECT_EQ(Model.proto_opts[1], 1);
    EXPECT_EQ(Model.proto_opts[2], -40);
    EXPECT_NE(write().find("[protocol_opts]\nChan mode=6+1\nCOL Inv=Inverted\nCOL Limit=-40\n"),
              std::string::npos);
    // An unknown word keeps the default with a line; the module limits a number beyond
    // the option's range when it uses it.
    out = read("[radio]\nprotocol=WK2601\n[protocol_opts]\nChan mode=7+1\n");
    EXPECT_EQ(out.rfind("Unknown protocol option '7+1' for 'Chan mode'\n", 0), 0u) << out;
    EXPECT_EQ(Model.proto_opts[0], 0);
}
