// The scrollbar: a thin frame at the right edge of a list with a thumb at its position.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "screen/lcd_draw.h"

// In pixels. The thumb's top edge moves over the frame height less this, so at the last item its
// bottom edge meets the frame's.
#define THUMB_HEIGHT 6
#define ARROW_HEIGHT 3  // touch zones at the ends
// SB_TOP and SB_BOTTOM stand for an arrow being held, the _DONE values for one let go. SB_REPEATED
// is a separate bit set on top of a held arrow.
enum { SB_REST = 10, SB_TOP = 1, SB_TOP_DONE = 2, SB_BOTTOM = 4, SB_BOTTOM_DONE = 8,
       SB_REPEATED = 0x80 };

struct GuiObject *GUI_CreateScrollbar(struct guiScrollbar *scrollbar, u16 x, u16 y,
                                      u16 height, u8 num_items, struct GuiObject *parent,
                                      guiScrollCallback press_cb, void *data)
{
    struct GuiObject *obj = &scrollbar->header;
    gui_create(obj, sizeof(*scrollbar), TYPE_SCROLLBAR, 0, x, y, SCROLLBAR_WIDTH, height);
    scrollbar->callback = press_cb;
    scrollbar->cb_data = data;
    scrollbar->parent = parent;
    scrollbar->num_items = num_items;
    scrollbar->cur_pos = 0;
    scrollbar->state = SB_REST;
    return obj;
}

void GUI_DrawScrollbar(struct GuiObject *obj)
{
    struct guiScrollbar *sb = (struct guiScrollbar *)obj;
    const struct guiBox *b = &obj->box;
    // With fewer than two items there is nothing to scroll, and num_items - 1 would be no usable
    // divisor below.
    if (sb->num_items < 2)
        return;
    GUI_DrawBackground(b->x, b->y, b->width, b->height);
    LCD_DrawRect(b->x, b->y, b->width, b->height, 0xFFFF);
    int travel = b->height > THUMB_HEIGHT ? b->height - THUMB_HEIGHT : 0;
    // Multiplying before dividing keeps the fraction: with height 100 and 5 items, travel is 94
    // and position 2 puts the thumb 2 * 94 / 4 = 47 pixels down.
    LCD_FillRect(b->x, b->y + sb->cur_pos * travel / (sb->num_items - 1), b->width,
                 THUMB_HEIGHT, 0xFFFF);
}

void GUI_SetScrollbar(struct guiScrollbar *scrollbar, u8 pos)
{
    if (scrollbar->num_items && pos >= scrollbar->num_items)
        pos = scrollbar->num_items - 1;  // the thumb never leaves the frame
    if (pos == scrollbar->cur_pos)
        return;
    scrollbar->cur_pos = pos;
    _GUI_Redraw(&scrollbar->header);
}

u8 GUI_TouchScrollbar(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    struct guiScrollbar *sb = (struct guiScrollbar *)obj;
    if (!sb->callback)
        return 0;  // a list's own scrollbar: moved by the list, not pressed
    if (press_type < 0) {
        u8 arrow = sb->state & ~SB_REPEATED;
        if (arrow == SB_TOP || arrow == SB_BOTTOM) {
            // A short press steps by one here, on release. A held arrow has already moved by twos,
            // so letting it go must not add another step.
            if (!(sb->state & SB_REPEATED)) {
                int pos = sb->callback(sb->parent, sb->cur_pos, arrow == SB_TOP ? -1 : 1,
                                       sb->cb_data);
                if (pos >= 0)
                    sb->cur_pos = (u8)pos;
            }
            // The _DONE state makes a second release without a new press step nothing.
            sb->state = arrow == SB_TOP ? SB_TOP_DONE : SB_BOTTOM_DONE;
        }
        _GUI_Redraw(obj);
        return 1;
    }
    const struct guiBox *b = &obj->box;
    struct guiBox top = {b->x, b->y, SCROLLBAR_WIDTH, ARROW_HEIGHT};
    struct guiBox bottom = {b->x, (u16)(b->y + b->height - ARROW_HEIGHT), SCROLLBAR_WIDTH,
                            ARROW_HEIGHT};
    u8 arrow;
    if (gui_box_contains(&top, coords))
        arrow = SB_TOP;
    else if (gui_box_contains(&bottom, coords))
        arrow = SB_BOTTOM;
    else
        return 0;
    if (press_type == 0) {
        sb->state = arrow;
        _GUI_Redraw(obj);
        return 1;
    }
    int pos = sb->callback(sb->parent, sb->cur_pos, arrow == SB_TOP ? -2 : 2, sb->cb_data);
    // Set before the early return, so the release knows of the hold even when the callback refused
    // to move or stayed at the same position.
    sb->state = arrow | SB_REPEATED;
    if (pos < 0 || pos == sb->cur_pos)
        return 0;
    sb->cur_pos = (u8)pos;
    _GUI_Redraw(obj);
    return 1;
}
