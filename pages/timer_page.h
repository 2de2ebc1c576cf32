// "Timers": the model's four timers.
#pragma once
#include "gui/gui.h"

// One timer is on screen at a time.
struct timer_obj {
    struct guiScrollable scrollable;
    struct guiLabel timer_label, switch_label, resetsrc_label, reset_label, start_label;
    struct guiTextSelect type, src, resetsrc, start;
    struct guiButton reset;  // the permanent timer's count
};

struct timer_page {
    char str[24];
    u32 shown_val;  // permanent count on the reset button, whole seconds
};

void PAGE_TimerInit(int page);
void PAGE_TimerEvent(void);
