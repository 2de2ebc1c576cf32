// The emulated A7105: writes go to the test hook, transmissions are printed.
#include "protocol/interface.h"

void A7105_Reset(void) {}

void A7105_WriteID(u32 id) { RADIO_ReportWrite(CHIP_A7105, RADIO_WRITE_ID, 0, id, NULL, 0); }

void A7105_WriteReg(u8 address, u8 data)
{
    RADIO_ReportWrite(CHIP_A7105, RADIO_WRITE_REG, address, data, NULL, 0);
}

u8 A7105_ReadReg(u8 address)
{
    (void)address;
    return 0;
}

void A7105_Strobe(u8 command) { RADIO_ReportWrite(CHIP_A7105, RADIO_STROBE, command, 0, NULL, 0); }

void A7105_SetPower(int power)
{
    int step = power < 0 ? 0 : power >= TXPOWER_LAST ? TXPOWER_LAST - 1 : power;
    CONSOLE_Printf("Set Tx Power to %s\n", RADIO_TX_POWER_VAL[step]);
}

void A7105_WriteData(const u8 *data, u8 length, u8 channel)
{
    char line[800];
    line[0] = 0;
    CONSOLE_Printf("%02x:%s\n", channel,
                   RADIO_FormatHex(line, sizeof(line), " %02x", data, length, 0));
}

void A7105_ReadData(u8 *data, u8 length)
{
    (void)data;
    (void)length;
}
