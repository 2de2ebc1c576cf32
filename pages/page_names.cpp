// Page, element and box-source names.
#include "pages/page_names.h"
#include "mixer/inputs.h"
#include "services/telemetry.h"
#include "services/timer.h"
#include <string.h>

// Turns element types and box-source numbers into display text, passing timers, telemetry values
// and inputs on to their own modules.
const char *GetElemName(int type)
{
    static const char *const names[] = {"Small-box", "Big-box", "Toggle", "Bargraph",
                                        "V-trim", "H-trim", "Model"};
    return type >= 0 && type < (int)ARRAY_SIZE(names) ? names[type] : "";
}

const char *GetBoxSource(char *buffer, int src)
{
    if (src >= 1 && src <= 4)
        return TIMER_Name(buffer, (u8)(src - 1));
    if (src >= 5 && src <= 13)
        return TELEMETRY_Name(buffer, src - 4);
    // Source 14 becomes input source 13; 0 stays 0 instead of wrapping round to a huge unsigned
    // number.
    return INPUT_SourceName(buffer, src ? (unsigned)(src - 1) : 0);
}
