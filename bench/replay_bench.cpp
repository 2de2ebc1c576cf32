// Flight logs of one hour (36000 rows, ten a second): reading one, and the whole headless
// program replaying one on virtual time at its own speed.
#include "host/log_reader.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <fstream>
#include <string>

namespace {
// The replay benchmark repeats this figure as text: its script waits 3600000 and its grep expects
// "row 36000 of 36000", so all three must change together.
const int HOUR_ROWS = 36000;

// Row i carries the time 13:00:00 plus i tenths of a second, so the last one, i = 35999, is at
// 13:59:59.900.
std::string one_hour_log(void)
{
    std::string text = "Date,Time,RxBt(V),A1(V),Tmp1(@C),RPM(rpm),GPS,Alt(m),GSpd(kmh),"
                       "Rud,Ele,Thr,Ail,TxBat(V)\n";
    char row[256];
    for (int i = 0; i < HOUR_ROWS; i++) {
        int s = i / 10;
        // Fourteen columns, as in the header line; the two GPS numbers share one column, split by
        // a space. Adding 500000 and 200000 keeps both fractions at six digits.
        snprintf(row, sizeof(row),
                 "2022-06-26,%02d:%02d:%02d.%03d,%d.%d,4.%d,%d,%d,46.%06d 6.%06d,%d.%d,%d.%d,"
                 "%d,%d,%d,%d,7.%d\n",
                 13 + s / 3600, s / 60 % 60, s % 60, i % 10 * 100, 12 - i / 12000, i % 10,
                 i % 10, 20 + i % 30, 11000 + i % 2000, 500000 + i, 200000 + i, i % 120, i % 10,
                 i % 80, i % 10, i % 2048 - 1024, -(i % 2048) + 1024, i % 1024, 0, i % 10);
        text += row;
    }
    return text;
}

void BM_ReadOneHourLog(benchmark::State &state)
{
    std::string text = one_hour_log();
    FlightLog log;
    for (auto _ : state) {
        LOGREAD_Parse(text, &log);
        benchmark::DoNotOptimize(log.cells.data());
    }
    // Checked after the loop, so it costs no measured time; it keeps a parse that dropped rows
    // from passing as a fast one.
    if (log.rows.size() != (size_t)HOUR_ROWS || !log.problems.empty())
        state.SkipWithError("the log did not read whole");
    state.SetItemsProcessed(state.iterations() * HOUR_ROWS);
}
BENCHMARK(BM_ReadOneHourLog)->Unit(benchmark::kMillisecond);

// The program from start to exit: start-up, the hour of rows at their times, the end.
void BM_ReplayOneHourHeadless(benchmark::State &state)
{
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/kestrix-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string d = dir;
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // the command runs.
    std::ofstream(d + "/hour.csv") << one_hour_log();
    std::ofstream(d + "/script.txt") << "wait 300\nreplay " + d +
                                             "/hour.csv\nwait 3600000\nprint replay\n";
    // A pipeline's status is that of its last command, and grep -c fails when it counts no line; a
    // non-zero result therefore means the last row was not reported.
    std::string cmd = "'" KESTRIX_BINARY "' --headless --script " + d + "/script.txt --data '" +
                      KESTRIX_SOURCE_DIR "' | grep -c 'row 36000 of 36000' > " + d + "/out.txt";
    for (auto _ : state)
        if (system(cmd.c_str()) != 0)
            state.SkipWithError("the replay did not reach its last row");
    (void)system(("rm -rf " + d).c_str());
}
// The work happens in child processes, whose CPU time is not in this process's own count, hence
// real time.
BENCHMARK(BM_ReplayOneHourHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
