// The Model setup page and its sub-pages, driven by buttons in process: what the rows
// show and what they change in Model, the screens as goldens.
#include "tests/pages/model_pages_fixture.h"
#include "config/model.h"
#include "core/model.h"
#include "pages/pages.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include "protocol/protocol.h"
#include "tests/support/headless.h"
#include "tests/support/golden.h"
#include <string.h>

namespace {

class ModelSetup : public ModelPagesTest {
protected:
    void open(int model)
    {
        load(model);
        PAGE_ChangeByID(PAGEID_MODELCFG, -1);
        pass();
    }
    // Selects the value object n places below the File row (the protocol row holds two).
    void down(int n)
    {
        taps(BUT_DOWN, n);
        pass();
    }
    // Selects the protocol, wherever the page put the selection (it restores the last one).
    void to_protocol()
    {
        for (int i = 0; i < 12 && strcmp(selected_text(), ProtocolNames[Model.protocol]) != 0; i++)
            tap(BUT_DOWN);
        pass();
        ASSERT_STREQ(selected_text(), ProtocolNames[Model.protocol]);
    }
};

// Each value is the number of Down presses from the File row, so the order must match the page.
// PROTOCOL and BIND count separately although they share a row, and a difference gives the
// distance between two entries.
enum { FILE_ROW, NAME, ICON, TYPE, TXPOWER, PPMIN, PROTOCOL, BIND, FIXEDID, CHANNELS, MIXERGUI };

TEST_F(ModelSetup, RowsOfAPlaneAndTheirGoldens)
{
    open(1);
    EXPECT_STREQ(selected_text(), "Load...");
    EXPECT_TRUE(golden_screen("model_setup_top"));
    // Indexed by the enum above. Entry 0 was already checked as the selection on entry, so the
    // loop starts at NAME and moves one object per turn, which keeps row and selection in step.
    const char *expect[] = {"Load...", "Trainer", "Default", "Plane", "150mW", "None", "DEVO",
                            "Re-Init", "None", "6", "Advanced"};
    for (int row = NAME; row <= MIXERGUI; row++) {
        down(1);
        EXPECT_STREQ(selected_text(), expect[row]) << row;
    }
    EXPECT_TRUE(golden_screen("model_setup_bottom"));
    // Ten presses have led to MIXERGUI, the last of the eleven objects; this eleventh one has to
    // wrap.
    down(1);
    EXPECT_STREQ(selected_text(), "Load...") << "wraps round to the top";
}

TEST_F(ModelSetup, PlaneCannotBeStandardAndHeliOpensItsSwashPage)
{
    open(2);  // standard-mode helicopter
    down(TYPE);
    EXPECT_STREQ(selected_text(), "Heli");
    tap(BUT_ENTER);
    pass();
    EXPECT_TRUE(golden_screen("model_setup_helicopter"));
    tap(BUT_DOWN);  // ELE Inv
    tap(BUT_RIGHT);
    EXPECT_EQ(Model.swash_invert, 0x01);
    tap(BUT_ENTER);
    EXPECT_EQ(Model.swash_invert, 0x00) << "Enter toggles";
    taps(BUT_DOWN, 3);  // ELE Mix: swashmix entry 1
    // Both entries are saved so that the test can show that the step changes the elevator mix and
    // leaves its neighbour alone.
    u8 ail = Model.swashmix[0], ele = Model.swashmix[1];
    // Leaves room for the step of 5, so the lower end of the range cannot shorten it.
    ASSERT_GE(ele, 10);
    long_press(BUT_LEFT, 550);  // one long-press event: 5
    EXPECT_EQ(Model.swashmix[1], ele - 5);
    EXPECT_EQ(Model.swashmix[0], ail);
    tap(BUT_EXIT);
    pass();
    EXPECT_STREQ(selected_text(), "Heli") << "back on the row that opened it";

    // Changing the type also has to take the model out of standard mode, so both fields are
    // checked after a single press.
    tap(BUT_RIGHT);  // Plane
    EXPECT_EQ(Model.type, MODELTYPE_PLANE);
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);
    tap(BUT_ENTER);  // no swash page for a plane
    pass();
    EXPECT_EQ(PAGE_GetModal(), 0);
    // Ten minus three: seven presses down from the type row, which is still selected.
    down(MIXERGUI - TYPE);
    EXPECT_STREQ(selected_text(), "Advanced");
    tap(BUT_RIGHT);
    EXPECT_STREQ(selected_text(), "Advanced") << "a plane is never standard";
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);
}

TEST_F(ModelSetup, PowerRowWithoutAmplifierShowsDefault)
{
    open(3);  // PPM: no radio chip, no amplifier
    down(TXPOWER);
    EXPECT_STREQ(selected_text(), "Default");
    // The row shows "Default" whatever the file stored, so the stored power is compared with a
    // saved copy to prove that Left does not alter it behind the text.
    enum TxPower before = Model.tx_power;
    taps(BUT_LEFT, 3);
    EXPECT_STREQ(selected_text(), "Default");
    EXPECT_EQ(Model.tx_power, before);
}

TEST_F(ModelSetup, TrainerPulseWidthsStepInTensWithinTheirRanges)
{
    open(3);
    down(PPMIN);
    tap(BUT_RIGHT);
    tap(BUT_ENTER);
    pass();
    struct Case {
        u16 *field, *other;
        u16 low, high;
    } cases[] = {{&Model.ppmin_centerpw, &Model.ppmin_deltapw, 1000, 1800},
                 {&Model.ppmin_deltapw, &Model.ppmin_centerpw, 100, 700}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.low);
        if (c.field == &Model.ppmin_deltapw)
            tap(BUT_DOWN);
        u16 before = *c.field, other = *c.other;
        tap(BUT_LEFT);
        EXPECT_EQ(*c.field, before - 10);
        taps(BUT_RIGHT, 100);
        EXPECT_EQ(*c.field, c.high);
        EXPECT_EQ(selected_text(), std::to_string(c.high));
        taps(BUT_LEFT, 100);
        EXPECT_EQ(*c.field, c.low);
        EXPECT_EQ(selected_text(), std::to_string(c.low));
        EXPECT_EQ(*c.other, other) << "the other width stays";
    }
}

TEST_F(ModelSetup, PpmInputMapsTheChannelsOrTheSticks)
{
    open(3);
    Model.num_channels = 12;
    down(PPMIN);
    tap(BUT_RIGHT);
    EXPECT_EQ(Model.ppmin_mode, PPM_IN_TRAIN1);
    // Channel mode fills the map with the identity: entry 0 holds 0, which is PPM1 onto Ch1.
    for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++)
        EXPECT_EQ(Model.ppm_map[i], i) << "PPM" << i + 1 << " replaces Ch" << i + 1;
    tap(BUT_ENTER);
    pass();
    EXPECT_TRUE(golden_screen("model_setup_trainer_channel"));
    tap(BUT_EXIT);
    tap(BUT_RIGHT);
    EXPECT_EQ(Model.ppmin_mode, PPM_IN_TRAIN2);
    // Stick mode stores input numbers that start at 1 for AIL, with -1 for an entry that drives
    // nothing. The element type has to match the map's, because memcmp compares raw bytes.
    const s8 sticks[MAX_PPM_IN_CHANNELS] = {1, 2, 3, 4, -1, -1, -1, -1};
    EXPECT_EQ(memcmp(Model.ppm_map, sticks, sizeof(sticks)), 0);
    tap(BUT_ENTER);  // Stick: the map rows step each switch as one entry
    pass();
    taps(BUT_DOWN, 3);
    EXPECT_STREQ(selected_text(), "AIL");
    // Four steps from input 1 reach HOLD. The next step lands on 7 and not 6, because the
    // positions of a switch are passed as one entry.
    taps(BUT_RIGHT, 4);
    EXPECT_STREQ(selected_text(), "HOLD");
    tap(BUT_RIGHT);
    EXPECT_STREQ(selected_text(), "AIL DR");
    EXPECT_EQ(Model.ppm_map[0], 7);
    // Only two entries lie beyond AIL DR, ELE DR and then FMODE at 11, so the other three presses
    // show that the list stops and does not wrap.
    taps(BUT_RIGHT, 5);
    EXPECT_STREQ(selected_text(), "FMODE") << "the last entry";
    EXPECT_EQ(Model.ppm_map[0], 11);
    tap(BUT_LEFT);
    EXPECT_STREQ(selected_text(), "ELE DR");
    // Puts back the entry changed on the sub-page, so the whole map can be compared with sticks
    // again after the next mode change.
    Model.ppm_map[0] = 1;
    tap(BUT_EXIT);
    tap(BUT_RIGHT);  // Extend keeps the map
    EXPECT_EQ(memcmp(Model.ppm_map, sticks, sizeof(sticks)), 0);
    // Three steps back from Extend, through Stick and Channel, to off.
    taps(BUT_LEFT, 3);
    EXPECT_EQ(Model.ppmin_mode, PPM_IN_OFF);
}

TEST_F(ModelSetup, TrainerSwitchNoneIsNeverInverted)
{
    open(3);
    down(PPMIN);
    tap(BUT_RIGHT);  // Channel: the sub-page has the trainer switch
    tap(BUT_ENTER);
    pass();
    taps(BUT_DOWN, 2);
    ASSERT_STREQ(selected_text(), "None");
    // Enter toggles the inversion, which is bit 0x80 of the switch value. On None the value has to
    // stay 0 and not become 0x80; on source 1 it becomes 0x81.
    tap(BUT_ENTER);
    EXPECT_EQ(Model.ppmin_switch, 0) << "nothing to invert";
    tap(BUT_RIGHT);
    tap(BUT_ENTER);
    EXPECT_EQ(Model.ppmin_switch, 0x81);
    tap(BUT_LEFT);
    EXPECT_EQ(Model.ppmin_switch, 0) << "back to None drops the inversion, as the file does";
}

// Option list of a test protocol: one wide numeric option, one narrow, one enumerated.
const char *const test_opts[] = {"Wide", "-400", "400", NULL, "Narrow", "0", "70", NULL,
                                 "Mode", "A", "B", "C", NULL, NULL};
// The fixed-id keyboard has to start with this number as its text.
u32 test_current_id = 123456;
// Command handler that PROTOCOL_SetTestEntry puts in place of a real protocol, so that the option
// list, channel counts and identifier are known to the tests. Commands it does not handle answer
// 0.
intptr_t test_cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    // In the list each option is a name followed by its values and a NULL, and one more NULL ends
    // the list. Two numbers are the lower and upper limit; other texts are the choices.
    case PROTO_CMD_GET_OPTIONS: return PROTO_OPTS(test_opts);
    case PROTO_CMD_CURRENT_ID: return test_current_id;
    case PROTO_CMD_NUM_CHANNELS: return 8;
    case PROTO_CMD_DEFAULT_CHANNELS: return 6;
    case PROTO_CMD_AUTOBIND: return 0;
    default: return 0;
    }
}

TEST_F(ModelSetup, OptionStepsFollowTheRange)
{
    // The handler has to be in place before PROTOCOL_Load, and the page is entered again
    // afterwards because open(1) showed it for the model file's own protocol.
    PROTOCOL_SetTestEntry(PROTOCOL_HUBSAN, test_cmds);
    Transmitter.module_enable[MODULE_A7105].port = PORT_A;  // wired
    open(1);
    Model.protocol = PROTOCOL_HUBSAN;
    PROTOCOL_Load();
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    down(PROTOCOL);
    EXPECT_STREQ(selected_text(), "Hubsan4");
    tap(BUT_ENTER);
    pass();
    EXPECT_TRUE(golden_screen("model_setup_options"));
    // The step depends on the span. Wide, from -400 to 400, moves by 10 per press and by 50 per
    // long press: 0, 10, 60.
    tap(BUT_RIGHT);
    EXPECT_EQ(Model.proto_opts[0], 10);
    long_press(BUT_RIGHT, 550);  // one long-press event, at 500 ms
    EXPECT_EQ(Model.proto_opts[0], 60);
    tap(BUT_DOWN);
    tap(BUT_RIGHT);
    EXPECT_EQ(Model.proto_opts[1], 1);
    // On the narrow option, 0 to 70, a long press moves no further than a tap: 1 becomes 2.
    long_press(BUT_RIGHT, 550);
    EXPECT_EQ(Model.proto_opts[1], 2);
    tap(BUT_DOWN);
    // Five presses on three choices: the index goes 0, 1, 2 and then stays.
    taps(BUT_RIGHT, 5);
    EXPECT_EQ(Model.proto_opts[2], 2) << "the enumeration ends at its last text";
    EXPECT_STREQ(selected_text(), "C");
}

TEST_F(ModelSetup, ProtocolChangeResetsChannelsPowerAndOptions)
{
    PROTOCOL_SetTestEntry(PROTOCOL_HUBSAN, test_cmds);
    open(1);  // DEVO, 6 channels, Telemetry On, 150mW
    Transmitter.module_enable[MODULE_A7105].port = 0;  // no A7105 fitted
    Model.proto_opts[0] = 1;
    Model.tx_power = TXPOWER_10mW;
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    down(PROTOCOL);
    taps(BUT_RIGHT, 4);  // WK2801, WK2601, WK2401, DSM2
    EXPECT_EQ(Model.protocol, PROTOCOL_DSM2);
    EXPECT_EQ(Model.num_channels, PROTOCOL_DefaultNumChannels());
    EXPECT_EQ(Model.proto_opts[0], 0);
    EXPECT_EQ(Model.tx_power, TXPOWER_10mW) << "the CYRF6936 has an amplifier";
    tap(BUT_EXIT);       // No to the question of the new channel order
    taps(BUT_RIGHT, 2);  // DSMX, J6Pro: another order again
    tap(BUT_EXIT);
    tap(BUT_RIGHT);      // Flysky: the A7105 is not wired
    EXPECT_STREQ(selected_text(), "*Flysky");
    EXPECT_EQ(Model.tx_power, TXPOWER_150mW);
    tap(BUT_RIGHT);  // Hubsan4, also unwired, test entry
    tap(BUT_LEFT);
    tap(BUT_LEFT);  // back to J6Pro: the power the pilot chose comes back
    EXPECT_EQ(Model.tx_power, TXPOWER_10mW);
    EXPECT_EQ(PROTOCOL_State() & PROTO_READY, 0) << "not started until bound or reloaded";
}

TEST_F(ModelSetup, FixedIdKeyboardStartsFromTheCurrentIdentifier)
{
    PROTOCOL_SetTestEntry(PROTOCOL_DSM2, test_cmds);
    open(1);
    Model.protocol = PROTOCOL_DSM2;
    PROTOCOL_Load();
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    down(FIXEDID);
    EXPECT_STREQ(selected_text(), "None");
    tap(BUT_ENTER);
    pass();
    struct guiKeyboard *kb = &gui_objs.u.modelpage.keyboard;
    // Asserted first, since the text means nothing unless the keyboard is on the screen.
    ASSERT_TRUE(kb->header.flags & OBJ_IN_USE);
    EXPECT_STREQ(kb->text, "123456");
    EXPECT_TRUE(golden_screen("model_setup_fixed_id"));
    tap(BUT_EXIT);  // cancel: nothing changes
    pass();
    EXPECT_EQ(Model.fixed_id, 0u);
    EXPECT_STREQ(selected_text(), "None");
}

TEST_F(ModelSetup, ComesBackToTheRowOfAChooserAndOfTheLastVisit)
{
    open(1);
    down(ICON);
    tap(BUT_ENTER);  // the picture chooser
    pass();
    ASSERT_EQ(PAGE_GetModal(), 1);
    tap(BUT_EXIT);
    pass();
    EXPECT_STREQ(selected_text(), "Default") << "back on the Icon row";
    down(CHANNELS - ICON);  // below the first screen
    ASSERT_STREQ(selected_text(), "6");
    tap(BUT_EXIT);
    ASSERT_EQ(PAGE_GetID(), PAGEID_MENU);
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    pass();
    EXPECT_STREQ(selected_text(), "6");
    EXPECT_GT(GUI_ScrollableCurrentRow(&gui_objs.u.modelpage.scrollable), 0) << "still scrolled";
}

TEST_F(ModelSetup, LongNameIsCutToTheButton)
{
    open(1);
    strcpy(Model.name, "A very long model name");
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    down(NAME);
    std::string shown = selected_text();
    // Guards the subtraction of 2 below from wrapping round, and makes sure that some of the name
    // is left before the dots.
    ASSERT_GT(shown.size(), 2u);
    EXPECT_EQ(shown.substr(shown.size() - 2), "..");
    // rfind with position 0 matches only at the start, so this is a prefix test: the text before
    // the dots has to be the beginning of the name.
    EXPECT_EQ(std::string(Model.name).rfind(shown.substr(0, shown.size() - 2), 0), 0u);
    EXPECT_TRUE(golden_screen("model_setup_long_name"));
}

}  // namespace

namespace {

// The standard-mode model as shipped and one normalised on load (its groups written with
// three mixers each) validate and open every standard page without the invalid text.
TEST_F(ModelSetup, StandardModelsOpenEveryStandardPage)
{
    std::string three = read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/template/heli_std.ini");
    // 28 is the length of the searched line. If the template no longer contains it, find gives
    // npos and replace throws, so the test cannot go on with an unmodified file.
    three.replace(three.find("template=Heli 120 (standard)"), 28, "name=Three rates");
    // A length of 0 makes this an insertion in front of the first channel section.
    three.replace(three.find("[channel1]"), 0, "[radio]\nprotocol=DEVO\n");  // written in DEVO order
    write_file(dir + "/models/model4.ini", three);
    for (int model : {2, 4}) {
        load(model);
        // Without standard mode the pages below would not be tested as intended, so the test stops
        // here.
        ASSERT_EQ(Model.mixer_mode, MIXER_STANDARD) << model;
        for (int id = PAGEID_REVERSE; id <= PAGEID_SWITCHASSIGN; id++) {
            PAGE_ChangeByID((enum PageID)id, -1);
            pass();
            std::string shown = screen_objects();
            EXPECT_EQ(shown.find("Invalid model ini!"), std::string::npos) << model << " " << id << "\n" << shown;
            tap(BUT_EXIT);
        }
        // The check has to accept the mixers themselves while the mode is advanced, the state from
        // which the setup row switches to standard.
        Model.mixer_mode = MIXER_ADVANCED;
        EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1) << model;
    }
}

}  // namespace

namespace {

TEST_F(ModelSetup, StandardMixerGuiNeedsAValidModel)
{
    load(2);
    Model.mixer_mode = MIXER_ADVANCED;
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    taps(BUT_DOWN, MIXERGUI);
    tap(BUT_RIGHT);
    EXPECT_EQ(Model.mixer_mode, MIXER_STANDARD) << "the shipped helicopter fits";
    // Back to advanced, so that the next Right asks for standard again, this time with the damaged
    // mixers.
    tap(BUT_LEFT);
    struct Mixer thr[2];
    ASSERT_EQ(MIXER_GetMixers(mapped_std_channels.throttle, thr, 2), 2);
    // Writes back only the first of the two throttle mixers just read.
    MIXER_SetMixers(thr, 1);  // one throttle curve for a two-position flight-mode switch
    tap(BUT_RIGHT);
    pass();
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);
    ASSERT_TRUE(objDIALOG) << "the offer to reset the model";
    tap(BUT_EXIT);  // Cancel: nothing changes
    pass();
    EXPECT_FALSE(objDIALOG);
    // Still one mixer: cancelling has neither repaired nor reset the throttle channel.
    EXPECT_EQ(MIXER_GetMixers(mapped_std_channels.throttle, thr, 2), 1);
}

}  // namespace

namespace {

TEST_F(ModelSetup, ResetStartsFromTheDefaultModelAndSaves)
{
    open(1);
    // The File row is selected on entry, and three steps right turn "Load..." into "Reset".
    taps(BUT_RIGHT, 3);
    EXPECT_STREQ(selected_text(), "Reset");
    tap(BUT_ENTER);
    pass();
    EXPECT_STREQ(Model.name, "Model1");
    EXPECT_EQ(MIXER_GetTemplate(0), MIXERTEMPLATE_SIMPLE) << "default.ini's mixers";
    // Read from disk to show that the reset model was saved and not only changed in memory.
    EXPECT_EQ(file("models/model1.ini").rfind("name=Model1\n", 0), 0u);
    // NAME serves as a row index here, which works because the row with two objects comes further
    // down.
    EXPECT_STREQ(text_of(GUI_GetScrollableObj(&gui_objs.u.modelpage.scrollable, NAME, 0)), "Model1");
}

}  // namespace

namespace {

// The trainer (DEVO, EATRG) moved to DSM2 (TAERG): Yes keeps each function on its control,
// No keeps the channels as they were.
TEST_F(ModelSetup, ProtocolWithAnotherChannelOrderAsksToMoveTheChannels)
{
    struct Mixer m[1];
    for (int yes : {1, 0}) {
        open(1);
        to_protocol();
        taps(BUT_RIGHT, 4);  // WK2801, WK2601, WK2401 keep the order; DSM2 does not
        pass();
        ASSERT_STREQ(PAGE_DialogText(), "Channel order is now\nTAERG. Move mixers,\nlimits, safety to\nkeep each control?");
        EXPECT_STREQ(selected_text(), "No");
        if (yes) {
            EXPECT_TRUE(golden_screen("dialog_channel_order"));
            tap(BUT_UP);
        }
        EXPECT_STREQ(selected_text(), yes ? "Yes" : "No");
        tap(BUT_ENTER);
        pass();
        EXPECT_EQ(PAGE_DialogText(), nullptr);
        EXPECT_EQ(Model.protocol, PROTOCOL_DSM2);
        ASSERT_EQ(MIXER_GetMixers(0, m, 1), 1);
        EXPECT_EQ(m[0].src, yes ? 3 : 2) << "Ch1 carries the throttle after Yes, the elevator after No";
        EXPECT_EQ(Model.limits[0].safetysw, yes ? 6 : 0) << "the throttle cut on HOLD1 follows the throttle";
        EXPECT_EQ(Model.limits[2].safetysw, yes ? 0 : 6);
        EXPECT_EQ(MIXER_GetTemplate(0), yes ? MIXERTEMPLATE_SIMPLE : MIXERTEMPLATE_EXPO_DR) << yes;
        tap(BUT_RIGHT);  // DSMX has the same order: no question
        pass();
        EXPECT_EQ(Model.protocol, PROTOCOL_DSMX);
        EXPECT_EQ(PAGE_DialogText(), nullptr);
        tap(BUT_EXIT);
        pass();
    }
}

// Standard mode reorders by itself, and a protocol without an order names no functions.
TEST_F(ModelSetup, NoQuestionInStandardModeOrWithoutAnOrder)
{
    open(2);  // standard heli on DSMX
    to_protocol();
    taps(BUT_LEFT, 2);  // DSM2, WK2401
    pass();
    EXPECT_EQ(Model.protocol, PROTOCOL_WK2401);
    EXPECT_EQ(PAGE_DialogText(), nullptr);
    EXPECT_EQ(mapped_std_channels.throttle, 2) << "the layout follows EATRG";
    tap(BUT_EXIT);

    open(3);  // the quad on PPM
    to_protocol();
    tap(BUT_LEFT);  // V202
    pass();
    EXPECT_EQ(Model.protocol, PROTOCOL_V202);
    EXPECT_EQ(PAGE_DialogText(), nullptr);
    tap(BUT_LEFT);  // Skyartec: same order
    tap(BUT_RIGHT);
    tap(BUT_RIGHT);  // back to PPM
    pass();
    EXPECT_EQ(PAGE_DialogText(), nullptr);
}

}  // namespace
