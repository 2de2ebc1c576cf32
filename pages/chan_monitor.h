// "Channel monitor": output channels or stick inputs as numbers and bars.
#pragma once
#include "gui/gui.h"

#define MONITOR_SLOTS 8         // values on screen at once: 4 rows of two
#define NUM_MONITOR_VALUES 22

struct chantest_obj {
    struct guiLabel title;
    struct guiRect line;
    struct guiLabel indicator;
    struct guiScrollable scrollable;
    struct guiLabel name[MONITOR_SLOTS];
    struct guiLabel value[MONITOR_SLOTS];
    struct guiBarGraph bar[MONITOR_SLOTS];
};

struct chantest_page {
    int type;        // 0 channel outputs, 1 inputs, 2 button test
    u8 num_bars;
    s16 values[NUM_MONITOR_VALUES];  // last shown, percent
    char tmpstr[16];
};

void PAGE_ChantestInit(int page);
u8 PAGE_ChantestAction(u32 button, u8 flags, void *data);
void PAGE_ChantestEvent(void);
