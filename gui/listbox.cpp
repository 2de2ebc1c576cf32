// The list box: text lines with one highlighted entry, moved by its own pair of buttons
// (registered with priority while it exists), and a scrollbar.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "core/model.h"
#include "screen/font.h"
#include "screen/lcd_draw.h"

// Measures in the font set last, so LCD_SetFont must come first.
static u8 font_height_of_A(void)
{
    u16 w, h;
    LCD_GetStringDimensions((const u8 *)"A", &w, &h);
    return (u8)h;
}

// Distance between two lines: the plate form prints one font height plus one pixel apart,
// the plain form's text_height already holds that pixel.
static u8 line_pitch(const struct guiListbox *lb)
{
    return (u8)(lb->list_style == 1 ? lb->text_height : lb->text_height + 1);
}

// The plain style uses left and right whatever its key_style.
static u8 moves_sideways(const struct guiListbox *lb)
{
    return lb->list_style == 1 || lb->key_style == LISTBOX_KEY_RIGHTLEFT;
}

// The scrollbar's callback: moves the window by one line (|dir| 1) or a page.
static int scroll_cb(struct GuiObject *parent, u8 pos, s8 dir, void *data)
{
    (void)pos;
    (void)data;
    struct guiListbox *lb = (struct guiListbox *)parent;
    // The last start that still fills the window: 20 entries at 6 a page give 14, so a page down
    // from 10 stops at 14, not 16.
    int last_start = lb->item_count > lb->entries_per_page
                         ? lb->item_count - lb->entries_per_page : 0;
    int cur = lb->cur_pos;
    if (dir > 0) {
        cur += dir >= 2 ? lb->entries_per_page : 1;
        if (cur > last_start)
            cur = last_start;
        if (cur != lb->cur_pos) {
            lb->cur_pos = (u8)cur;
            // The highlight moves to the nearest visible line; select_cb is not told here.
            if (lb->selected < cur)
                lb->selected = (s16)cur;
            _GUI_Redraw(parent);
        }
    } else if (dir < 0) {
        cur -= dir <= -2 ? lb->entries_per_page : 1;
        if (cur < 0)
            cur = 0;
        if (cur != lb->cur_pos) {
            lb->cur_pos = (u8)cur;
            if (lb->selected >= cur + lb->entries_per_page)
                lb->selected = (s16)(cur + lb->entries_per_page - 1);
            _GUI_Redraw(parent);
        }
    }
    return lb->cur_pos;
}

// select_cb runs before the redraw, so what it changes shows at once. It must leave the list box
// in place, as lb is still used afterwards.
static void moved(struct guiListbox *lb)
{
    if (lb->select_cb)
        lb->select_cb(&lb->header, (u16)lb->selected, lb->cb_data);
    _GUI_Redraw(&lb->header);
}

// Returns 1 when the list has taken the event. At either end of the list an arrow changes nothing
// but is still taken.
static u8 listbox_buttons(u32 button, u8 flags, void *data)
{
    struct guiListbox *lb = (struct guiListbox *)data;
    const u8 side = moves_sideways(lb);
    const u32 next = CHAN_ButtonMask(side ? BUT_RIGHT : BUT_DOWN);
    const u32 prev = CHAN_ButtonMask(side ? BUT_LEFT : BUT_UP);
    if (button & next) {
        if (lb->selected >= lb->item_count - 1)
            return 1;
        lb->selected++;
        // Past the window's edge the view follows by one line. The scrollbar has to be told, as
        // this move did not start from it.
        if (lb->selected >= lb->cur_pos + lb->entries_per_page) {
            scroll_cb(&lb->header, lb->cur_pos, 1, NULL);
            GUI_SetScrollbar(&lb->scrollbar, lb->cur_pos);
        }
        moved(lb);
        return 1;
    }
    if (button & prev) {
        if (lb->selected <= 0)
            return 1;
        lb->selected--;
        if (lb->selected < lb->cur_pos) {
            scroll_cb(&lb->header, lb->cur_pos, -1, NULL);
            GUI_SetScrollbar(&lb->scrollbar, lb->cur_pos);
        }
        moved(lb);
        return 1;
    }
    if (button & CHAN_ButtonMask(BUT_ENTER)) {
        // Enter is the list's only while it is the selected object; the arrows work regardless.
        if (objSELECTED != &lb->header)
            return 0;
        // Acts on the press only: holding Enter must not load or move an entry twice.
        if (flags & BUTTON_PRESS) {
            // Enter prefers longpress_cb and falls back to select_cb.
            guiListSelectCallback cb = lb->longpress_cb ? lb->longpress_cb : lb->select_cb;
            if (cb)
                cb(&lb->header, (u16)lb->selected, lb->cb_data);
        }
        return 1;
    }
    return 0;
}

struct GuiObject *GUI_CreateListBoxPlateText(struct guiListbox *listbox, u16 x, u16 y,
                                             u16 width, u16 height, u8 item_count,
                                             s16 selected, const struct LabelDesc *desc,
                                             u8 key_style, guiListStrCallback string_cb,
                                             guiListSelectCallback select_cb,
                                             guiListSelectCallback longpress_cb, void *data)
{
    struct guiListbox *lb = listbox;
    struct GuiObject *obj = &lb->header;
    gui_create(obj, sizeof(*lb), TYPE_LISTBOX, OBJ_SELECTABLE, x, y,
               (u16)(width > SCROLLBAR_WIDTH ? width - SCROLLBAR_WIDTH : 0), height);
    if (desc) {
        lb->desc = *desc;
        if (!lb->desc.font)
            lb->desc.font = Display.styles[STYLE_DEFAULT].font;
        lb->list_style = 0;
        LCD_SetFont(lb->desc.font);
        lb->text_height = font_height_of_A();
    } else {
        lb->list_style = 1;
        lb->desc.font = Display.listbox.font ? (u8)Display.listbox.font
                                             : Display.styles[STYLE_DEFAULT].font;
        LCD_SetFont(lb->desc.font);
        lb->text_height = font_height_of_A() + 1;
    }
    if (!lb->text_height)
        lb->text_height = 1;  // no font: still no division by zero
    // Whole lines only: the last one needs its text rows, not the gap below them.
    const u8 gap = lb->list_style == 1 ? 0 : 1;
    int per_page = (height + gap) / line_pitch(lb);
    int last_start;
    if (per_page < item_count) {
        last_start = item_count - per_page;
        if (selected < 0)
            lb->cur_pos = 0;
        else if (selected >= last_start)
            lb->cur_pos = (u8)last_start;
        else
            lb->cur_pos = (u8)(selected - per_page / 2 < 0 ? 0 : selected - per_page / 2);
    } else {
        per_page = item_count;
        last_start = item_count;
        lb->cur_pos = 0;
    }
    lb->entries_per_page = (u8)per_page;
    lb->item_count = item_count;
    lb->selected = selected;
    lb->key_style = key_style;
    lb->string_cb = string_cb;
    lb->select_cb = select_cb;
    lb->longpress_cb = longpress_cb;
    lb->cb_data = data;
    GUI_CreateScrollbar(&lb->scrollbar, x + width - SCROLLBAR_WIDTH, y, height,
                        (u8)(last_start + 1), obj, scroll_cb, NULL);
    GUI_SetScrollbar(&lb->scrollbar, lb->cur_pos);
    if (per_page >= item_count)
        GUI_SetHidden(&lb->scrollbar.header, 1);
    const u8 side = moves_sideways(lb);
    u32 buttons = CHAN_ButtonMask(side ? BUT_LEFT : BUT_DOWN) |
                  CHAN_ButtonMask(side ? BUT_RIGHT : BUT_UP) | CHAN_ButtonMask(BUT_ENTER);
    BUTTON_RegisterCallback(&lb->action, buttons,
                            BUTTON_PRESS | BUTTON_LONGPRESS | BUTTON_PRIORITY,
                            listbox_buttons, lb);
    return obj;
}

// The null desc selects the plain style.
struct GuiObject *GUI_CreateListBox(struct guiListbox *listbox, u16 x, u16 y, u16 width,
                                    u16 height, u8 item_count, s16 selected,
                                    guiListStrCallback string_cb,
                                    guiListSelectCallback select_cb,
                                    guiListSelectCallback longpress_cb, void *data)
{
    return GUI_CreateListBoxPlateText(listbox, x, y, width, height, item_count, selected,
                                      NULL, LISTBOX_KEY_RIGHTLEFT, string_cb, select_cb,
                                      longpress_cb, data);
}

void GUI_DrawListbox(struct GuiObject *obj, u8 redraw_all)
{
    struct guiListbox *lb = (struct guiListbox *)obj;
    const struct guiBox *b = &obj->box;
    GUI_SetHidden(&lb->scrollbar.header, lb->entries_per_page >= lb->item_count);
    if (redraw_all)
        GUI_DrawBackground(b->x, b->y, b->width, b->height);
    const u8 plain = lb->list_style == 1;
    // A list that cannot take the selection follows other objects' buttons: its highlight
    // is the only cursor on it, so it always shows the active look.
    const u8 is_selected = obj == objSELECTED || !(obj->flags & OBJ_SELECTABLE);
    LCD_SetFont(lb->desc.font);
    int line = lb->selected - lb->cur_pos;
    if (lb->selected >= 0 && line >= 0 && line < lb->entries_per_page) {
        const u16 top = (u16)(b->y + line_pitch(lb) * line);
        if (plain || is_selected)
            LCD_FillRect(b->x, top, b->width, lb->text_height, 1);
        else
            LCD_DrawRect(b->x, top, b->width, lb->text_height, 1);
    }
    LCD_SetXY(b->x + (plain ? 5 : 1), b->y);
    for (int i = 0; i < lb->entries_per_page; i++) {
        u8 on_highlight = i == line && (plain || is_selected);
        LCD_SetFontColor(on_highlight ? 0 : 1);
        const char *text = lb->string_cb ? lb->string_cb((u8)(lb->cur_pos + i), lb->cb_data)
                                         : NULL;
        LCD_PrintString(text ? text : "");
        LCD_PrintString("\n");
    }
}

// Calls select_cb even when the entry is already selected. The index is not checked and the window
// doesn't move, so the highlight shows only if the entry is in view.
void GUI_ListBoxSelect(struct guiListbox *listbox, u16 selected)
{
    listbox->selected = (s16)selected;
    moved(listbox);
}

u8 GUI_TouchListbox(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    struct guiListbox *lb = (struct guiListbox *)obj;
    const struct guiBox *b = &obj->box;
    if (!coords || press_type < 0)
        return 0;
    for (int i = 0; i < lb->entries_per_page; i++) {
        struct guiBox line = {b->x, (u16)(b->y + line_pitch(lb) * i), b->width,
                              lb->text_height};
        if (!gui_box_contains(&line, coords))
            continue;
        if (lb->cur_pos + i == lb->selected) {
            if (press_type > 0 && lb->longpress_cb)
                lb->longpress_cb(obj, (u16)lb->selected, lb->cb_data);
        } else {
            lb->selected = (s16)(lb->cur_pos + i);
            moved(lb);
        }
        return 1;
    }
    return 0;
}
