// Settings of the emulated devices that the host layer (script runner, tests) can change.
#pragma once
#include "core/common.h"

void EMU_SetBatteryVoltage(u16 mv);  // what PWR_ReadVoltage reports from now on
int EMU_UsbState(void);  // -1 USB off, else the type of the last USB_Enable(type, 1)
