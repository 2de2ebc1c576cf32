// The headless command `print telemetry`: what the protocol has decoded, so scripts can
// check received packets end to end.
#pragma once

// "telemetry: DSM|DEVO" and " N=VALUE" for every value of the active layout and the GPS
// values, then "updated:" and the numbers marked received in this or the last window.
void SCRIPT_RunPrintTelemetry(const char *args);
