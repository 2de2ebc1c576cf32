// Names the pages and the layout and model files share: page names (for quick pages),
// main-page element type names and the names of box sources.
#pragma once
#include "core/common.h"

// Page name of id 0..24; "None" for 0 and 1 (the names offered for a quick-page slot) and
// for ids outside the table.
const char *PAGE_GetName(int id);
// 25.
int PAGE_GetNumPages(void);
// "Small-box", "Big-box", "Toggle", "Bargraph", "V-trim", "H-trim", "Model"; "" otherwise.
const char *GetElemName(int type);
// Shown name of a box source: 0 and 14.. the source src - 1 (display names), 1..4 the
// timers, 5..13 telemetry values 1..9 of the current layout. buffer: at least 24 bytes.
const char *GetBoxSource(char *buffer, int src);
