// Labels: text in one of the box styles, optionally pressable.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "screen/font.h"
#include "screen/lcd_draw.h"
#include <string.h>

// Draws text in a box whose style decides the background, the frame and the place of the text.
// GUI_DrawLabel gets the text through label_text and hands it to GUI_DrawLabelHelper, which needs
// only coordinates and a descriptor, not a label object. Selection shows as a filled box with
// inverted text, except for LABEL_FILL. blink_fontcolor is shared by the blinking labels and flips
// whenever one is drawn, until GUI_ResetWidgets puts it back.
u16 blink_fontcolor = 0xFFFF;
struct LabelDesc labelDesc;

// At most half the shorter side, so that corners don't overlap: radius 3 in a 20 by 4 box becomes
// 2.
s16 gui_radius(s16 r, s16 w, s16 h)
{
    s16 m = (w < h ? w : h) / 2;
    return r < m ? r : m;
}

struct GuiObject *GUI_CreateLabelBox(struct guiLabel *label, u16 x, u16 y, u16 width,
                                     u16 height, const struct LabelDesc *desc,
                                     guiStrCallback strCallback,
                                     guiPressCallback pressCallback, const void *data)
{
    struct GuiObject *obj = &label->header;
    gui_create(obj, sizeof(*label), TYPE_LABEL, pressCallback ? OBJ_SELECTABLE : 0, x, y, width,
               height);
    label->desc = *desc;
    if ((width == 0 || height == 0) && label->desc.style != LABEL_UNDERLINE)
        label->desc.style = LABEL_NONE;
    label->strCallback = strCallback;
    label->pressCallback = pressCallback;
    label->cb_data = data;
    if (!label->desc.font)
        label->desc.font = Display.styles[STYLE_DEFAULT].font;
    return obj;
}

static const char *label_text(const struct guiLabel *label)
{
    const char *s = label->strCallback
                        ? label->strCallback((struct GuiObject *)label, label->cb_data)
                        : (const char *)label->cb_data;
    return s ? s : "";
}

void GUI_DrawLabel(struct GuiObject *obj)
{
    struct guiLabel *label = (struct guiLabel *)obj;
    // Set before label_text, so a strCallback that measures its text does so in this font.
    LCD_SetFont(label->desc.font);
    const char *text = label_text(label);
    GUI_DrawLabelHelper(obj->box.x, obj->box.y, obj->box.width, obj->box.height, text,
                        &label->desc, obj == objSELECTED);
}

static void line(int x0, int y0, int x1, int y1)
{
    LCD_DrawLine((u16)x0, (u16)y0, (u16)x1, (u16)y1, 1);
}

// Three lines through four points relative to (x, y).
static void bracket(int x, int y, const int (*pt)[2])
{
    for (int i = 0; i < 3; i++)
        line(x + pt[i][0], y + pt[i][1], x + pt[i + 1][0], y + pt[i + 1][1]);
}

// The brackets go above and below when the box is more than twice as tall as wide, else left and
// right. In a 40 by 12 box the left one runs (2,0), (0,2), (0,9), (2,11).
static void draw_brackets(int x, int y, int w, int h)
{
    if (w < 4 || h < 4)
        return;  // no room for a chamfer
    if (h > 2 * w) {
        const int top[4][2] = {{0, 2}, {2, 0}, {w - 3, 0}, {w - 1, 2}};
        const int bottom[4][2] = {{0, h - 3}, {2, h - 1}, {w - 3, h - 1}, {w - 1, h - 3}};
        bracket(x, y, top);
        bracket(x, y, bottom);
    } else {
        const int left[4][2] = {{2, 0}, {0, 2}, {0, h - 3}, {2, h - 1}};
        const int right[4][2] = {{w - 3, 0}, {w - 1, 2}, {w - 1, h - 3}, {w - 3, h - 1}};
        bracket(x, y, left);
        bracket(x, y, right);
    }
}

static int max_of(int a, int b) { return a > b ? a : b; }

void GUI_DrawLabelHelper(u16 x, u16 y, u16 w, u16 h, const char *str,
                         const struct LabelDesc *desc, u8 is_selected)
{
    if (!str)
        str = "";
    LCD_SetFont(desc->font);
    u16 tw, th;
    LCD_GetStringDimensions((const u8 *)str, &tw, &th);
    const enum LabelStyle style = desc->style;
    // Centred where the text fits, else from the box's edge; some styles below override this.
    int txt_x = w > tw ? x + (w - tw) / 2 : x;
    int txt_y = h > th ? y + (h - th) / 2 : y;
    const u8 inverted = style == LABEL_INVERTED || (style != LABEL_FILL && is_selected);

    if (style == LABEL_SQUAREBOX || style == LABEL_ROUNDBOX || style == LABEL_BRACKET) {
        // A zero size takes the text's own.
        u16 bw = w ? w : tw, bh = h ? h : th;
        GUI_DrawBackground(x, y, bw, bh);
        if (is_selected) {
            if (style == LABEL_SQUAREBOX || bw <= 4)
                LCD_FillRect(x, y, bw, bh, 1);
            else
                LCD_FillRoundRect(x, y, bw, bh, gui_radius(3, bw, bh), 1);
        } else if (style == LABEL_SQUAREBOX) {
            if (desc->fill_color == 0)
                LCD_DrawRect(x, y, bw, bh, 1);
            else
                LCD_FillRect(x, y, bw, bh, desc->fill_color);
        } else if (style == LABEL_BRACKET) {
            draw_brackets(x, y, bw, bh);
        } else {
            LCD_DrawRoundRect(x, y, bw, bh, gui_radius(3, bw, bh), 1);
        }
    } else if (inverted) {
        int bw = max_of(w, tw);
        // An empty text doesn't stretch the bar beyond the given height.
        int bh = str[0] ? max_of(h, th) : h;
        LCD_FillRect(x, y, bw, bh, 0xFFFF);
        if (style == LABEL_LEFT)
            txt_x = x;
    } else if (style == LABEL_NONE) {
        GUI_DrawBackground(x, y, max_of(w, tw), max_of(h, th));
        txt_x = x;
        txt_y = y;
    } else if (style == LABEL_UNDERLINE) {
        int bw = max_of(w, tw), bh = max_of(h, th);
        GUI_DrawBackground(x, y, bw, bh);
        // The line lies just below the box, so the label covers bh + 1 rows.
        LCD_DrawFastHLine(x, y + bh, bw, 1);
        txt_x = x;
        txt_y = bh > th ? y + (bh - th) / 2 : y;
    } else {
        u8 drawn = 0;
        if (style == LABEL_FILL) {
            LCD_FillRect(x, y, w, h, desc->fill_color);
            drawn = 1;
        } else {
            GUI_DrawBackground(x, y, w, h);
        }
        if (style == LABEL_OUTLINE || desc->fill_color != desc->outline_color) {
            LCD_DrawRect(x, y, w, h, desc->outline_color);
            drawn = 1;
        }
        // In a box no taller than the text, one row down keeps the text off the top row of the
        // frame or fill.
        if (h <= th)
            txt_y = y + (drawn ? 1 : 0);
        if (style == LABEL_LEFT || style == LABEL_LEFT_ROW)
            txt_x = x;
    }

    u16 color = desc->font_color;
    // Tested before inverted, so a selected label goes on blinking. After a reset the first draw
    // gives 0, the next 0xFFFF.
    if (style == LABEL_BLINK) {
        blink_fontcolor = ~blink_fontcolor;
        color = blink_fontcolor;
    } else if (inverted) {
        color = ~desc->font_color;
    }
    LCD_SetFontColor(color);
    LCD_PrintStringXY(txt_x, txt_y, str);
}

// Passes on each press_type, release and hold included, so the callback must tell them apart.
u8 GUI_TouchLabel(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    (void)coords;
    struct guiLabel *label = (struct guiLabel *)obj;
    if (label->pressCallback)
        label->pressCallback(obj, press_type, label->cb_data);
    return 1;
}

// An unchanged descriptor causes no redraw. A field added to LabelDesc must join this comparison,
// or a change to it alone is dropped.
void GUI_SetLabelDesc(struct guiLabel *label, const struct LabelDesc *desc)
{
    const struct LabelDesc *d = &label->desc;
    if (d->font == desc->font && d->font_color == desc->font_color &&
        d->fill_color == desc->fill_color && d->outline_color == desc->outline_color &&
        d->style == desc->style)
        return;
    label->desc = *desc;
    _GUI_Redraw(&label->header);
}

void GUI_ResetWidgets(void)
{
    blink_fontcolor = 0xFFFF;
    memset(&labelDesc, 0, sizeof(labelDesc));
}
