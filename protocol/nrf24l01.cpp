// The emulated nRF24L01: writes go to the test hook, each payload is printed with the radio
// channel last written; every status answer is 0 unless a test set another.
#include "protocol/interface.h"
#include <string.h>

#define NRF_RF_CH 0x05

static u8 rf_channel;       // last value written to the RF channel register
static u8 answers[32];      // register reads, by register (tests only; 0 otherwise)

void NRF24L01_Initialize(void) {}

u8 NRF24L01_WriteReg(u8 reg, u8 data)
{
    if (reg == NRF_RF_CH)
        rf_channel = data;
    RADIO_ReportWrite(CHIP_NRF24L01, RADIO_WRITE_REG, reg, data, NULL, 0);
    return 0;
}

u8 NRF24L01_WriteRegisterMulti(u8 reg, const u8 *data, u8 length)
{
    RADIO_ReportWrite(CHIP_NRF24L01, RADIO_WRITE_MULTI, reg, 0, data, length);
    return 0;
}

u8 NRF24L01_ReadReg(u8 reg) { return reg < sizeof(answers) ? answers[reg] : 0; }

u8 NRF24L01_ReadRegisterMulti(u8 reg, u8 *data, u8 length)
{
    (void)reg;
    (void)data;
    (void)length;
    return 0;
}

u8 NRF24L01_WritePayload(const u8 *data, u8 length)
{
    char line[800];
    line[0] = 0;
    CONSOLE_RadioPrintf("%02x:%s\n", rf_channel,
                   RADIO_FormatHex(line, sizeof(line), " %02x", data, length, 0));
    return 0;
}

u8 NRF24L01_ReadPayload(u8 *data, u8 length)
{
    (void)data;
    (void)length;
    return 0;
}

u8 NRF24L01_FlushTx(void) { return 0; }
u8 NRF24L01_FlushRx(void) { return 0; }

u8 NRF24L01_Activate(u8 code)
{
    RADIO_ReportWrite(CHIP_NRF24L01, RADIO_SET_PARAM, RADIO_PARAM_ACTIVATE, code, NULL, 0);
    return 0;
}

u8 NRF24L01_SetBitrate(u8 bitrate)
{
    RADIO_ReportWrite(CHIP_NRF24L01, RADIO_SET_PARAM, RADIO_PARAM_BITRATE, bitrate, NULL, 0);
    return 0;
}

u8 NRF24L01_SetPower(u8 power)
{
    RADIO_ReportWrite(CHIP_NRF24L01, RADIO_SET_PARAM, RADIO_PARAM_POWER, power, NULL, 0);
    return 0;
}

void NRF24L01_SetRegisterAnswer(u8 reg, u8 value)
{
    if (reg < sizeof(answers))
        answers[reg] = value;
}

void NRF24L01_ResetEmulation(void)
{
    memset(answers, 0, sizeof(answers));
    rf_channel = 0;
}
