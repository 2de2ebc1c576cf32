// "Trims": the ten trims with their step, and the editor of one trim.
#pragma once
#include "gui/gui.h"

#define TRIM_ROWS_SHOWN 4
#define TRIM_TEXT_LEN 16

struct trim_obj {
    struct guiLabel step_caption, pos_caption;
    struct guiScrollable scrollable;
    struct guiButton src[TRIM_ROWS_SHOWN];
    struct guiTextSelect step[TRIM_ROWS_SHOWN];
    struct guiLabel pos[TRIM_ROWS_SHOWN];
};

struct trimedit_obj {
    struct guiButton save;
    struct guiScrollable scrollable;
    struct guiLabel caption[TRIM_ROWS_SHOWN];
    struct guiTextSelect value[TRIM_ROWS_SHOWN];
};

struct trim_page {
    u8 index;    // trim being edited
    u8 src, pos, neg, sw;  // working copy, written by Save
    char str[TRIM_TEXT_LEN];
};

void PAGE_TrimInit(int page);
