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
                                    "print sound\nbattery 3800\nwait 1000\nbattery 5000\n"
                                    "wait 1000\nprint sound\n",
                                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // at once below 4.1 V, again 30 s later; the dialog once below 3.9 V
    EXPECT_EQ(sound_part(r.out), "sound:\nsound:\n294 100\n294 100\n"
                                 "Low battery dialog: Battery too low, can't save!\n"
                                 "sound:\n");
}
}  // namespace
