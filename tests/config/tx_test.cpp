/*
 * Checks how tx.ini is loaded into the global Transmitter record, how the record is written back
 * and when a save takes place. The tests put a text in place, load it and compare single fields,
 * the console output or the whole record byte by byte. One table test calls the INI parser
 * directly after a load, to see which line it reports as an error. The save tests depend on their
 * order of steps: a load or a successful save sets what counts as unchanged, and a failed save
 * leaves that as it was.
 */
#include "config/ini.h"
#include "config/tx.h"
#include "core/model.h"
#include "core/util.h"
#include "tests/config/config_fixture.h"
#include "tests/support/headless.h"
#include "tests/support/no_new_files.h"
#include <string.h>

#include "protocol/protocol.h"
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A byte copy of the record: a struct copy need not carry the padding bytes that memcmp
// and the CRC see.
void snapshot(struct Transmitter *out)
{
    memcpy(out, &Transmitter, sizeof(*out));
}
}  // namespace

class TxFile : public ConfigTest {};

TEST_F(TxFile, OnlyModeKeepsEveryDefault)
{
    struct Transmitter expect;
    // Runs before the test has put any tx.ini in place, so the result serves as the record of
    // defaults.
    console([] { CONFIG_LoadTx(); });
    snapshot(&expect);
    EXPECT_EQ(expect.current_model, 1);
    EXPECT_EQ(expect.mode, MODE_2);
    EXPECT_EQ(expect.batt_critical, 3900);
    EXPECT_EQ(expect.auto_dimmer.timer, 20000u);
    EXPECT_EQ(expect.countdown_timer_settings.timeup_interval, 10000);
    // The pin is a bit mask and not a number: 0x1000 is 1 << 12, pin 12.
    EXPECT_EQ(expect.module_enable[MODULE_CYRF6936].pin, 0x1000);
    EXPECT_EQ(expect.module_poweramp, 1);
    // The mode is the one field changed in the expected copy and the one key in the file. Any
    // other byte that differs below is then a default that the load did not set again.
    expect.mode = MODE_1;
    put("tx.ini", "mode=1\n");
    console([] { CONFIG_LoadTx(); });
    EXPECT_EQ(memcmp(&expect, &Transmitter, sizeof(expect)), 0);
}

TEST_F(TxFile, WritesTheShippedDefaultsAndReadsEveryFieldBack)
{
    // The shipped file is the defaults with the other three modules wired.
    console([] {
        // No load comes first, so the comparison with the shipped file relies on the fixture
        // having set the defaults already.
        MCU_SetPin(&Transmitter.module_enable[MODULE_A7105], "A13");
        MCU_SetPin(&Transmitter.module_enable[MODULE_CC2500], "A14");
        MCU_SetPin(&Transmitter.module_enable[MODULE_NRF24L01], "A15");
        EXPECT_EQ(CONFIG_WriteTx(), 1);
    });
    EXPECT_EQ(get("tx.ini"), read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/tx.ini"));

    struct Transmitter &t = Transmitter;
    // The values lie at the ends of their fields or differ from the defaults, so that a key which
    // is not written, or is cut on the way back, shows in the byte comparison.
    t.current_model = 7, t.language = 2, t.music_shutdown = 1, t.mode = MODE_4;
    t.brightness = 9, t.contrast = 3, t.volume = 4, t.vibration = 1, t.power_alarm = 15;
    t.batt_alarm = 60000, t.batt_critical = 3300, t.batt_warning_interval = 65535, t.splash_delay = 0;
    t.calibration[0] = {65535, 0, 32768};
    t.calibration[3] = {4000, 100, 2000};
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit an
    // int.
    t.touch = {-5, 70000, -2147483647 - 1, 2147483647};
    // field by field: a braced temporary may carry junk in the record's padding
    t.auto_dimmer.timer = 4294967295u;
    t.auto_dimmer.backlight_dim_value = 3;
    t.countdown_timer_settings.prealert_time = 123456;
    t.countdown_timer_settings.prealert_interval = 65535;
    t.countdown_timer_settings.timeup_interval = 0;
    t.telem_flags = TELEMUNIT_FAREN | TELEMUNIT_FEET;
    std::string wiring = console([] {
        // Pin names are accepted in lower case, but the writer uses its own form: "a3" comes out
        // as A3 and "none" as None.
        EXPECT_TRUE(MCU_SetPin(&Transmitter.module_enable[MODULE_A7105], "a3"));
        EXPECT_TRUE(MCU_SetPin(&Transmitter.module_enable[MODULE_CYRF6936], "none"));
    });
    // One bit per module: 0x0A is binary 1010, which leaves the CYRF6936 bit clear and sets the
    // one for the A7105, as the text below shows.
    t.module_poweramp = 0x0A;
    struct Transmitter written;
    snapshot(&written);
    console([] { EXPECT_EQ(CONFIG_WriteTx(), 1); });
    std::string text = get("tx.ini");
    EXPECT_NE(text.find("[modules]\n  enable-cyrf6936=None\n  has_pa-cyrf6936=0\n  enable-a7105=A3\n"
                        "  has_pa-a7105=1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[calibrate1]\n  max=65535\n  min=0\n  zero=32768\n"), std::string::npos);
    EXPECT_NE(text.find("[touch]\n  xscale=-5\n  yscale=70000\n  xoffset=-2147483648\n"), std::string::npos);
    EXPECT_NE(text.find("[autodimmer]\ntimer=4294967295\ndimvalue=3\n"), std::string::npos);
    EXPECT_NE(text.find("[telemetry]\ntemp=farenheit\nlength=feet\n"), std::string::npos);
    // Loads over the record that was just written, so the byte comparison shows that the file
    // alone carries the values.
    console([] { CONFIG_LoadTx(); });
    EXPECT_EQ(memcmp(&written, &Transmitter, sizeof(written)), 0);
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 0) << "just read: nothing changed";
}

TEST_F(TxFile, RejectedLinesPrintAndReadingGoesOn)
{
    struct Case {
        const char *text;
        const char *console;  // expected lines, "" for none
        int error_line;
    } cases[] = {
        {"[modules]\nmode=1\n", "Unknown values section: modules key: mode\n", 2},
        {"bogus=3\n", "Unknown values section:  key: bogus\n", 1},
        {"[calibrate0]\nmax=5\nmin=6\n",
         "calibrate0: Unknown Calibration\ncalibrate0: Unknown Calibration\n", 2},
        {"[calibrate-2]\nmax=5\n", "calibrate-2: Unknown Calibration\n", 2},
        {"[calibrate7]\nmax=5\nzero=6\n",
         "calibrate7: Only 4 calibrations are supported\ncalibrate7: Only 4 calibrations are supported\n", 0},
        {"[calibrate]\nmax=5\n", "Unknown values section: calibrate key: max\n", 2},
        {"[calibrate2]\nmid=5\n", "Unknown values section: calibrate2 key: mid\n", 2},
        {"[modules]\nenable-cyrf6936=B16\n", "Unknown values section: modules key: enable-cyrf6936\n", 2},
        {"[modules]\nenable-cyrf6936=X3\n", "Unknown values section: modules key: enable-cyrf6936\n", 2},
        {"[modules]\nenable=B3\nhas_pa=1\n",
         "Unknown values section: modules key: enable\nUnknown values section: modules key: has_pa\n", 2},
        {"[modules]\nenable-foo=B3\n", "Unknown values section: modules key: enable-foo\n", 2},
        {"[touch]\nzscale=1\n[telemetry]\ntemp=celcius\nspeed=1\n",
         "Unknown values section: touch key: zscale\nUnknown values section: telemetry key: speed\n", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // From the second case on, tx.ini still holds the text of the case before, and loading it
        // prints that case's messages. This output is dropped, and the text under test is put in
        // place afterwards.
        console([] { CONFIG_LoadTx(); });
        put("tx.ini", c.text);
        int error = 0;
        std::string printed = console([&] { error = CONFIG_IniParse("tx.ini", CONFIG_TxIniHandler, NULL); });
        EXPECT_EQ(printed, c.console);
        EXPECT_EQ(error, c.error_line);
    }
}

TEST_F(TxFile, ValuesAreTruncatedAndWordsMatchAnyCase)
{
    // Blanks around the equals sign and the remark after the semicolon are not part of the value.
    // The first length word is unknown and changes nothing; the second one sets the unit.
    put("tx.ini", "current_model=257\nbatt_alarm=-1\nmode = 3 ; stick mode\n[CALIBRATE2]\nMAX=70000\n"
                  "[modules]\nENABLE-A7105=b3\nhas_pa-CC2500=7\nhas_pa-cyrf6936=0\n"
                  "[telemetry]\ntemp=FaRenHeit\nlength=foot\n[Telemetry]\nlength=FEET\n");
    console([] { CONFIG_LoadTx(); });
    // Numbers here lose their upper bits and are not held at the nearest end as in a model file:
    // 257 keeps its low byte, 1, and -1 becomes 65535 in 16 bits.
    EXPECT_EQ(Transmitter.current_model, 1);
    EXPECT_EQ(Transmitter.batt_alarm, 65535);
    EXPECT_EQ(Transmitter.mode, MODE_3);
    // 70000 - 65536 = 4464 is what remains.
    EXPECT_EQ(Transmitter.calibration[1].max, 70000 & 0xFFFF);
    EXPECT_EQ(Transmitter.module_enable[MODULE_A7105].port, PORT_B);
    EXPECT_EQ(Transmitter.module_enable[MODULE_A7105].pin, 1 << 3);
    // Any number but 0 switches a module's bit on, so the 7 sets one bit, not three. The 0 for the
    // CYRF6936 clears the bit that is on by default.
    EXPECT_EQ(Transmitter.module_poweramp, 1 << MODULE_CC2500);
    EXPECT_EQ(Transmitter.telem_flags, TELEMUNIT_FAREN | TELEMUNIT_FEET);
    // The reader matches the spelling "farenheit", the one the writer uses, so this word leaves
    // the flags at 0.
    put("tx.ini", "[telemetry]\ntemp=fahrenheit\n");
    console([] { CONFIG_LoadTx(); });
    EXPECT_EQ(Transmitter.telem_flags, 0);
}

TEST_F(TxFile, SavesOnlyAfterARealChange)
{
    put("tx.ini", "contrast=6\n");
    console([] { CONFIG_LoadTx(); });
    std::string before = get("tx.ini");
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 0);
    Transmitter.contrast = 2;
    // The field is changed and put back, so a save is decided by comparing contents and not by
    // noting that something was written.
    Transmitter.contrast = 6;
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 0);
    EXPECT_EQ(get("tx.ini"), before);
    Transmitter.contrast = 2;
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 1);
    EXPECT_NE(get("tx.ini").find("contrast=2\n"), std::string::npos);
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 0) << "the file holds it now";
    Transmitter.contrast = 6;  // back to what was read: the file still says 2
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 1);
    EXPECT_NE(get("tx.ini").find("contrast=6\n"), std::string::npos);
}

TEST_F(TxFile, AFailedSaveKeepsTheOldFileAndTriesAgain)
{
    put("tx.ini", "contrast=6\n");
    console([] { CONFIG_LoadTx(); });
    Transmitter.contrast = 2;
    std::string out = console([] {
        // Lasts until the lambda returns, so the later saves can create files again.
        NoNewFiles none;  // the temporary file cannot be created
        EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 0);
    });
    EXPECT_EQ(out, "Couldn't open tx.ini\n");
    // The new text goes to a temporary file first, so a save that fails this early has not touched
    // the old one.
    EXPECT_EQ(get("tx.ini"), "contrast=6\n");

    // The directory has an entry inside, so it can neither be replaced by the rename nor vanish
    // unnoticed; the check for tx.ini/keep below relies on that.
    ASSERT_EQ(system("rm tx.ini && mkdir -p tx.ini/keep"), 0);  // rename over it fails
    out = console([] { EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 0); });
    EXPECT_EQ(out.rfind("Couldn't save tx.ini (rename failed: ", 0), 0u) << out;
    EXPECT_TRUE(exists("tx.ini/keep"));
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});

    ASSERT_EQ(system("rm -r tx.ini"), 0);
    // Contrast has not been touched since the first attempt. The save still goes through, because
    // neither failure counted as having stored the change.
    out = console([] { EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 1); });
    EXPECT_EQ(out, "");
    EXPECT_NE(get("tx.ini").find("contrast=2\n"), std::string::npos);
}
