// Main page records and the element geometry the layout editor shares.
#pragma once
#include "core/common.h"
#include "core/model.h"
#include "gui/gui.h"

#define MAIN_TEXT_LEN 24  // value, voltage and power texts; cut to the box when drawn

// The object of one layout element.
union mainpage_elem {
    struct GuiObject obj;
    struct guiLabel box;
    struct guiImage img;
    struct guiBarGraph bar;
};

struct mainpage_obj {
    struct guiLabel name;
    union mainpage_elem elem[NUM_ELEMS];
    struct guiLabel battery;
    struct guiLabel power;
};

struct main_page {
    s16 battery;           // mV last shown
    s32 elem[NUM_ELEMS];   // value last drawn per element
    char tmpstr[MAIN_TEXT_LEN];
};

void PAGE_MainInit(int page);
void PAGE_MainEvent(void);
// Enter opens the menu, Right and Left start and reset the timers, the rest works the
// quick pages and the trims; every event is taken.
u8 PAGE_MainAction(u32 buttons, u8 flags, void *data);

// Box of element i; false for an unused element (y = 0) or an unknown type.
int GetWidgetLoc(const struct Element *elem, u16 *x, u16 *y, u16 *w, u16 *h);
// Width and height of an element type on this screen.
void GetElementSize(unsigned type, u16 *w, u16 *h);
// First used element at or after start whose type matches (both trims one kind), or -1.
int MAINPAGE_FindNextElem(unsigned type, int start);
unsigned map_type(unsigned type);
void set_selected_for_move(int idx);
