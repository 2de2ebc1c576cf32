// "Telemetry config" (alarms) and "Telemetry monitor" (received values).
#pragma once
#include "gui/gui.h"
#include "services/telemetry.h"

#define ALARM_ROWS_SHOWN 4
#define TELEM_HEADERS 4       // header labels of a monitor sub-page
#define TELEM_LAYOUT_MAX 20   // entries of the largest sub-page layout
#define TELEM_TEXT_LEN 24

struct telemconfig_obj {
    struct guiLabel msg;  // telemetry unavailable
    struct guiScrollable scrollable;
    struct guiLabel idx[ALARM_ROWS_SHOWN];
    struct guiTextSelect source[ALARM_ROWS_SHOWN], compare[ALARM_ROWS_SHOWN],
        threshold[ALARM_ROWS_SHOWN];
    char numstr[ALARM_ROWS_SHOWN][12];
};

struct telemtest_obj {
    struct guiLabel msg;
    struct guiLabel header[TELEM_HEADERS];
    struct guiScrollable scrollable;
    struct guiLabel box[TELEM_LAYOUT_MAX];  // by layout position
    char str[TELEM_LAYOUT_MAX][TELEM_TEXT_LEN];
};

// Shared by both pages.
struct telemtest_page {
    struct Telemetry last;  // the record as last drawn
    struct LabelDesc font;  // value labels
    char str[TELEM_TEXT_LEN * 2];
};

void PAGE_TelemconfigInit(int page);
void PAGE_TelemtestInit(int page);
u8 PAGE_TelemtestAction(u32 button, u8 flags, void *data);
void PAGE_TelemtestEvent(void);
// Tests: forget the file-scope state, as at start-up.
void TELEMPAGE_Reset(void);
