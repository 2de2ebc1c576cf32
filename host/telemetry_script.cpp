/*
 * Prints the telemetry values in one walk over their numbers, building the value line and the
 * updated line side by side so both go out together.
 */
#include "host/telemetry_script.h"
#include "core/console.h"
#include "services/telemetry.h"
#include <stdio.h>

void SCRIPT_RunPrintTelemetry(const char *)
{
    int dsm = TELEMETRY_Type() == TELEM_DSM;
    int last = dsm ? (int)TELEM_DSM_LAST : (int)TELEM_DEVO_LAST;
    char values[512], updated[256];
    int v = snprintf(values, sizeof(values), "telemetry: %s", dsm ? "DSM" : "DEVO");
    int u = snprintf(updated, sizeof(updated), "updated:");
    for (int n = 1; n <= TELEM_GPS_LAST; n++) {
        // Skips the gap between the layout's last number and the GPS block.
        if (n > last && n < TELEM_GPS_LAT)
            continue;
        v += snprintf(values + v, sizeof(values) - v, " %d=%ld", n, (long)TELEMETRY_GetValue(n));
        if (TELEMETRY_IsUpdated(n))
            u += snprintf(updated + u, sizeof(updated) - u, " %d", n);
    }
    CONSOLE_Printf("%s\n%s\n", values, updated);
}
