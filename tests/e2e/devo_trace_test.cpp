// DEVO from start-up through the headless runner: the radio chip's console trace for a
// model file's channels, and a receiver's packet fed in with `radio`.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {
// Channels from fixed curves (10000 x scalar / 100 + offset x 100), so the sticks do not
// matter (a channel keeps its mixers only with a template): ch1 -100 %, ch2 150 %, ch3 50 %, ch6 100 %, ch7 -150 %, ch8 12 %; failsafe on
// ch1 (-50 %) and ch3 (100 %).
const char *const model_body =
    "[channel1]\ntemplate=simple\nfailsafe=-50\n"
    "[mixer]\nsrc=AIL\ndest=Ch1\nscalar=-100\ncurvetype=fixed\n\n"
    "[channel2]\ntemplate=simple\n[mixer]\nsrc=AIL\ndest=Ch2\noffset=50\ncurvetype=fixed\n\n"
    "[channel3]\ntemplate=simple\nfailsafe=100\n"
    "[mixer]\nsrc=AIL\ndest=Ch3\nscalar=50\ncurvetype=fixed\n\n"
    "[channel6]\ntemplate=simple\n[mixer]\nsrc=AIL\ndest=Ch6\ncurvetype=fixed\n\n"
    "[channel7]\ntemplate=simple\n"
    "[mixer]\nsrc=AIL\ndest=Ch7\nscalar=-100\noffset=-50\ncurvetype=fixed\n\n"
    "[channel8]\ntemplate=simple\n[mixer]\nsrc=AIL\ndest=Ch8\nscalar=12\ncurvetype=fixed\n\n";

// Builds a data directory for one run and returns its path. The given text lands right after the
// protocol line, so it continues the [radio] section unless it opens one of its own.
std::string devo_trace_data(const std::string &radio)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    // Written after the copy, so that it replaces any shipped model1.ini instead of being
    // overwritten by it.
    write_file(dir + "/filesystem/devo10/models/model1.ini",
               "name=DevoTrace\n[radio]\nprotocol=DEVO\n" + radio + "tx_power=10mW\n\n" +
                   model_body);
    return dir;
}

// The chip's lines, in order.
std::string radio_lines(const std::string &out)
{
    // Only lines with these beginnings, and packet dumps, are compared. Other console output can
    // change without upsetting the traces.
    static const char *const prefixes[] = {"Switching to", "CRC:", "SOPCode:", "Radio Channels:",
                                           "Changed channel", "Transmit successful"};
    std::istringstream in(out);
    std::string line, result;
    while (std::getline(in, line)) {
        // A packet is 16 bytes, each printed as two hex digits and a space: 16 x 3 = 48
        // characters, the last of them a space.
        bool keep = line.size() == 48 && line[2] == ' ' && line[47] == ' ';  // a packet
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        for (const char *p : prefixes)
            keep = keep || line.rfind(p, 0) == 0;
        if (keep)
            result += line + "\n";
    }
    return result;
}
}  // namespace

TEST(DevoTrace, AutomaticBindFromStartUp)
{
    std::string data = devo_trace_data("num_channels=8\n");
    // The wait decides where the trace ends. Here the last packet has gone out but its "Transmit
    // successful" is not printed yet, so another length needs another expected tail.
    HeadlessResult r = run_headless("wait 31450\nprint channels\n", data);
    // Stops here if the run failed, with its error text, rather than comparing a partial trace.
    ASSERT_EQ(r.status, 0) << r.err;
    // Channel 2 is 10000 x 100 / 100 + 50 x 100 = 15000 and channel 7 is -10000 - 5000 = -15000.
    // Channels 4 and 5 have no section in the model and stay 0.
    EXPECT_NE(r.out.find("channels: -10000 15000 5000 0 0 10000 -15000 1200 0 0 0 0\n"),
              std::string::npos)
        << r.out;
    const std::string tx = "Transmit successful\n", to_tx = "Switching to transmit mode\n",
                      to_rx = "Switching to receive mode\n";
    // Group 2 differs from the unit trace in ch8: 12 % is 192 (c0 00), scrambled b9 00.
    const std::string g1 = "8b b8 a2 19 09 d8 a7 79 00 73 ", g2 = "8c f8 a4 39 06 98 ad b9 00 d3 ";
    // On the first channel, 8a packets alternate with g1 and g2; then the CRC and SOP code change
    // and only channel data follows. After that the radio channel moves every four packets, 04 to
    // 08 to 0c and round again, while the eleventh byte counts down from a7 to a4. The chip
    // listens after the first three packets of a channel but not after the fourth, where it
    // changes channel instead. The 87 packet takes the place of a g2 as the tenth data packet.
    std::string expect =
        to_tx + "CRC: LSB=00 MSB=00\n" + "SOPCode: 91 cc f8 e2 91 cc 37 3c\n" +
        "Radio Channels: 04 08 0c\n" + "Changed channel to 04\n" +
        "8a 03 00 04 08 0c f8 a4 79 00 03 08 0c 8d 2c 71 \n" + tx + to_tx +
        g1 + "a6 71 0c 8d 2c 71 \n" + tx + to_tx +
        "8a 01 00 04 08 0c f8 a4 79 00 01 08 0c 8d 2c 71 \n" + tx + to_tx +
        g2 + "a4 71 0c 8d 2c 71 \n" + tx +
        to_tx + "CRC: LSB=73 MSB=73\n" + "SOPCode: 50 7c 26 dd 50 7c cd 66\n" + to_tx +
        "Changed channel to 08\n" +
        g1 + "a7 75 04 8d 2c 71 \n" + tx + to_rx + to_tx +
        g2 + "a6 75 04 8d 2c 71 \n" + tx + to_rx + to_tx +
        g1 + "a5 75 04 8d 2c 71 \n" + tx + to_rx + to_tx +
        g2 + "a4 75 04 8d 2c 71 \n" + tx + to_tx + "Changed channel to 0c\n" +
        g1 + "a7 7d 08 8d 2c 71 \n" + tx + to_rx + to_tx +
        g2 + "a6 7d 08 8d 2c 71 \n" + tx + to_rx + to_tx +
        g1 + "a5 7d 08 8d 2c 71 \n" + tx + to_rx + to_tx +
        "87 36 a4 1d 00 f8 a4 79 00 58 a4 7d 08 8d 2c 71 \n" + tx + to_tx +
        "Changed channel to 04\n" +
        g2 + "a7 71 0c 8d 2c 71 \n";
    // Cuts the output at the "print channels" answer. The search is case-sensitive, so "Radio
    // Channels:" in the trace does not match and end it early.
    std::string trace = radio_lines(r.out.substr(0, r.out.find("channels:")));
    EXPECT_EQ(trace, expect);
}

TEST(DevoTrace, FixedIdentifierWithoutTelemetry)
{
    // The fixed identifier shows in the last three bytes of the packets, b8 46 78 here against 8d
    // 2c 71 in the automatic case. The text ends inside its own [protocol_opts] section.
    std::string data =
        devo_trace_data("num_channels=8\nfixed_id=123456\n\n[protocol_opts]\nTelemetry=Off\n");
    HeadlessResult r = run_headless("wait 25900\nprint channels\n", data);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tx = "Transmit successful\n";
    // The same ten leading bytes as in the automatic case: the channel values do not depend on the
    // identifier or on how the link was started.
    const std::string g1 = "8b b8 a2 19 09 d8 a7 79 00 73 ", g2 = "8c f8 a4 39 06 98 ad b9 00 d3 ";
    // No 8a packets appear and the second CRC and SOP code are set before the first data packet.
    // With telemetry off there are no switches to receive mode either, so each channel is just
    // four packets in a row. The 87 packet is again the tenth data packet, after 4 + 4 + 1 others.
    std::string expect =
        "Switching to transmit mode\nCRC: LSB=00 MSB=00\nSOPCode: 91 cc f8 e2 91 cc 37 3c\n"
        "Radio Channels: 04 08 0c\nChanged channel to 04\n"
        "Switching to transmit mode\nCRC: LSB=73 MSB=73\nSOPCode: 50 7c 26 dd 50 7c cd 66\n" +
        g1 + "27 71 0c b8 46 78 \n" + tx + g2 + "26 71 0c b8 46 78 \n" + tx +
        g1 + "25 71 0c b8 46 78 \n" + tx + g2 + "24 71 0c b8 46 78 \n" + tx +
        "Changed channel to 08\n" +
        g1 + "27 75 04 b8 46 78 \n" + tx + g2 + "26 75 04 b8 46 78 \n" + tx +
        g1 + "25 75 04 b8 46 78 \n" + tx + g2 + "24 75 04 b8 46 78 \n" + tx +
        "Changed channel to 0c\n" +
        g1 + "27 7d 08 b8 46 78 \n" + tx +
        "87 36 a4 1d 00 f8 a4 79 00 58 26 7d 08 b8 46 78 \n" + tx;
    EXPECT_EQ(radio_lines(r.out.substr(0, r.out.find("channels:"))), expect);
}

TEST(DevoTrace, ReceiverPacketReachesTelemetry)
{
    // Telemetry is not turned off here, since the chip must listen for the packet to be heard.
    std::string data = devo_trace_data("num_channels=8\nfixed_id=123456\n");
    // Queued between the first two listening steps, heard at the second, printed before
    // the third makes up a packet of its own.
    HeadlessResult r = run_headless(
        "wait 4000\n"
        "radio 30 83 a5 54 02 fd a7 1d 04 fa a4 79 00 f8 a4 79\n"
        "wait 3000\n"
        "print telemetry\n",
        data);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string line = lines_starting(r.out, "telemetry:");
    // The space after 3=5 ends the number, so a value such as 57 would not match.
    EXPECT_NE(line.find("telemetry: DEVO 1=123 2=45 3=5 "), std::string::npos) << line;
    // The space in front keeps 8= from matching the end of a longer index such as 18=.
    EXPECT_NE(line.find(" 8=12000 9=240 "), std::string::npos) << line;
}
