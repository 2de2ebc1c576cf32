// The text selector: a value shown as text between two arrows. Left and Right step it
// (on release, or by big steps while held), Enter runs the press action.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "core/console.h"
#include "core/model.h"
#include "screen/lcd_draw.h"
#include <string.h>

// GUI_PressTextSelect aims its key presses inside these zones, so a narrower zone needs its
// offsets changed too.
#define ARROW_ZONE 4  // pixels at each side that step the value

struct GuiObject *GUI_CreateTextSelectPlate(struct guiTextSelect *select, u16 x, u16 y,
                                            u16 width, u16 height,
                                            const struct LabelDesc *desc,
                                            guiSelectCallback select_cb,
                                            guiValueCallback value_cb, void *data)
{
    struct GuiObject *obj = &select->header;
    // Cleared like every other record: stale flags in storage could hide the selector.
    gui_create(obj, sizeof(*select), TYPE_TEXTSELECT, OBJ_SELECTABLE, x, y, width, height);
    select->desc = *desc;
    select->ValueCB = value_cb;
    select->SelectCB = select_cb;
    select->cb_data = data;
    select->state |= TS_ENABLED;
    // Must follow the copy of desc, because it overwrites desc.style according to whether there is
    // a press callback. The zero-size case below then replaces that style again.
    GUI_TextSelectEnablePress(select, select_cb != NULL);
    if ((width == 0 || height == 0) && select->desc.style != LABEL_UNDERLINE)
        select->desc.style = LABEL_NONE;
    return obj;
}

void GUI_DrawTextSelect(struct GuiObject *obj)
{
    struct guiTextSelect *select = (struct guiTextSelect *)obj;
    const struct guiBox *b = &obj->box;
    // Direction 0 asks the callback for the text without a step; the presses pass -2, -1, 1 or 2.
    const char *text = select->ValueCB ? select->ValueCB(obj, 0, select->cb_data) : "";
    GUI_DrawBackground(b->x, b->y, b->width, b->height);
    if (select->state & TS_ENABLED) {
        int m = b->y + b->height / 2;
        int x = b->x, r = b->x + b->width;
        // The arrow heads reach two pixels above the middle and are three wide; a smaller box gets
        // none. With x 10 and width 60 the tips are at 10 and 69.
        if (m >= 2 && b->width >= 3) {
            LCD_DrawLine(x, m, x + 2, m - 2, 0xFFFF);
            LCD_DrawLine(x, m, x + 2, m + 2, 0xFFFF);
            LCD_DrawLine(r - 3, m - 2, r - 1, m, 0xFFFF);
            LCD_DrawLine(r - 3, m + 2, r - 1, m, 0xFFFF);
        }
    } else {
        // Without arrows the style follows the press flag at each draw, so a style set elsewhere
        // does not last while the selector is disabled.
        select->desc.style = (select->state & TS_PRESS_ENABLED) ? LABEL_ROUNDBOX : LABEL_CENTER;
    }
    // Three pixels on each side are kept for the arrows. The test stops the unsigned width from
    // wrapping in a box narrower than 6.
    u16 w = b->width > 6 ? b->width - 6 : 0;
    GUI_DrawLabelHelper(b->x + 3, b->y, w, b->height, text, &select->desc,
                        obj == objSELECTED);
}

// Turns a key into a touch at a matching point, so keys and touches share one path. In a box at x
// 10 with width 60, Left touches 11, Enter 40 and Right 67, where the right zone starts at 66. The
// cast to s8 makes a release passed as 255 negative again.
u8 GUI_PressTextSelect(struct GuiObject *obj, u32 button, u8 press_type)
{
    const struct guiBox *b = &obj->box;
    struct guiPoint p;
    p.y = b->y + 1;
    if (button == BUT_RIGHT)
        p.x = b->x + b->width - 3;
    else if (button == BUT_LEFT)
        p.x = b->x + 1;
    else if (button == BUT_ENTER)
        p.x = b->x + b->width / 2;
    else
        return 0;
    return GUI_TouchTextSelect(obj, &p, (s8)press_type);
}

// An arrow press: the value steps on release, or at once by a big step while held.
static u8 press_arrow(struct guiTextSelect *select, s8 press_type, u8 which, int big_dir)
{
    struct GuiObject *obj = &select->header;
    if (press_type == 0) {
        // Only the first press is recorded; the mark then stays until release() clears it.
        if (!select->pressed) {
            select->pressed = which;
            _GUI_Redraw(obj);
        }
    } else if (select->ValueCB) {
        _GUI_Redraw(obj);
        select->ValueCB(obj, big_dir, select->cb_data);
        select->pressed |= TS_REPEATED;  // set, not added: it must survive many repeats
    }
    return 1;
}

static u8 release(struct guiTextSelect *select)
{
    struct GuiObject *obj = &select->header;
    u8 pressed = select->pressed;
    if (!pressed)
        return 0;
    // The value was already stepped while the arrow was held, so the release only clears the mark.
    // This must come before the comparisons below, which match the plain values without the repeat
    // bit.
    if (pressed & TS_REPEATED) {
        select->pressed = 0;
        _GUI_Redraw(obj);
        return 1;
    }
    if (pressed != TS_PRESS_LEFT && pressed != TS_PRESS_RIGHT && pressed != TS_PRESS_CENTER) {
        CONSOLE_Printf("Error: Should not get here\n");
        return 0;
    }
    // Cleared before the callbacks run, so they find the selector no longer pressed; the local
    // copy still tells which part it was.
    select->pressed = 0;
    _GUI_Redraw(obj);
    if (pressed == TS_PRESS_CENTER) {
        if (select->SelectCB)
            select->SelectCB(obj, select->cb_data);
    } else if (select->ValueCB) {
        select->ValueCB(obj, pressed == TS_PRESS_LEFT ? -1 : 1, select->cb_data);
    }
    return 1;
}

u8 GUI_TouchTextSelect(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    struct guiTextSelect *select = (struct guiTextSelect *)obj;
    if (press_type < 0)
        return release(select);
    const struct guiBox *b = &obj->box;
    // The arrow zones count only while TS_ENABLED is set. Otherwise a press anywhere goes on to
    // the press action below.
    if (select->state & TS_ENABLED) {
        struct guiBox left = {b->x, b->y, ARROW_ZONE, b->height};
        struct guiBox right = {(u16)(b->x + b->width - ARROW_ZONE), b->y, ARROW_ZONE,
                               b->height};
        if (gui_box_contains(&left, coords))
            return press_arrow(select, press_type, TS_PRESS_LEFT, -2);
        if (gui_box_contains(&right, coords))
            return press_arrow(select, press_type, TS_PRESS_RIGHT, 2);
    }
    // Only a first press starts the press action, which release() then runs. Holding it is not
    // handled and returns 0.
    if (press_type == 0 && !select->pressed && select->SelectCB &&
        (select->state & TS_PRESS_ENABLED)) {
        _GUI_Redraw(obj);
        select->pressed = TS_PRESS_CENTER;
        return 1;
    }
    return 0;
}

void GUI_TextSelectEnable(struct guiTextSelect *select, u8 enable)
{
    u8 state = enable ? (select->state | TS_ENABLED) : (select->state & ~TS_ENABLED);
    // Without a change nothing is redrawn, so this can be called repeatedly at no cost to the
    // screen.
    if (state == select->state)
        return;
    select->state = state;
    _GUI_Redraw(&select->header);
}

u8 GUI_IsTextSelectEnabled(struct GuiObject *obj)
{
    return (((struct guiTextSelect *)obj)->state & TS_ENABLED) ? 1 : 0;
}

// Keeps the flag and the label style in step. It asks for no redraw itself, so the new look
// appears at the next draw.
void GUI_TextSelectEnablePress(struct guiTextSelect *select, u8 enable)
{
    if (enable)
        select->state |= TS_PRESS_ENABLED;
    else
        select->state &= ~TS_PRESS_ENABLED;
    select->desc.style = enable ? LABEL_ROUNDBOX : LABEL_CENTER;
}

// Computes the next value for a ValueCB: dir 1 or -1 moves by shortstep, 2 or -2 by longstep, 0
// not at all. From 95 with max 100 and longstep 10, dir 2 gives 105, cut to 100, and *changed
// becomes 1. A value already out of range is pulled in even with dir 0 and counts as changed.
// changed may be NULL.
int GUI_TextSelectHelper(int value, int min, int max, s8 dir, int shortstep, int longstep,
                         u8 *changed)
{
    int v = value;
    if (dir > 0 && value < max)
        v += dir > 1 ? longstep : shortstep;
    else if (dir < 0 && value > min)
        v -= dir < -1 ? longstep : shortstep;
    if (v > max)
        v = max;
    else if (v < min)
        v = min;
    if (changed)
        *changed = v != value;
    return v;
}
