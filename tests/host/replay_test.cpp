// Flight log replay through the headless program: the fixture logs' values at chosen
// virtual times, their problems, the speed, alarms at the right rows.
#include "tests/support/headless.h"
#include <gtest/gtest.h>

namespace {
const std::string logs = KESTRIX_SOURCE_DIR "/tests/fixtures/logs/";

std::string telemetry_lines(const std::string &out)
{
    return lines_starting(out, "telemetry:");
}

const char *const plain_model = "name=Plain\n[radio]\nprotocol=None\n";  // DEVO layout

// The script that replays log (and its speed) at 300 ms, then does what follows.
std::string replay(const std::string &log, const std::string &then)
{
    return "wait 300\nreplay " + logs + log + "\n" + then;
}

TEST(Replay, FixtureLogsGiveTheirValuesAtTheirRowTimes)
{
    const std::string none = data_with_model(plain_model);
    const std::string dsm = data_with_model("name=Dsm\n[radio]\nprotocol=DSM2\n"
                                      "[protocol_opts]\nTelemetry=On\n");
    struct Case {
        const char *log;
        std::string dir;
        const char *waits;  // between the prints
        const char *expected;
    } cases[] = {
        // rows at 0, 0.5 and 1.5 s; V, mV, degC, degF (77 F = 25 C), rpm
        {"devo.csv", none, "wait 100\nprint telemetry\nwait 500\nprint telemetry\n"
                           "wait 1000\nprint telemetry\n",
         "telemetry: DEVO 1=123 2=45 3=50 4=25 5=25 6=0 7=0 8=12000 9=240 36=0 37=0 38=0 39=0 40=0\n"
         "telemetry: DEVO 1=121 2=44 3=49 4=26 5=27 6=0 7=0 8=12120 9=250 36=0 37=0 38=0 39=0 40=0\n"
         "telemetry: DEVO 1=118 2=44 3=48 4=27 5=28 6=0 7=0 8=11880 9=260 36=0 37=0 38=0 39=0 40=0\n"},
        // rows at 0, 1.5 and 3 s; fades, loss, holds; Tmp1 in F to the DSM Temp; m, km/h
        {"dsm.csv", dsm, "wait 1400\nprint telemetry\nwait 200\nprint telemetry\n"
                         "wait 1500\nprint telemetry\n",
         "telemetry: DSM 1=0 2=0 3=0 4=0 5=0 6=0 7=50 8=111 9=0 10=20 36=0 37=0 38=0 39=0 40=0\n"
         "telemetry: DSM 1=5 2=1 3=0 4=2 5=18 6=0 7=49 8=110 9=1500 10=22 36=0 37=0 38=12345 "
         "39=10000 40=0\n"
         "telemetry: DSM 1=7 2=1 3=1 4=2 5=20 6=1 7=48 8=109 9=1560 10=23 36=0 37=0 38=20500 "
         "39=15139 40=0\n"},
        // one "lat lon" field, ft, kts and the GPS time; then the same in two columns, m, m/s
        {"gps_one.csv", none, "wait 900\nprint telemetry\nwait 200\nprint telemetry\n",
         "telemetry: DEVO 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 36=167400000 37=-22500000 38=30480 "
         "39=5144 40=1505023383\n"
         "telemetry: DEVO 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 36=-121884480 37=544375080 "
         "38=100127 39=257 40=1505023384\n"},
        {"gps_two.csv", none, "wait 900\nprint telemetry\nwait 200\nprint telemetry\n",
         "telemetry: DEVO 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 36=167400000 37=-22500000 38=30480 "
         "39=5144 40=0\n"
         "telemetry: DEVO 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 36=-121884480 37=544375080 "
         "38=100127 39=257 40=0\n"},
    };
    for (const Case &c : cases) {
        HeadlessResult r = run_headless(replay(c.log, c.waits), c.dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(telemetry_lines(r.out), c.expected) << c.log;
        EXPECT_EQ(count_of(r.out, "replay: " + logs + c.log + " ended\n"), 1) << c.log;
    }
}

TEST(Replay, EachProblemIsReportedOnceWithItsLineAndTheRestPlays)
{
    HeadlessResult r = run_headless(replay("columns.csv", "wait 150\nprint telemetry\nwait 100\n"
                                                          "print telemetry\nwait 100\n"
                                                          "print telemetry\nwait 200\n"
                                                          "print telemetry\n"),
                                    data_with_model(plain_model));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string f = "replay: " + logs + "columns.csv:";
    EXPECT_EQ(lines_starting(r.out, "replay:"),
              f + "1: column 'Foo(bar)' is unknown, ignored\n" +
                  f + "1: column 'Tmp1(K)': unit 'K' is unknown, ignored\n" +
                  f + "3: 'twelve' in column 'RxBt(V)' is not a value, ignored\n" +
                  f + "4: the line has 3 of 7 fields; the others keep their values\n" +
                  f + "5: the line has more fields than the header; the rest ignored\n" +
                  f + "5: 'x' in column 'RPM(rpm)' is not a value, ignored\n" +
                  f + "6: the time goes back; row played at once\n"
                      "replay: column 'FdeA' has no value in the DEVO layout\n"
                      "replay: " + logs + "columns.csv ended\n");
    // 0.1 s: RxBt unreadable, kept; 0.2 s: RPM left out; 0.3 s: RPM unreadable, and the
    // row that went back comes at once after it
    EXPECT_EQ(telemetry_lines(r.out),
              "telemetry: DEVO 1=123 2=0 3=0 4=0 5=0 6=0 7=0 8=12120 9=0 36=0 37=0 38=0 39=0 40=0\n"
              "telemetry: DEVO 1=120 2=0 3=0 4=0 5=0 6=0 7=0 8=12120 9=0 36=0 37=0 38=0 39=0 40=0\n"
              "telemetry: DEVO 1=118 2=0 3=0 4=0 5=0 6=0 7=0 8=12240 9=0 36=0 37=0 38=0 39=0 40=0\n"
              "telemetry: DEVO 1=117 2=0 3=0 4=0 5=0 6=0 7=0 8=12360 9=0 36=0 37=0 38=0 39=0 40=0\n");
}

TEST(Replay, CutOffLastLineIsSkipped)
{
    HeadlessResult r = run_headless(replay("truncated.csv", "wait 1000\nprint telemetry\nprint replay\n"),
                                    data_with_model(plain_model));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("truncated.csv:4: the last line is cut off; row skipped\n"),
              std::string::npos);
    EXPECT_EQ(telemetry_lines(r.out),
              "telemetry: DEVO 1=122 2=0 3=0 4=0 5=0 6=0 7=0 8=12120 9=0 36=0 37=0 38=0 39=0 40=0\n");
    EXPECT_EQ(lines_starting(r.out, "replay: " + logs + "truncated.csv row"),
              "replay: " + logs + "truncated.csv row 2 of 2, line 3, 0.100 s of 0.100 s, "
                                  "speed 1, ended\n");
}

TEST(Replay, PrintReplayFollowsThePositionAtTheChosenSpeed)
{
    // devo.csv at speed 2: rows at 0, 0.25 and 0.75 s of virtual time
    HeadlessResult r = run_headless("print replay\nwait 300\nreplay " + logs +
                                        "devo.csv 2\nprint replay\nwait 249\nprint replay\n"
                                        "wait 1\nprint replay\nwait 500\nprint replay\n",
                                    data_with_model(plain_model));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string f = "replay: " + logs + "devo.csv";
    EXPECT_EQ(lines_starting(r.out, "replay:"),
              "replay: none\n" +
                  f + " row 1 of 3, line 2, 0.000 s of 1.500 s, speed 2\n" +
                  f + " row 1 of 3, line 2, 0.000 s of 1.500 s, speed 2\n" +
                  f + " row 2 of 3, line 3, 0.500 s of 1.500 s, speed 2\n" +
                  f + " ended\n" +
                  f + " row 3 of 3, line 4, 1.500 s of 1.500 s, speed 2, ended\n");
}

TEST(Replay, ReplayedValuesStandAgainstTheOnesTheRadioMakesUp)
{
    // The shipped trainer: DEVO with telemetry on, whose emulated chip makes up a packet
    // at listening steps. devo.csv at 0.1: rows at 0, 5 and 15 s; by 14 s the chip has made
    // up temperatures (Temp3 and Temp4, which the log lacks, are no longer 0).
    HeadlessResult r = run_headless(replay("devo.csv 0.1", "wait 14000\nprint telemetry\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string line = telemetry_lines(r.out);
    EXPECT_EQ(line.find(" 6=0 "), std::string::npos) << line;
    for (const char *value : {" 1=121 ", " 2=44 ", " 3=49 ", " 4=26 ", " 5=27 ", " 8=12120 ", " 9=250 "})
        EXPECT_NE(line.find(value), std::string::npos) << value << " in " << line;
}

TEST(Replay, ScriptChecksItsArgumentsAndAMissingFileIsSaid)
{
    const char *const usage =
        "script:1: replay needs FILE [SPEED] [inputs], SPEED from 0.01 to 1000\n";
    struct Case {
        const char *line, *message;
    } cases[] = {
        {"replay", "script:1: replay needs a log file\n"},
        {"replay a.csv 0", usage},
        {"replay a.csv 1001", usage},
        {"replay a.csv 1.5x", usage},
        {"replay a b 2", usage},
        {"replay a.csv inputs 2", usage},
        {"replay a.csv 2 2", usage},
        {"replay a.csv inputs inputs", usage},
        {"print replay now", "script:1: unexpected argument\n"},
    };
    for (const Case &c : cases) {
        HeadlessResult r = run_headless(std::string(c.line) + "\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err, c.message) << c.line;
    }
    HeadlessResult r = run_headless("wait 300\nreplay no-such.csv 0.5\nprint replay\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_starting(r.out, "replay:"), "replay: cannot read 'no-such.csv'\nreplay: none\n");
}

TEST(Replay, AlarmOfTheModelSoundsFromTheRowThatCrossesItsThreshold)
{
    std::string dir = data_with_model("name=Alarmy\n[radio]\nprotocol=None\n"
                                "[telemalarm1]\nsource=Volt1\nabove=1\nvalue=100\n");
    write_file(dir + "/filesystem/devo10/media/sound.ini",
               read_file(KESTRIX_SOURCE_DIR "/tests/fixtures/services/sound.ini"));
    // RxBt: 12.0 V, 10.5 V at 2 s, 9.9 V at 4 s, 10.4 V at 8 s; the alarm is Volt1 <= 10.0 V
    write_file(dir + "/alarm.csv", "Date,Time,RxBt(V)\n"
                                   "2022-06-26,13:00:00.000,12.0\n"
                                   "2022-06-26,13:00:02.000,10.5\n"
                                   "2022-06-26,13:00:04.000,9.9\n"
                                   "2022-06-26,13:00:08.000,10.4\n");
    HeadlessResult r = run_headless("wait 300\nprint sound\nreplay " + dir +
                                        "/alarm.csv\nwait 3990\nprint sound\nwait 600\n"
                                        "print sound\nwait 700\nprint sound\nwait 2700\n"
                                        "print sound\nwait 1400\nprint sound\n",
                                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // telem_alarm1 is 415 Hz. Each alarm is examined every 600 ms and changes after two
    // examinations more than 500 ms apart: nothing by 3.99 s (10.5 V is above) nor by
    // 4.59 s, the tune by 5.29 s, once more 2.4 s later, and none after the 10.4 V row
    // of 8 s has been seen twice.
    std::string sounds;
    for (const std::string &line : split_lines(r.out.substr(r.out.find("sound:\n"))))
        if (line.compare(0, 7, "replay:") != 0)
            sounds += line + "\n";
    EXPECT_EQ(sounds, "sound:\n220 10\nsound:\nsound:\nsound:\n415 10\nsound:\n415 10\n"
                      "sound:\n");
}
}  // namespace

namespace {
TEST(Replay, CommandLineReplayStartsOnceTheRadioHasStarted)
{
    // The radio starts after start-up; the first row then comes at once, the last 1.5 s
    // later at speed 1, 0.75 s at speed 2.
    struct Case {
        const char *speed, *at_1000, *at_2000;
    } cases[] = {
        {"", " row 2 of 3,", " row 3 of 3,"},
        {" --replay-speed 2", " row 3 of 3,", " row 3 of 3,"},
    };
    for (const Case &c : cases) {
        HeadlessResult r = run_headless("wait 1000\nprint replay\nwait 1000\nprint replay\n",
                                        data_with_model(plain_model),
                                        "--replay " + logs + "devo.csv" + c.speed);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = split_lines(lines_starting(r.out, "replay: " + logs + "devo.csv row"));
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_NE(lines[0].find(c.at_1000), std::string::npos) << c.speed << lines[0];
        EXPECT_NE(lines[1].find(c.at_2000), std::string::npos) << c.speed << lines[1];
    }
    HeadlessResult r = run_headless("wait 10\n", "", "--replay x.csv --replay-speed 0");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("kestrix: speed from 0.01 to 1000 needed for --replay-speed, not '0'"),
              std::string::npos) << r.err;
}
}  // namespace
