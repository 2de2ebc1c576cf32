// Buttons: a rounded text plate; the press callback runs on release.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "screen/font.h"
#include "screen/lcd_draw.h"

// Creates buttons and draws them as rounded plates with centred text. GUI_CreateButton sizes the
// plate from the table by kind; GUI_CreateButtonPlateText calls it with kind 0, then puts its own
// style and size in place. The label is fetched at each draw, so a callback's text can change
// while the button stands.
const struct ImageMap image_map[] = {
    {NULL, 37, 15, 0, 0},  // 0: text plate
};

// NULL for a kind beyond the table, which the width and height functions turn into 0.
const struct ImageMap *_button_image_map(u8 kind)
{
    return kind < ARRAY_SIZE(image_map) ? &image_map[kind] : NULL;
}

u16 GUI_ButtonWidth(u8 kind)
{
    const struct ImageMap *map = _button_image_map(kind);
    return map ? map->width : 0;
}

u16 GUI_ButtonHeight(u8 kind)
{
    const struct ImageMap *map = _button_image_map(kind);
    return map ? map->height : 0;
}

struct GuiObject *GUI_CreateButton(struct guiButton *button, u16 x, u16 y, u8 kind,
                                   guiStrCallback strCallback, u16 fontColor,
                                   guiButtonCallback CallBack, const void *cb_data)
{
    (void)fontColor;  // the plate's text colour follows the selection
    struct GuiObject *obj = &button->header;
    gui_create(obj, sizeof(*button), TYPE_BUTTON, OBJ_TRANSPARENT | OBJ_SELECTABLE, x, y,
               GUI_ButtonWidth(kind), GUI_ButtonHeight(kind));
    button->desc.font = Display.styles[STYLE_DEFAULT].font;
    button->strCallback = strCallback;
    button->CallBack = CallBack;
    // Serves two purposes: with a strCallback it is that callback's argument, without one it is
    // the label itself and must stay valid as long as the button is drawn.
    button->cb_data = cb_data;
    button->enable = 1;
    return obj;
}

struct GuiObject *GUI_CreateButtonPlateText(struct guiButton *button, u16 x, u16 y,
                                            u16 width, u16 height,
                                            const struct LabelDesc *desc,
                                            guiStrCallback strCallback, u16 fontColor,
                                            guiButtonCallback CallBack, const void *cb_data)
{
    struct GuiObject *obj =
        GUI_CreateButton(button, x, y, 0, strCallback, fontColor, CallBack, cb_data);
    // The style is copied, so the caller's record need not outlive the call.
    button->desc = *desc;
    if (!button->desc.font)
        button->desc.font = Display.styles[STYLE_DEFAULT].font;
    // Replaces the 37 by 15 of kind 0; a zero is kept and makes GUI_DrawButton fit that side to
    // the text.
    obj->box.width = width;
    obj->box.height = height;
    return obj;
}

void GUI_DrawButton(struct GuiObject *obj)
{
    struct guiButton *button = (struct guiButton *)obj;
    const struct guiBox *b = &obj->box;
    LCD_SetFont(button->desc.font);
    const char *text = button->strCallback ? button->strCallback(obj, button->cb_data)
                                           : (const char *)button->cb_data;
    if (!text)
        text = "";
    u16 tw, th;
    LCD_GetStringDimensions((const u8 *)text, &tw, &th);
    s16 w = b->width ? b->width : tw, h = b->height ? b->height : th;
    s16 r = gui_radius(3, w, h);
    u16 color;
    // Selection inverts the plate: filled with cleared text. Otherwise the area is cleared and
    // only an enabled button gets an outline.
    if (obj == objSELECTED) {
        LCD_FillRoundRect(b->x, b->y, w, h, r, 1);
        color = 0;
    } else {
        LCD_FillRoundRect(b->x, b->y, w, h, r, 0);
        if (button->enable)
            LCD_DrawRoundRect(b->x, b->y, w, h, r, 1);
        color = 0xFFFF;
    }
    // A 37 wide plate with 11 wide text starts it at x + 26 / 2 + 1 = x + 14. Text that does not
    // fit, or a zero width, starts at x + 1.
    int x = b->width > tw ? b->x + (b->width - tw) / 2 + 1 : b->x + 1;
    int y = b->height > th ? b->y + (b->height - th) / 2 + 1 : b->y;
    LCD_SetFontColor(color);
    LCD_PrintStringXY(x, y, text);
}

void GUI_ButtonEnable(struct GuiObject *obj, u8 enable)
{
    struct guiButton *button = (struct guiButton *)obj;
    // An unchanged state returns early, so callers may set it repeatedly without causing redraws.
    if (button->enable == enable)
        return;
    button->enable = enable;
    _GUI_Redraw(obj);
}

u8 GUI_IsButtonEnabled(struct GuiObject *obj) { return ((struct guiButton *)obj)->enable; }
