// The flight log writer through the headless program: when it writes, what a row holds,
// and that a log written here replays with the same values at the same times.
#include "tests/support/headless.h"
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace {
// Runs the headless program on scripts in temporary data directories and inspects the log files it
// leaves there. A script sets telemetry, keys and battery at chosen simulated times, so the
// contents and spacing of rows can be foretold. The last two tests feed a log from one run to the
// replay command of a second run and compare what both print, or what both log. The DSM2 model
// here, with telemetry on, is the one used wherever a log is expected.
const char *const dsm_model = "name=Dsm\n[radio]\nprotocol=DSM2\n[protocol_opts]\nTelemetry=On\n";

// Returns the data directory to run in. With an empty emulator_ini no settings file is written,
// which leaves logging off.
std::string model_dir(const std::string &model, const std::string &emulator_ini)
{
    std::string dir = data_with_model(model);
    if (!emulator_ini.empty())
        write_file(dir + "/filesystem/devo10/emulator.ini", emulator_ini);
    return dir;
}

// Gives full paths in whatever order the directory yields them, so callers must not rely on the
// first being the older. A missing logs directory counts as no logs.
std::vector<std::string> logs_in(const std::string &dir)
{
    std::vector<std::string> files;
    DIR *d = opendir((dir + "/filesystem/devo10/logs").c_str());
    if (!d)
        return files;
    // Names starting with a dot are skipped, which drops the entries "." and "..".
    while (struct dirent *e = readdir(d))
        if (e->d_name[0] != '.')
            files.push_back(dir + "/filesystem/devo10/logs/" + e->d_name);
    closedir(d);
    return files;
}

// A row's fields after Date and Time.
std::string after_time(const std::string &row)
{
    // Finds the second comma. In a row without commas the inner search gives npos, npos + 1 wraps
    // to 0, the outer search fails too and the result is empty.
    size_t second = row.find(',', row.find(',') + 1);
    return second == std::string::npos ? "" : row.substr(second + 1);
}

TEST(FlightLog, WrittenOnlyWhenTheSettingsSaySoForThatModel)
{
    // A model1 entry outranks enabled in both directions: 0 silences the model though logging is
    // on, 1 writes though enabled is absent. The section name is accepted in capitals as well.
    struct Case {
        const char *model, *emulator_ini;
        bool written;
    } cases[] = {
        {dsm_model, "", false},
        {dsm_model, "[log]\nenabled=1\n", true},
        {dsm_model, "[log]\nenabled=1\nmodel1=0\n", false},
        {dsm_model, "[LOG]\nmodel1=1\n", true},
        {"name=Quiet\n[radio]\nprotocol=None\n", "[log]\nenabled=1\n", false},  // sends nothing
    };
    for (const Case &c : cases) {
        std::string dir = model_dir(c.model, c.emulator_ini);
        HeadlessResult r = run_headless("wait 1000\nprint log\n", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(logs_in(dir).size(), c.written ? 1u : 0u) << c.emulator_ini;
        // The program's own report must agree with the directory: "log: none" exactly when no file
        // was written.
        EXPECT_EQ(lines_starting(r.out, "log:") == "log: none\n", !c.written) << r.out;
    }
}

TEST(FlightLog, RowsEveryTenthOfASecondWithWhatWasReceived)
{
    std::string dir = model_dir(dsm_model, "[log]\nenabled=1\n");
    // The values arrive at 500 ms, so the early rows are empty and the later ones filled.
    // Power-off comes before the end, so the last row still shows the state in flight.
    HeadlessResult r = run_headless("wait 500\ntelemetry 7 50\ntelemetry 10 -5\n"
                                    "telemetry 36 167400000\ntelemetry 37 -22500000\n"
                                    "telemetry 38 -1500\ntelemetry 40 1505023383\n"
                                    "battery 4200\nwait 1000\npower-off\nwait 100\n",
                                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files = logs_in(dir);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("/logs/model1-"), std::string::npos) << files[0];
    std::vector<std::string> rows = split_lines(read_file(files[0]));
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(rows[0], "Date,Time,FadesA,FadesB,FadesL,FadesR,Loss,Holds,Volt1(V),Volt2(V),"
                       "RPM(rpm),Temp(@C),GPS,Alt(m),GSpd(m/s),GPSTime,Rud(%),Ele(%),Thr(%),"
                       "Ail(%),SwHOLD,SwAILDR,SwELEDR,SwFMODE,Ch1(%),Ch2(%),Ch3(%),Ch4(%),Ch5(%),Ch6(%),"
                       "Ch7(%),Ch8(%),Ch9(%),Ch10(%),Ch11(%),Ch12(%),TxBat(V)");
    // nothing received before 0.5 s; the sticks at rest, throttle down (mode 2)
    EXPECT_EQ(after_time(rows[2]), ",,,,,,,,,,,,,,0.00,0.00,-100.00,0.00,-1,-1,-1,-1,"
                                   "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
                                   "5.100");
    // Raw integers are written in the header's units: 50 as 5.0 V, -1500 as -1.500 m, 167400000 as
    // 46.5 degrees. Fields that never got a value stay empty.
    EXPECT_EQ(after_time(rows.back()),
              ",,,,,,5.0,,,-5,46.5000000 -6.2500000,-1.500,,2022-06-26 13:22:23,0.00,0.00,"
              "-100.00,0.00,-1,-1,-1,-1,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
              "0.00,4.200");
    // 100 ms apart, by the Time field's milliseconds
    for (size_t i = 2; i < rows.size(); i++) {
        // The date takes 10 characters, a comma one and "HH:MM:SS." nine, so the milliseconds
        // start at 20.
        int ms0 = atoi(rows[i - 1].substr(20, 3).c_str()), ms1 = atoi(rows[i].substr(20, 3).c_str());
        // Adding 1000 before the modulo handles the change of second: from 950 to 50 gives 50 -
        // 950 + 1000 = 100.
        EXPECT_EQ((ms1 - ms0 + 1000) % 1000, 100) << rows[i - 1] << "\n" << rows[i];
    }
}

TEST(FlightLog, EachPowerOnWritesItsOwnFile)
{
    std::string dir = model_dir(dsm_model, "[log]\nenabled=1\n");
    // Both runs share one directory, so the second finds the first one's file already there.
    for (int run = 0; run < 2; run++)
        ASSERT_EQ(run_headless("wait 500\n", dir).status, 0);
    std::vector<std::string> files = logs_in(dir);
    ASSERT_EQ(files.size(), 2u);  // the same second gets a -2
    EXPECT_NE(files[0], files[1]);
}

TEST(FlightLog, AKilledProgramLeavesOnlyWholeRows)
{
    std::string dir = model_dir(dsm_model, "[log]\nenabled=1\n");
    // Long enough that the run cannot end by itself before the kill.
    write_file(dir + "/long.txt", "wait 300\ntelemetry 7 50\nwait 36000000\n");  // ten hours
    // KILL cannot be caught, so the program gets no chance to write out or close anything at the
    // end; what the file holds was written during the flight. The command's status is ignored,
    // since being killed is the expected outcome.
    std::string cmd = "timeout -s KILL 0.5 '" KESTRIX_BINARY "' --headless --script '" + dir +
                      "/long.txt' --data '" + dir + "' > /dev/null";
    (void)system(cmd.c_str());
    std::vector<std::string> files = logs_in(dir);
    ASSERT_EQ(files.size(), 1u);
    std::string text = read_file(files[0]);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::string> rows = split_lines(text);
    EXPECT_GT(rows.size(), 100u);  // killed well into the flight, not at its end
    // Ten hours at ten rows a second would make 360000 rows.
    EXPECT_LT(rows.size(), 360000u);
    // A row cut short would have fewer commas than the header.
    for (const std::string &row : rows)
        ASSERT_EQ(count_of(row, ","), count_of(rows[0], ",")) << row;
}

TEST(FlightLog, ALogWrittenHereReplaysWithTheSameValuesAtTheSameTimes)
{
    // Values change at x10 ms; both runs print at x50 ms, just before a change and at
    // least 100 ms (one row) after it.
    const char *const changes[] = {
        "telemetry 7 50\ntelemetry 10 25\ntelemetry 36 167400000\ntelemetry 37 -22500000\n"
        "telemetry 38 -12345\ntelemetry 39 5144\ntelemetry 40 1505023383\n",
        "telemetry 7 49\ntelemetry 1 5\ntelemetry 5 18\ntelemetry 9 1500\n",
        "telemetry 10 -5\ntelemetry 38 100127\ntelemetry 36 -121884480\ntelemetry 37 544375080\n",
        "telemetry 8 111\ntelemetry 39 0\ntelemetry 6 3\n",
    };
    std::string changing, printing;
    // Both scripts use 1000 ms per round and print at 250 and 450 ms of it. The first also changes
    // values at 310, so the prints fall 60 ms before and 140 ms after the change; the second only
    // prints and must get its values from the replay.
    for (int second = 1; second <= 4; second++) {
        changing += "wait 250\nprint telemetry\nwait 60\n" + std::string(changes[second - 1]) +
                    "wait 140\nprint telemetry\nwait 550\n";
        printing += "wait 250\nprint telemetry\nwait 200\nprint telemetry\nwait 550\n";
    }
    std::string dir = model_dir(dsm_model, "[log]\nenabled=1\n");
    HeadlessResult a = run_headless("wait 1000\n" + changing + "print log\n", dir);
    ASSERT_EQ(a.status, 0) << a.err;
    // The log's first row came at first = the last row's time - (rows - 1) x 100 ms.
    std::vector<std::string> files = logs_in(dir);
    ASSERT_EQ(files.size(), 1u);
    // The number of rows follows the last ", " of the report line; atoi stops at the first
    // character that is no digit.
    size_t comma = lines_starting(a.out, "log:").rfind(", ");
    int count = atoi(lines_starting(a.out, "log:").substr(comma + 2).c_str());
    // The first run lasts 1000 + 4 x 1000 = 5000 ms. With 48 rows, for example, the first came at
    // 5000 - 47 x 100 = 300.
    int first = 5000 - (count - 1) * 100;
    // The second script waits 1000 - first after starting the replay, so first has to lie between
    // 0 and 1000.
    ASSERT_GT(first, 0);
    ASSERT_LT(first, 1000);

    // Starting the replay at the moment the first row was logged puts each later row at its old
    // time, and the second wait brings the clock to 1000, where the printing begins. Logging is
    // off in this run.
    HeadlessResult b = run_headless("wait " + std::to_string(first) + "\nreplay " + files[0] +
                                        "\nwait " + std::to_string(1000 - first) + "\n" +
                                        printing,
                                    model_dir(dsm_model, ""));
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(count_of(b.out, "replay: " + files[0] + ":"), 0) << b.out;  // no problem
    std::string values_a = lines_starting(a.out, "telemetry:");
    // Two prints in each of four rounds. Without this check two empty outputs would compare as
    // equal.
    EXPECT_EQ(count_of(values_a, "\n"), 8);
    EXPECT_EQ(lines_starting(b.out, "telemetry:"), values_a);
}

TEST(FlightLog, SticksSwitchesAndBatteryOfALogReplayAsInputs)
{
    // Keys move the left stick (throttle up two steps, rudder one), HOLD and the battery.
    std::string a_dir = model_dir(dsm_model, "[log]\nenabled=1\n");
    // All changes come at 300 ms and are followed by a second of logging, so the final rows hold
    // the moved state.
    HeadlessResult a = run_headless("wait 300\nkey q\nkey q\nkey s\nkey z\nbattery 4500\n"
                                    "telemetry 7 50\nwait 1000\nprint inputs\n",
                                    a_dir);
    ASSERT_EQ(a.status, 0) << a.err;
    std::vector<std::string> a_logs = logs_in(a_dir);
    ASSERT_EQ(a_logs.size(), 1u);

    std::string b_dir = model_dir(dsm_model, "[log]\nenabled=1\n");
    // The word inputs makes the replay drive sticks, switches and battery too, not just telemetry.
    // 2000 ms outlast the log of little more than a second, so the replay reports that it ended.
    HeadlessResult b = run_headless("wait 300\nreplay " + a_logs[0] +
                                        " inputs\nwait 2000\nprint inputs\nprint replay\n",
                                    b_dir);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_NE(b.out.find(", inputs, ended\n"), std::string::npos) << b.out;
    EXPECT_EQ(lines_starting(b.out, "inputs:"), lines_starting(a.out, "inputs:"));
    // A control run of the same 1300 ms without keys: if its inputs were equal, the comparison
    // above would pass without anything having been replayed.
    EXPECT_NE(lines_starting(a.out, "inputs:"),
              lines_starting(run_headless("wait 1300\nprint inputs\n", model_dir(dsm_model, "")).out,
                             "inputs:"))
        << "the keys moved something";
    // B's own log ends as A's: telemetry, sticks, switches, channels and battery
    std::vector<std::string> b_logs = logs_in(b_dir);
    ASSERT_EQ(b_logs.size(), 1u);
    // Date and time are cut off because the runs took place at different moments; the remaining
    // fields must match exactly.
    EXPECT_EQ(after_time(split_lines(read_file(b_logs[0])).back()),
              after_time(split_lines(read_file(a_logs[0])).back()));
}
}  // namespace
