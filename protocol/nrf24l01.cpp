// The emulated nRF24L01: writes go to the test hook; every status answer is 0.
#include "protocol/interface.h"

void NRF24L01_Initialize(void) {}

u8 NRF24L01_WriteReg(u8 reg, u8 data)
{
    RADIO_ReportWrite(CHIP_NRF24L01, RADIO_WRITE_REG, reg, data, NULL, 0);
    return 0;
}

u8 NRF24L01_WriteRegisterMulti(u8 reg, const u8 *data, u8 length)
{
    RADIO_ReportWrite(CHIP_NRF24L01, RADIO_WRITE_MULTI, reg, 0, data, length);
    return 0;
}

u8 NRF24L01_ReadReg(u8 reg)
{
    (void)reg;
    return 0;
}

u8 NRF24L01_ReadRegisterMulti(u8 reg, u8 *data, u8 length)
{
    (void)reg;
    (void)data;
    (void)length;
    return 0;
}

u8 NRF24L01_WritePayload(const u8 *data, u8 length)
{
    (void)data;
    (void)length;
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
