// A received DEVO packet is outside input: any 16 bytes must decode without reading
// outside the packet or overflowing.
#include "protocol/devo_telemetry.h"
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const u8 mfg_id[6] = {0xF8, 0xA4, 0x79, 0x00, 0x00, 0x00};
    if (size < DEVO_PKT_LEN)
        return 0;
    u8 *packet = (u8 *)malloc(DEVO_PKT_LEN);  // exact size, so an overread is caught
    memcpy(packet, data, DEVO_PKT_LEN);
    DEVO_ParseTelemetry(packet, mfg_id);
    free(packet);
    return 0;
}
