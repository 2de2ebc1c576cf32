// Random button events on a screen holding every kind of widget: navigation, presses,
// held buttons, dialogs and the keyboard opening and closing must never reach outside a
// record, loop or leave the selection on an object that is not on the screen.
#include "fuzz/fuzz_file.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "gui/gui.h"
#include "services/buttons.h"
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {
// Replays the input as GUI steps over virtual time. The first byte sets the number of list rows;
// each later byte either calls the GUI directly (from 0xF0 up) or presses or releases one button
// and lets BUTTON_Handler run for a while. The widgets' records and the values their callbacks
// show live in s, so the objects must be unlinked before build_screen clears it. After each step
// check_screen walks the object list and aborts on a bad link or a stray selection, which ends the
// run as a crash.
const int buttons[] = {BUT_LEFT, BUT_RIGHT, BUT_DOWN, BUT_UP, BUT_ENTER, BUT_EXIT};

struct Screen {
    guiLabel title, pressable;
    guiButton button;
    guiImage image;
    guiRect rect;
    guiTextSelect select;
    guiBarGraph bar;
    guiXYGraph xy;
    guiListbox files;
    guiScrollable list;
    // One record per visible row, reused as the list scrolls; row_cb and getobj_cb abort on a
    // relative row outside 0 to 5.
    guiLabel row_label[6];
    guiTextSelect row_select[6];
    guiDialog dialog;
    guiKeyboard keyboard;
    char text[12];
    int value;
    // Indexed by absolute row. Both callers of build_screen take the row count modulo 40, so the
    // last row is at most 39.
    int row_values[40];
    u8 rows;
    s32 result;
} s;
u32 now;

// Steps the value within -100 to 100 and returns it as text. The static buffer is overwritten by
// the next call, so the text must be used before then.
const char *value_cb(struct GuiObject *, int dir, void *data)
{
    static char buf[12];
    int *v = (int *)data;
    *v = GUI_TextSelectHelper(*v, -100, 100, (s8)dir, 1, 10, NULL);
    snprintf(buf, sizeof(buf), "%d", *v);
    return buf;
}
void select_cb(struct GuiObject *, void *) {}
void press_cb(struct GuiObject *, s8, const void *) {}
void button_cb(struct GuiObject *, const void *) {}
// Reaches 300 in either direction while the bar is created for -100 to 100, so values off the
// scale are drawn too.
s32 bar_cb(void *) { return s.value * 3; }
s16 curve_cb(s16 x, void *) { return (s16)(x * s.value / 50); }
u8 point_cb(s16 *x, s16 *y, u8 idx, void *)
{
    // Indexes 0 to 4 give x = -100, -50, 0, 50 and 100; returning 0 at index 5 ends the series.
    if (idx > 4)
        return 0;
    *x = (s16)(idx * 50 - 100);
    *y = (s16)s.value;
    return 1;
}
u8 touch_cb(s16, s16, void *) { return 1; }
const char *entry_cb(u8 idx, void *)
{
    static char buf[16];
    snprintf(buf, sizeof(buf), "entry %d", idx);
    return buf;
}
void entry_select(struct GuiObject *, u16, void *) {}
u8 row_cb(int absrow, int relrow, int y, void *)
{
    if (relrow >= 6)
        abort();  // a row outside the window's records
    GUI_CreateLabelBox(&s.row_label[relrow], 0, y, 30, 12, &Display.styles[STYLE_DEFAULT],
                       NULL, NULL, "row");
    if (absrow % 3 == 2)
        return 0;  // some rows hold nothing selectable
    GUI_CreateTextSelectPlate(&s.row_select[relrow], 32, y, 40, 12,
                              &Display.styles[STYLE_TEXTSEL], NULL, value_cb,
                              &s.row_values[absrow]);
    return 1;
}
// Columns 0 and -1 both name the row's one selectable object; other columns have none.
struct GuiObject *getobj_cb(int relrow, int col, void *)
{
    if (relrow < 0 || relrow >= 6)
        abort();
    return col == 0 || col == -1 ? &s.row_select[relrow].header : NULL;
}
// Every fourth row twice as high, for the walk over rows of two heights.
int size_cb(int absrow, void *) { return absrow % 4 == 1 ? 2 : 1; }
void dialog_cb(u8, void *) {}
void keyboard_cb(struct GuiObject *obj, void *) { GUI_RemoveObj(obj); }

void build_screen(u8 rows)
{
    // Unlink first: clearing records that are still in the list would wipe their next pointers.
    GUI_RemoveAllObjects();
    memset(&s, 0, sizeof(s));
    s.rows = rows;
    const LabelDesc *d = &Display.styles[STYLE_DEFAULT];
    GUI_CreateLabelBox(&s.title, 0, 0, 60, 0, d, NULL, NULL, "A title wider than its box");
    GUI_CreateLabelBox(&s.pressable, 60, 0, 20, 10, d, NULL, press_cb, "P");
    GUI_CreateButtonPlateText(&s.button, 90, 0, 0, 0, d, NULL, 0, button_cb, "Ok");
    GUI_CreateImageOffset(&s.image, 0, 12, 8, 8, 0, 0, "media/none.bmp", press_cb, NULL);
    GUI_CreateRect(&s.rect, 10, 12, 4, 4, d);
    GUI_CreateTextSelectPlate(&s.select, 16, 12, 40, 10, d, select_cb, value_cb, &s.value);
    GUI_CreateBarGraph(&s.bar, 60, 12, 30, 6, -100, 100, (u8)(rows % 6), bar_cb, NULL);
    GUI_CreateXYGraph(&s.xy, 92, 12, 30, 20, -100, -100, 100, 100, 25, 25, curve_cb, point_cb,
                      touch_cb, NULL);
    // The entry count and the selected entry vary independently, so they may disagree: 12 rows
    // give 12 % 12 = 0 entries with entry 12 % 7 - 1 = 4 selected.
    GUI_CreateListBox(&s.files, 0, 24, 40, 20, (u8)(rows % 12), (s16)(rows % 7 - 1), entry_cb,
                      entry_select, NULL, NULL);
    // An odd row count adds size_cb and so rows of two heights; an even one keeps single height.
    GUI_CreateScrollable(&s.list, 44, 34, 84, 30, 12, rows, row_cb, getobj_cb,
                         rows & 1 ? size_cb : NULL, NULL);
}

// The selection is an object on the screen or a row of a scrollable on it.
void check_screen(void)
{
    int n = 0;
    u8 found = objSELECTED == NULL;
    for (struct GuiObject *o = objHEAD; o; o = o->next) {
        // The screen holds far fewer than 64 objects, so a longer walk means the list runs in a
        // circle.
        if (++n > 64 || !(o->flags & OBJ_IN_USE))
            abort();  // a loop or a removed object still linked
        if (o == objSELECTED)
            found = 1;
        // Row objects hang on the scrollable's own list, not on objHEAD, so a selected row is
        // found only here.
        if (o->type == TYPE_SCROLLABLE)
            for (struct GuiObject *r = ((guiScrollable *)o)->head; r; r = r->next)
                if (r == objSELECTED)
                    found = 1;
    }
    if (!found)
        abort();
}

// Calls the button handler once per 5 ms step, moving the clock after each call, so that hold
// times are seen as they grow.
void scan(u32 ms)
{
    for (u32 t = 0; t < ms; t += 5) {
        BUTTON_Handler();
        now += 5;
        HEADLESS_SetClock(now);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet())  // image and tune diagnostics
        return 0;
    // The same start time for every input, so that an input replays identically.
    now = 1000000000u;
    HEADLESS_SetClock(now);
    BUTTON_Reset();
    GUI_Reset();
    LCD_Clear(0);
    gui.buttons = 0;
    GUI_HandleButtons(1);
    build_screen(size ? data[0] % 40 : 0);
    for (size_t i = 1; i < size; i++) {
        u8 b = data[i];
        if (b >= 0xF0) {
            switch (b & 0x0F) {
            case 0:
                GUI_CreateDialog(&s.dialog, 2, 5, 124, 54, "T", NULL, dialog_cb,
                                 (DialogType)(i % 4), (void *)"Message\ntwo lines");
                break;
            case 1:
                s.text[0] = 0;
                GUI_CreateKeyboard(&s.keyboard, (KeyboardType)(i % 3), s.text,
                                   (s32)(i % 12), keyboard_cb, &s.result);
                break;
            case 2: GUI_SetHidden(&s.select.header, !(s.select.header.flags & OBJ_HIDDEN)); break;
            case 3: GUI_RemoveObj(&s.list.header); break;
            // b is 0xF4 here, so the new list has 244 % 40 = 4 rows.
            case 4: build_screen(b % 40); break;
            case 5: GUI_TextSelectEnable(&s.select, !GUI_IsTextSelectEnabled(&s.select.header)); break;
            default: GUI_RefreshScreen(); break;
            }
        } else {
            // Nibbles above 5 wrap round: 6 is BUT_LEFT again. Bit 4 presses and its absence
            // releases, so several buttons can be down together.
            u32 mask = CHAN_ButtonMask(buttons[(b & 0x0F) % 6]);
            if (b & 0x10)
                gui.buttons |= mask;
            else
                gui.buttons &= ~mask;
            // 0x60 scans 5 + 5 * 3 = 20 ms, four handler calls; with bit 7 set the time is
            // stretched, so 0x80 scans 5 + 5 * 4 * 40 = 805 ms.
            scan(5 + 5 * ((b >> 5) & 7) * ((b & 0x80) ? 40 : 1));  // up to 1.4 s held
        }
        check_screen();
        if (i % 8 == 0)
            GUI_RefreshScreen();
    }
    gui.buttons = 0;
    scan(10);
    GUI_RefreshScreen();
    check_screen();
    GUI_RemoveAllObjects();
    return 0;
}
