// Rectangles: a filled or framed box, with an optional drawing callback on top.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "screen/lcd_draw.h"

struct GuiObject *GUI_CreateRectCB(struct guiRect *rect, u16 x, u16 y, u16 width,
                                   u16 height, const struct LabelDesc *desc,
                                   guiRectCallback CallBack, const void *cb_data)
{
    struct GuiObject *obj = &rect->header;
    gui_create(obj, sizeof(*rect), TYPE_RECT, 0, x, y, width, height);
    rect->desc = *desc;
    rect->CallBack = CallBack;
    rect->cb_data = cb_data;
    return obj;
}

struct GuiObject *GUI_CreateRect(struct guiRect *rect, u16 x, u16 y, u16 width, u16 height,
                                 const struct LabelDesc *desc)
{
    return GUI_CreateRectCB(rect, x, y, width, height, desc, NULL, NULL);
}

void GUI_DrawRect(struct GuiObject *obj)
{
    struct guiRect *rect = (struct guiRect *)obj;
    const struct guiBox *b = &obj->box;
    const struct LabelDesc *d = &rect->desc;
    if (d->style == LABEL_OUTLINE)
        GUI_DrawBackground(b->x, b->y, b->width, b->height);
    else
        LCD_FillRect(b->x, b->y, b->width, b->height, d->fill_color);
    // A frame in the fill's colour would not show, so it is skipped; LABEL_OUTLINE has no fill and
    // gets its frame in any case.
    if (d->style == LABEL_OUTLINE || d->fill_color != d->outline_color)
        LCD_DrawRect(b->x, b->y, b->width, b->height, d->outline_color);
    // Last, or the fill would cover what it draws.
    if (rect->CallBack)
        rect->CallBack(obj, rect->cb_data);
}
