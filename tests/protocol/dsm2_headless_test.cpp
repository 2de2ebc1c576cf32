// DSM2/DSMX end to end: the real program on virtual time with a DSM model file, from
// start-up, after the bind command, and with telemetry packets given by `radio`.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

// Builds a data directory of its own for one test and returns its path. The model text is written
// after the copy, so a model1.ini among the copied data cannot take its place.
std::string dsm_data(const char *protocol, int channels, const char *telemetry)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    std::ostringstream model;
    model << "name=DSM test\n[radio]\nprotocol=" << protocol << "\nnum_channels=" << channels
          << "\ntx_power=150mW\n[protocol_opts]\nTelemetry=" << telemetry << "\n";
    write_file(dir + "/filesystem/devo10/models/model1.ini", model.str());
    return dir;
}

// For each delay: a marker one millisecond before the step is due and one just after, so
// the step's lines must fall between them and nothing may come early.
std::string bracket(std::initializer_list<unsigned> delays)
{
    std::string s;
    // A delay of 1550 becomes wait 1549, print, wait 1, print: 1550 in all, so the next delay
    // counts from the moment this step was due. d must be at least 1, as d - 1 would wrap round
    // for 0.
    for (unsigned d : delays)
        s += "wait " + std::to_string(d - 1) + "\nprint channels\nwait 1\nprint channels\n";
    return s;
}

bool is_chip_line(const std::string &l)
{
    static const char *const prefixes[] = {"Preamble:", "Changed channel", "Switching to",
                                           "CRC:", "SOPCode:", "DATACode:",
                                           "Transmit successful"};
    for (const char *p : prefixes)
        if (l.rfind(p, 0) == 0)
            return true;
    // getline has already taken the newline, so a packet line is exactly 48 characters long.
    return l.size() == 16 * 3 && l[2] == ' ';  // a packet: 16 "%02x " bytes
}

// The chip's lines, with "|" for each marker.
std::string chip_trace(const std::string &out)
{
    std::istringstream in(out);
    std::string line, trace;
    while (std::getline(in, line)) {
        // The marker's own values are dropped and lines from the rest of the program are skipped,
        // so the trace holds just the order of the chip's events and where the waits fell.
        if (line.rfind("channels:", 0) == 0)
            trace += "|\n";
        else if (is_chip_line(line))
            trace += line + "\n";
    }
    return trace;
}

const char *const START = "Preamble: 04 33 33\nChanged channel to 61\nSwitching to transmit mode\n";
// The row depends on the channel. In the DSMX traces the hex channels 33, 1f, 03 and 0d, which are
// 51, 31, 3 and 13, use rows 4, 4, 1 and 1, as (channel - 2) % 5 gives.
const char *const SOP_ROW4 = "SOPCode: b0 f1 28 0e dd b3 b5 58\n";
const char *const DATA_ROW4 = "DATACode: ba 06 32 0e 16 01 0e c3 8c af ae 97 99 08 68 dc\n";
const char *const SOP_ROW1 = "SOPCode: d4 11 7b 52 37 f0 6a 1e\n";
const char *const DATA_ROW1 = "DATACode: 82 c7 90 36 21 9e ff 17 c9 7a 48 71 aa 4e 2c 3f\n";
// Identifier d6 ad, then seven 11-bit values of 1024 with the channel index above them: 0c 00 is 1
// << 11 | 1024, so index 1.
const char *const PACKET = "d6 ad 0c 00 2c 00 14 00 24 00 1c 00 34 00 04 00 \n";  // all at 0 %

// The data phase of DSMX with 7 channels: set-up on channel 33, one packet pair on
// 33 and 03 with the seed and its complement, then channel 1f for the next pair.
std::string dsmx_data_phase()
{
    // Each step stands between two markers, so two markers meet where one step ends and the next
    // begins. The six steps match the last six delays of the callers' brackets. Seed 2b9d has the
    // complement d462, printed low byte first.
    return std::string("|\nSwitching to transmit mode\nChanged channel to 33\nCRC: LSB=9d MSB=2b\n")
           + SOP_ROW4 + DATA_ROW4 + "|\n"
           + "|\n" + PACKET + "|\n"
           + "|\nTransmit successful\nChanged channel to 03\nCRC: LSB=62 MSB=d4\n" + SOP_ROW1
           + DATA_ROW1 + "|\n"
           + "|\n" + PACKET + "|\n"
           + "|\nTransmit successful\nChanged channel to 1f\nCRC: LSB=9d MSB=2b\n" + SOP_ROW4
           + DATA_ROW4 + "|\n"
           + "|\n" + PACKET + "|\n";
}

TEST(DsmHeadless, StartUpGoesStraightToData)
{
    // The protocol starts at the first 100 ms; its first step (the data set-up) is due
    // 10000 later.
    HeadlessResult r = run_headless("wait 99\nprint channels\nwait 1\nprint channels\n"
                                        + bracket({10000, 10000, 1550, 2460, 1550, 16440}),
                                    dsm_data("DSMX", 7, "Off"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(chip_trace(r.out), std::string("|\n") + START + "|\n" + dsmx_data_phase());
}

TEST(DsmHeadless, BindCommandSendsOneBindPacketThenData)
{
    // The program has started at 100, so the first START comes without markers. The bind command
    // starts the protocol again, and its 10000 counts from 200; the set-up still due from the
    // first start must not appear. After the bind packet, 8500 and 1500 lead to the data set-up.
    HeadlessResult r = run_headless(
        "wait 200\nbind\n" + bracket({10000, 8500, 1500, 10000, 1550, 2460, 1550, 16440}),
        dsm_data("DSMX", 7, "Off"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bind_setup =
        std::string(START) + "Changed channel to 0d\nCRC: LSB=9d MSB=2b\n" + SOP_ROW1
        + "DATACode: 4e 57 e6 48 fe 22 94 c6 86 ae 89 5e b1 54 a1 d7 82 c7 90 36 21 9e ff 17"
          " c9 7a 48 71 aa 4e 2c 3f\n";
    EXPECT_EQ(chip_trace(r.out),
              START + bind_setup
                  + "|\n2b 9d 29 52 2b 9d 29 52 03 f6 01 07 a2 00 05 99 \n|\n"
                  + "|\nTransmit successful\n|\n" + dsmx_data_phase());
}

TEST(DsmHeadless, Dsm2RepeatsForASeedAndVariesAcrossSeeds)
{
    std::string dir = dsm_data("DSM2", 6, "Off");
    std::string script = "wait 30200\n";
    auto channels = [&](const char *seed) {
        HeadlessResult r = run_headless(script, dir, std::string("--seed ") + seed);
        // EXPECT, since a fatal ASSERT needs a function that returns void.
        EXPECT_EQ(r.status, 0) << r.err;
        return lines_starting(r.out, "Changed channel");
    };
    std::string a = channels("1"), b = channels("1");
    EXPECT_EQ(a, b);
    // the start's 61, then the pair of channels taken in turn
    EXPECT_EQ(a.rfind("Changed channel to 61\n", 0), 0u) << a;
    int differ = 0;
    // Two seeds may lead to the same pair, so one differing run out of the four is enough.
    for (const char *seed : {"2", "3", "4", "5"})
        differ += channels(seed) != a;
    EXPECT_GT(differ, 0);
}

TEST(DsmHeadless, TelemetryPacketsReachTheValues)
{
    // 12 channels, telemetry on: listening steps at 30700 and every 11000 after it.
    const char *log = "radio 7F 00 00 05 01 00 00 FF 00 00 00 12 FF FF 01 F4\n";
    const char *rpm = "radio 7E 00 0B B8 04 D2 00 D4 00 00 00 00 00 00 00 00\n";
    const char *speed = "radio 17 00 08 01 00 59 45 13 00 01 00 00 00 00 00 00\n";
    const char *position = "radio 16 00 34 12 34 12 36 47 00 50 15 22 00 00 00 05\n";
    const char *unknown = "radio 15 12 34 56 78 9A BC DE F0 12 34 56 78 9A BC DE\n";
    // Each packet is queued ahead of one listening step and its values are printed 300 after it:
    // the steps fall at 30700, 41700, 52700, 63700 and 74700, the prints at 31000, 42000, 53000,
    // 64000 and 75000.
    std::string script = std::string("wait 30000\nprint telemetry\n") + log
                         + "wait 1000\nprint telemetry\n" + rpm + "wait 11000\nprint telemetry\n"
                         + speed + "wait 11000\nprint telemetry\n" + position
                         + "wait 11000\nprint telemetry\n" + unknown
                         + "wait 11000\nprint telemetry\n";
    HeadlessResult r = run_headless(script, dsm_data("DSM2", 12, "On"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string gps_pos = " 36=171367404 37=-440130000 38=1123400";
    // The telemetry lines come first and then the updated lines, not in order of time. An updated
    // line names just the values received since the print before it, so the unknown packet leaves
    // the last one empty.
    EXPECT_EQ(lines_starting(r.out, "telemetry:") + lines_starting(r.out, "updated:"),
              "telemetry: DSM 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 36=0 37=0 38=0 39=0 40=0\n"
              "telemetry: DSM 1=5 2=255 3=255 4=0 5=18 6=255 7=0 8=50 9=0 10=0 36=0 37=0 38=0 39=0 40=0\n"
              "telemetry: DSM 1=5 2=255 3=255 4=0 5=18 6=255 7=123 8=50 9=20000 10=100 36=0 37=0 38=0 39=0 40=0\n"
              "telemetry: DSM 1=5 2=255 3=255 4=0 5=18 6=255 7=123 8=50 9=20000 10=100 36=0 37=0 38=0 39=5556 40=56187\n"
              "telemetry: DSM 1=5 2=255 3=255 4=0 5=18 6=255 7=123 8=50 9=20000 10=100" + gps_pos + " 39=5556 40=56187\n"
              "telemetry: DSM 1=5 2=255 3=255 4=0 5=18 6=255 7=123 8=50 9=20000 10=100" + gps_pos + " 39=5556 40=56187\n"
              "updated:\n"
              "updated: 1 2 3 4 5 6 8\n"
              "updated: 7 9 10\n"
              "updated: 39 40\n"
              "updated: 36 37 38\n"
              "updated:\n");
}

TEST(DsmHeadless, TelemetryOffListensToNothing)
{
    std::string script = std::string("wait 200\n")
                         + "radio 7F 00 00 05 01 00 00 FF 00 00 00 12 FF FF 01 F4\n"
                         + "wait 50000\nprint telemetry\n";
    HeadlessResult r = run_headless(script, dsm_data("DSMX", 7, "Off"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_starting(r.out, "telemetry:"),
              "telemetry: DSM 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 36=0 37=0 38=0 39=0 40=0\n");
    // Zero values alone would not show that the receiver stayed off.
    EXPECT_EQ(r.out.find("Switching to receive mode"), std::string::npos);
}

}  // namespace
