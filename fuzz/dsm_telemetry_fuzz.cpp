// A received DSM packet is outside input: any 16 bytes must decode without reading
// outside the packet or overflowing.
#include "protocol/dsm2.h"
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < DSM_PACKET_LEN)
        return 0;
    u8 *packet = (u8 *)malloc(DSM_PACKET_LEN);  // exact size, so an overread is caught
    memcpy(packet, data, DSM_PACKET_LEN);
    DSM2_ParseTelemetry(packet);
    free(packet);
    return 0;
}
