// Menu page records: the main menu and its model and transmitter sub-menus are one page
// that lists rows of the table menus.
#pragma once
#include "core/common.h"
#include "gui/gui.h"

#define MENU_ROWS 4  // rows of 13 pixels below the header, the last one partly shown

struct menu_obj {
    struct guiScrollable scrollable;
    struct guiLabel idx[MENU_ROWS];
    struct guiLabel name[MENU_ROWS];
};

struct menu_page {
    u16 *current_selected;  // saved position of the menu shown
    u8 menu;                // which: 0 main, 1 model, 2 transmitter menu
};

// One menu entry.
struct menu_entry {
    s32 page;          // PageID
    const char *name;  // NULL: the page's name
    u8 menu;           // 0 the main menu, 1 a sub-menu
    u8 sub;            // sub-menu: 0 model, 1 transmitter
    s32 valid;         // 2 always; else listed only when it equals Model.mixer_mode
    s32 argument;      // handed to the page's init
};
#define MENU_ENTRIES 24
extern const struct menu_entry menus[MENU_ENTRIES];

// Title of the menu shown last.
const char *MENU_Title(void);
// Tests: forget the menu shown and the saved positions.
void MENU_Reset(void);
