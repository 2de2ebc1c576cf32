// "Main page config": the main page's elements, quick pages and layout files.
#pragma once
#include "gui/gui.h"

#define LAYOUT_ROWS_SHOWN 4

struct layout_obj {
    struct guiScrollable scrollable;
    union {
        struct guiLabel label;
        struct guiButton but;  // toggle rows, "Load"
    } first[LAYOUT_ROWS_SHOWN];
    struct guiTextSelect value[LAYOUT_ROWS_SHOWN];
};

struct layout_page {
    char str[24];
};

void PAGE_MainLayoutInit(int page);
void PAGE_MainLayoutExit(void);
// Number of element `index` among the elements of its kind (the trim bars are one kind).
int elem_abs_to_rel(int index);
// Tests: forget the file-scope state, as at start-up.
void LAYOUTPAGE_Reset(void);
