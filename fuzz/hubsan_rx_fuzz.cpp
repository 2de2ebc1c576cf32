// Packets received while the Hubsan protocol binds and flies are outside input: any of them,
// in any order and at any step, must be taken or refused without reading or writing past
// a buffer.
#include "fuzz/radio_rx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz_radio_rx(PROTOCOL_HUBSAN, FUZZ_A7105, data, size);
}
