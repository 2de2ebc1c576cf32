// Packets received while the J6Pro protocol binds and flies are outside input: any of them,
// in any order and at any step, must be taken or refused without reading or writing past
// a buffer.
#include "fuzz/radio_rx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz_radio_rx(PROTOCOL_J6PRO, FUZZ_CYRF, data, size);
}
