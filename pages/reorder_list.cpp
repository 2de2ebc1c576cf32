// The reorder list over a caller's buffer of entry values.
#include "pages/pages.h"
#include "core/hardware.h"
#include "config/display.h"
#include <string.h>

// Edits a caller's byte list in place on a modal screen and reports the end through return_page.
// PAGE_ShowReorderList numbers the entries and builds the screen; after that press_cb changes the
// list and its length, with rl as the shared state. Once the screen is open, the selection is
// stored by list_select_cb alone. Exit passes NULL but does not undo the edits already made in the
// buffer.
struct reorder_list_t rl;
static struct ButtonAction action;
static struct reorder_obj *const gui = &gui_objs.u.reorder;

#define NAV_BUTTONS (CHAN_ButtonMask(BUT_LEFT) | CHAN_ButtonMask(BUT_RIGHT) | \
                     CHAN_ButtonMask(BUT_DOWN) | CHAN_ButtonMask(BUT_UP) | \
                     CHAN_ButtonMask(BUT_ENTER) | CHAN_ButtonMask(BUT_EXIT))

static void highlight(u8 idx) { GUI_ListBoxSelect(&gui->list, idx); }

static void close_list(u8 *result)
{
    // The objects go before return_page runs, since that call may build the caller's screen in the
    // same gui_objs. The modal state set at opening is still on at that point.
    BUTTON_UnregisterCallback(&action);
    PAGE_RemoveAllObjects();
    rl.return_page(result);  // the caller keeps its own modal state
}

static void swap(u8 a, u8 b)
{
    u8 t = rl.list[a];
    rl.list[a] = rl.list[b];
    rl.list[b] = t;
}

static void press_cb(struct GuiObject *obj, const void *data)
{
    (void)data;
    if (obj == &gui->up.header) {
        if (rl.selected > 0) {
            swap(rl.selected, rl.selected - 1);
            highlight(rl.selected - 1);
        }
    } else if (obj == &gui->down.header) {
        if (rl.selected + 1 < rl.count) {
            swap(rl.selected, rl.selected + 1);
            highlight(rl.selected + 1);
        }
    } else if (obj == &gui->copy.header) {
        if (rl.copyto != rl.selected) {
            rl.list[rl.copyto] = rl.list[rl.selected];
            GUI_Redraw(&gui->list);
        }
    } else if (obj == &gui->insert.header) {
        if (rl.count < rl.max) {
            // The count is raised before the highlight moves because list_select_cb refuses an
            // index at or past it. With 1 2 3 and selected 1, the list becomes 1 255 2 3 and the
            // highlight goes to 2, the entry that had it before.
            memmove(rl.list + rl.selected + 1, rl.list + rl.selected, rl.count - rl.selected);
            rl.list[rl.selected] = REORDER_NEW;
            rl.count++;
            highlight(rl.selected + 1);
        }
    } else if (obj == &gui->remove.header) {
        // The last entry cannot be removed. With 1 2 3 and selected 2, no bytes move, slot 2 is
        // cleared, the count drops to 2 and the highlight falls back to 1.
        if (rl.count >= 2) {
            memmove(rl.list + rl.selected, rl.list + rl.selected + 1,
                    rl.count - rl.selected - 1);
            rl.list[--rl.count] = 0;
            highlight(rl.selected >= rl.count ? rl.count - 1 : rl.selected);
        }
    } else if (obj == &gui->save.header) {
        close_list(rl.list);
    }
}

static const char *list_text_cb(u8 idx, void *data)
{
    (void)data;
    return idx < rl.count ? rl.text_cb(rl.list[idx]) : "";  // empty slots stay blank
}

static void list_select_cb(struct GuiObject *obj, u16 idx, void *data)
{
    (void)obj;
    (void)data;
    if (idx >= rl.count) {
        highlight(rl.selected);  // empty slots take no highlight
        return;
    }
    // Picking an entry also resets the copy target to it, so Copy To does nothing until another
    // target is chosen.
    rl.selected = rl.copyto = (u8)idx;
    GUI_Redraw(&gui->copyto);
}

static const char *copyto_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    rl.copyto = (u8)GUI_TextSelectHelper(rl.copyto, 0, rl.count - 1, (s8)dir, 1, 5, NULL);
    return rl.text_cb(rl.list[rl.copyto]);
}

static u8 reorder_action_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (flags & BUTTON_RELEASE)
        return 1;
    if (buttons & CHAN_ButtonMask(BUT_EXIT)) {
        close_list(NULL);
        return 1;
    }
    // With the target field selected, Left and Right are taken here before the list box can use
    // them, Left stepping by +1 and Right by -1.
    if (GUI_GetSelected() == &gui->copyto.header) {
        int step = buttons & CHAN_ButtonMask(BUT_LEFT) ? 1
                   : buttons & CHAN_ButtonMask(BUT_RIGHT) ? -1 : 0;
        if (step) {
            copyto_cb(NULL, step, NULL);
            GUI_Redraw(&gui->copyto);
            return 1;
        }
    }
    return 0;  // Left / Right to the list box, the rest to the GUI core
}

void PAGE_ShowReorderList(u8 *list, u8 count, u8 selected, u8 max,
                          const char *(*text_cb)(u8 value), void (*return_page)(u8 *list))
{
    rl.return_page = return_page;
    rl.text_cb = text_cb;
    rl.list = list;
    rl.count = count;
    rl.selected = selected < count ? selected : 0;
    // With max 0 the list is as long as count, which leaves no room to insert. The plain parameter
    // max still decides below whether + and - appear and how high Save stands.
    rl.max = max < count ? count : max;
    rl.copyto = rl.selected;
    PAGE_NewScreen(NULL, 1, NULL);
    // Whatever the buffer held is replaced: count 3 and max 5 give 1 2 3 0 0.
    for (u8 i = 0; i < rl.max; i++)
        rl.list[i] = i < count ? i + 1 : 0;

    const struct LabelDesc *def = &Display.styles[STYLE_DEFAULT];
    GUI_CreateButtonPlateText(&gui->up, 0, 0, 25, 12, def, NULL, 0, press_cb, "Up");
    GUI_CreateButtonPlateText(&gui->down, 27, 0, 25, 12, def, NULL, 0, press_cb, "Dn");
    GUI_CreateTextSelectPlate(&gui->copyto, 0, 13, 55, 12, def, NULL, copyto_cb, NULL);
    GUI_CreateButtonPlateText(&gui->copy, 0, 26, 55, 12, def, NULL, 0, press_cb, "Copy To");
    if (max) {
        GUI_CreateButtonPlateText(&gui->insert, 0, 39, 25, 12, def, NULL, 0, press_cb, "+");
        GUI_CreateButtonPlateText(&gui->remove, 27, 39, 25, 12, def, NULL, 0, press_cb, "-");
    }
    GUI_CreateButtonPlateText(&gui->save, 12, max ? 52 : 39, 30, 12, def, NULL, 0, press_cb,
                              "Save");
    GUI_CreateListBoxPlateText(&gui->list, 59, 0, 69, 64, rl.max, rl.selected, def,
                               LISTBOX_KEY_RIGHTLEFT, list_text_cb, list_select_cb, NULL,
                               NULL);
    GUI_SetSelectable(&gui->list.header, 0);
    GUI_SetSelected(&gui->up.header);
    BUTTON_RegisterCallback(&action, NAV_BUTTONS,
                            BUTTON_PRESS | BUTTON_LONGPRESS | BUTTON_PRIORITY,
                            reorder_action_cb, NULL);
}
