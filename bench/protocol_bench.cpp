// Protocol manager and chip interface costs: the safety check of every slow pass and the
// formatting of one packet line inside the tick.
#include "core/model.h"
#include "protocol/interface.h"
#include <benchmark/benchmark.h>
#include <string.h>

namespace {
// Every one of the 43 safety entries set, half of them on output channels.
void BM_CheckSafeAllEntries(benchmark::State &state)
{
    clear_model(1);
    Model.protocol = PROTOCOL_DEVO;
    for (int s = 0; s < NUM_SOURCES + 1; s++)
        Model.safety[s] = (u8)(1 + s % 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(PROTOCOL_CheckSafe());
}
BENCHMARK(BM_CheckSafeAllEntries);

// The text of one 16-byte CYRF packet line ("%02x " per byte).
void BM_PacketLineFormat(benchmark::State &state)
{
    u8 pkt[16];
    for (int i = 0; i < 16; i++)
        pkt[i] = (u8)(i * 37);
    for (auto _ : state) {
        char line[800];
        line[0] = 0;
        benchmark::DoNotOptimize(RADIO_FormatHex(line, sizeof(line), "%02x ", pkt, 16, 0));
    }
}
BENCHMARK(BM_PacketLineFormat);
}  // namespace
