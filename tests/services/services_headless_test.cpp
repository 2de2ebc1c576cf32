// The services through the headless program: tunes heard, injected telemetry, battery.
#include "tests/support/headless.h"
#include <gtest/gtest.h>

namespace {
std::string sound_part(const std::string &out)
{
    size_t at = out.find("sound:\n");
    return at == std::string::npos ? "" : out.substr(at);
}

TEST(ServicesHeadless, PrintSoundGivesTheNotesHeardSinceTheLastPrint)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/filesystem/devo10/media/sound.ini",
               "[startup]\nc1=90\ne1=90\ng1=90\nc2=220\n");
    HeadlessResult r =
        run_headless("wait 200\nprint sound\nwait 1000\nprint sound\nprint sound\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // the start-up tune, split by the first print in its third note
    EXPECT_EQ(sound_part(r.out), "sound:\n523 90\n659 90\n784 20\n"
                                 "sound:\n784 70\n1047 220\n"
                                 "sound:\n");
}

TEST(ServicesHeadless, ScriptCommandsCheckTheirArguments)
{
    struct Case {
        const char *line, *message;
    } cases[] = {
        {"print sound 1", "script:1: unexpected argument\n"},
        {"telemetry 1", "script:1: telemetry needs a value number (1..10, 36..40) and a value\n"},
        {"telemetry 11 5", "script:1: telemetry needs a value number (1..10, 36..40) and a value\n"},
        {"telemetry 40 x", "script:1: telemetry value is not a whole number\n"},
        {"telemetry 1 99999999999", "script:1: telemetry value is not a whole number\n"},
        {"battery", "script:1: battery needs a voltage in millivolts (0..65535)\n"},
        {"battery 70000", "script:1: battery needs a voltage in millivolts (0..65535)\n"},
    };
    for (const Case &c : cases) {
        HeadlessResult r = run_headless(std::string(c.line) + "\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err, c.message) << c.line;
    }
}

TEST(ServicesHeadless, TelemetryNumberOutsideTheLayoutIsReported)
{
    HeadlessResult r = run_headless("wait 200\ntelemetry 10 5\ntelemetry 38 -1200\nwait 10\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_starting(r.out, "telemetry:"), "telemetry: no value 10 in the DEVO layout\n");
}

TEST(ServicesHeadless, BatteryCommandDrivesTheBatteryWatch)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/filesystem/devo10/media/sound.ini", "[batt_alarm]\nd0=100\n");
    // no dimming in the 33 s of the run; a models folder for the critical save
    write_file(dir + "/filesystem/devo10/tx.ini", "[autodimmer]\ntimer=0\n");
    write_file(dir + "/filesystem/devo10/models/model1.ini", "name=Battery\n");
    HeadlessResult r = run_headless("wait 300\nprint sound\nbattery 4000\nwait 31000\n"
                                    "print sound\nprint page\nbattery 3800\nwait 1000\n"
                                    "print page\nbattery 5000\nwait 1000\nprint sound\n"
                                    "print page\n",
                                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // at once below 4.1 V, again 30 s later; the dialog below 3.9 V, until OK
    EXPECT_EQ(lines_starting(sound_part(r.out), "sound:"), "sound:\nsound:\nsound:\n");
    EXPECT_NE(r.out.find("sound:\n294 100\n294 100\npage"), std::string::npos) << r.out;
    EXPECT_EQ(page_views(r.out), "page: 0 Main page\n"
                                 "page: 0 Main page\ndialog: Battery too low, can't save!\n");
}

// A data folder with the fixture tunes (one 10 ms note per event) and model 1.
std::string alarm_model_dir()
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    std::string data = dir + "/filesystem/devo10";
    write_file(data + "/media/sound.ini",
               read_file(KESTRIX_SOURCE_DIR "/tests/fixtures/services/sound.ini"));
    write_file(data + "/models/model1.ini",
               "name=Alarmy\n[radio]\nprotocol=None\n"
               "[timer4]\ntype=permanent\nsrc=HOLD0\n"
               "[telemalarm1]\nsource=Volt1\nabove=1\nvalue=100\n");
    return dir;
}

TEST(ServicesHeadless, TelemetryAlarmOfTheModelSoundsWhileTheValueIsLow)
{
    HeadlessResult r = run_headless("wait 300\nprint sound\ntelemetry 1 50\nwait 4000\n"
                                    "print sound\ntelemetry 1 0\nwait 3000\nprint sound\n",
                                    alarm_model_dir());
    ASSERT_EQ(r.status, 0) << r.err;
    // startup (220 Hz), then telem_alarm1 (415 Hz) 600 ms after the value came and again
    // 2.4 s later (alarm 1 is examined every 600 ms); a value of 0 silences it
    EXPECT_EQ(sound_part(r.out), "sound:\n220 10\nsound:\n415 10\n415 10\nsound:\n");
}

std::string permanent_count(const std::string &model_file)
{
    size_t at = model_file.find("val=");
    return at == std::string::npos ? "" : model_file.substr(at, model_file.find('\n', at) - at);
}

TEST(ServicesHeadless, CriticalBatterySavesOnceAndPowerOffDoesNotSaveAgain)
{
    // The permanent timer runs from start-up, so the model changes all the time.
    std::string dir = alarm_model_dir();
    HeadlessResult r = run_headless(
        "wait 1000\nbattery 3800\nwait 2000\nprint page\npower-off\nwait 100\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_starting(r.out, "dialog:"), "dialog: Battery too low, can't save!\n");
    std::string saved = read_file(dir + "/filesystem/devo10/models/model1.ini");
    EXPECT_EQ(permanent_count(saved), "val=1000");  // as it was when the voltage fell

    std::string control = alarm_model_dir();
    r = run_headless("wait 1000\nbattery 4000\nwait 2000\npower-off\nwait 100\n", control);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(permanent_count(read_file(control + "/filesystem/devo10/models/model1.ini")),
              "val=2900");  // counted from the first slow pass at 100 ms
}
}  // namespace
