// Headless script commands of the transmitter services: the beeper's notes, injected
// telemetry values and the battery voltage.
#pragma once
#include "core/common.h"

// print sound: "sound:" and one "HZ MS" line per note played since the last print.
const char *SCRIPT_CheckPrintSound(const char *args);
void SCRIPT_RunPrintSound(const char *args);
// telemetry N VALUE: stores VALUE as telemetry value N of the active layout, marks it updated.
const char *SCRIPT_CheckTelemetry(const char *args);
void SCRIPT_RunTelemetry(const char *args);
// What telemetry N VALUE does, for the other host tools (replay, the window's panel): 0
// when the active layout has no value n.
int SCRIPT_SetTelemetry(int n, s32 value);
// battery MV: the voltage PWR_ReadVoltage reports from now on.
const char *SCRIPT_CheckBattery(const char *args);
void SCRIPT_RunBattery(const char *args);
