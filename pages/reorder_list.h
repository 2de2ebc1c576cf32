// The reorder list: move, copy, insert and delete the entries of a short list, then hand
// the new order back to the page that opened it.
#pragma once
#include "core/common.h"
#include "gui/gui.h"

#define REORDER_NEW 255  // value of an inserted entry; 0 is an empty slot

struct reorder_obj {
    struct guiButton up, down;
    struct guiTextSelect copyto;
    struct guiButton copy;
    struct guiButton insert, remove;
    struct guiButton save;
    struct guiListbox list;
};

struct reorder_list_t {
    void (*return_page)(u8 *list);   // the list on Save, NULL on Exit
    const char *(*text_cb)(u8 value);  // entry names: 0 empty, 255 new
    u8 *list;      // caller's buffer of max entries: the 1-based original positions
    u8 count;      // entries in use
    u8 selected;   // highlighted entry
    u8 max;        // size of the list; 0 hides + and -
    u8 copyto;     // target entry of Copy To
};
extern struct reorder_list_t rl;

// Opens the reorder list over the current page (modal until Save or Exit).
void PAGE_ShowReorderList(u8 *list, u8 count, u8 selected, u8 max,
                          const char *(*text_cb)(u8 value), void (*return_page)(u8 *list));
