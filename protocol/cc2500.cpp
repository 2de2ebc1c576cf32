// The emulated CC2500: writes go to the test hook, transmissions are printed.
#include "protocol/interface.h"
#include <string.h>

void CC2500_Reset(void) {}

void CC2500_WriteReg(u8 address, u8 data)
{
    RADIO_ReportWrite(CHIP_CC2500, RADIO_WRITE_REG, address, data, NULL, 0);
}

static u8 answers[256];  // register reads, by address (tests only; 0 otherwise)

u8 CC2500_ReadReg(u8 address) { return answers[address]; }

void CC2500_SetRegisterAnswer(u8 address, u8 value) { answers[address] = value; }

void CC2500_ResetEmulation(void) { memset(answers, 0, sizeof(answers)); }

void CC2500_Strobe(u8 command)
{
    RADIO_ReportWrite(CHIP_CC2500, RADIO_STROBE, command, 0, NULL, 0);
}

void CC2500_WriteData(const u8 *data, u8 length)
{
    char line[800];
    line[0] = 0;
    CONSOLE_RadioPrintf("%s\n", RADIO_FormatHex(line, sizeof(line), " %02x", data, length, 0));
}

void CC2500_ReadData(u8 *data, u8 length) { memset(data, 0, length); }
