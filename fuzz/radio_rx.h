// What the received-packet fuzz targets share: a protocol runs its state machine from one
// callback to the next on the virtual clock while the input arrives as packets.
//
// Input: byte 0 picks the start (bit 0: bind first) and the option values (bits 1..7
// spread over the options, each clamped to its range). Then records of one head byte and
// its packet: the low 5 bits are the length (0, or more than 16: nothing arrives this
// time), the top 3 bits one less than the callbacks run after it.
#pragma once
#include "core/clock.h"
#include "core/model.h"
#include "emu/host.h"
#include "fuzz/fuzz_file.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include <string.h>

enum FuzzChip { FUZZ_CYRF, FUZZ_A7105 };

static inline void fuzz_set_options(u8 bits)
{
    const char *const *list = PROTOCOL_GetOptions();
    int n = list ? PROTOCOL_NumOptions(list) : 0;
    for (int i = 0; i < n && i < NUM_PROTO_OPTS; i++)
        Model.proto_opts[i] = PROTOCOL_ClampOption(list, i, (s16)((bits >> (i % 7)) & 3));
}

static inline int fuzz_radio_rx(enum Protocol protocol, enum FuzzChip chip, const uint8_t *data,
                                size_t size)
{
    if (size < 1 || !fuzz_quiet())
        return 0;
    static u32 clock_ms = 1000000000u;
    HEADLESS_SetClock(clock_ms);
    CLOCK_Reset();
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
    Transmitter.module_enable[MODULE_A7105].port = PORT_A;
    Transmitter.module_enable[MODULE_A7105].pin = 1 << 13;
    memset(&Telemetry, 0, sizeof(Telemetry));
    CYRF_ResetEmulation();
    A7105_ResetEmulation();
    Model.protocol = protocol;
    Model.num_channels = 8;
    PROTOCOL_Load();
    fuzz_set_options(data[0] >> 1);
    PROTOCOL_Init(1);
    if (data[0] & 1)
        PROTOCOL_Bind();
    size_t at = 1;
    while (at < size && (CLOCK_TimerEnabled() & 4)) {
        u8 head = data[at++];
        u8 len = head & 0x1F;
        if (len >= 1 && len <= 16 && at + len <= size) {
            if (chip == FUZZ_CYRF)
                CYRF_QueueReceivedPacketLen(data + at, len);
            else
                A7105_QueueReceivedPacket(data + at, len);
            at += len;
        }
        for (int i = 0; i <= head >> 5 && (CLOCK_TimerEnabled() & 4); i++) {
            clock_ms = CLOCK_Deadline(2);
            HEADLESS_SetClock(clock_ms);
            ALARMhandler();
        }
    }
    PROTOCOL_DeInit();
    PROTOCOL_SetBindState(0);
    return 0;
}
