// One DEVO telemetry packet of each kind 0x30..0x36, shared by the decoder test and the
// test that feeds them through the emulated radio, and the values they carry together.
#pragma once
#include "core/common.h"
#include <string>
#include <vector>

struct DevoPacketCase {
    u8 type;
    int offset;        // where the payload starts in the packet
    std::string text;  // payload bytes
    std::vector<int> updated;  // telemetry values the packet marks; empty: changes nothing
};

const std::vector<DevoPacketCase> &devo_packet_cases();
// Checks Telemetry holds what the packets above carry, after each was decoded once.
void expect_devo_packet_values();
// Numbers of the telemetry values marked updated, in order.
std::vector<int> updated_values();
