// The limits editor of one output channel: every change acts on the model at once (the
// channel list's event stores it), Revert brings back the values it opened with.
#include "config/display.h"
#include "core/hardware.h"
#include "mixer/inputs.h"
#include "mixer/mixer_config.h"
#include "pages/mixer_page.h"
#include "pages/pages.h"
#include "pages/value_rows.h"
#include "services/buttons.h"
#include <stddef.h>
#include <stdio.h>
#include <string.h>

// Edits the limits of one output channel as a scrollable list of captions and values. It works on
// mixmem->limit, which must be filled together with mixmem->channel before MIXPAGE_EditLimits is
// called, and changed_limit passes that copy to the mixer after a change. limit_value_cb both
// steps and formats a value: plain rows use the shared VALROW helpers, while Safety and Scale-
// have functions of their own because they involve a second field. Rows that depend on one another
// are refreshed through visible_row.
#define DEFAULT_FONT (Display.styles[STYLE_DEFAULT])
#define TINY_FONT (Display.styles[STYLE_TINY])
#define objs (&gui_objs.u.mixpage.u.limits)
#define mixmem (&pagemem.mixer_page)

// The order is that of the list on screen and must match rows[], which is indexed with these
// values.
enum { L_REVERSE, L_FAILSAFE, L_SAFETY, L_SAFEVAL, L_MIN, L_MAX, L_SCALE_POS, L_SCALE_NEG, L_SUBTRIM,
       L_SPEED, L_ROWS };

static struct Limit origin_limit;  // the values at opening, for Revert

static const char *const reverse_names[] = {"Normal", "Reversed"};
// Treats the CH_REVERSE bit of flags as a value with two names, so Reverse is stepped and shown by
// the same helpers as the numeric rows.
static const struct ValueRow reverse_row = {(u16)offsetof(struct Limit, flags), VW_U8, 0, 0, 1,
                                            1, 1, VF_NAMES, 0, 1, CH_REVERSE, reverse_names};

// Caption and, for a value row, its row (NULL: handled below).
static const struct {
    const char *caption;
    const struct ValueRow *value;
} rows[L_ROWS] = {
    {"Reverse", &reverse_row},   {"Fail-safe", &LimitRows[LIMIT_FAILSAFE]}, {"Safety", NULL},
    {"Safe Val", &LimitRows[LIMIT_SAFEVAL]}, {"Min Limit", &LimitRows[LIMIT_MIN]},
    {"Max Limit", &LimitRows[LIMIT_MAX]},    {"Scale+", &LimitRows[LIMIT_SCALE]},
    {"Scale-", NULL}, {"Subtrim", &LimitRows[LIMIT_SUBTRIM]}, {"Speed", &LimitRows[LIMIT_SPEED]},
};

static struct GuiObject *visible_row(int row)
{
    // Gives NULL for a row that is scrolled out of view, so callers must test the result.
    return GUI_GetScrollableObj(&objs->scrollable, row, 0);
}

static void redraw_row(int row)
{
    struct GuiObject *obj = visible_row(row);
    if (obj)
        GUI_Redraw(obj);
}

// Stored at once too, so the title's reverse mark and the outputs follow without delay.
static void changed_limit(void)
{
    mixmem->are_limits_changed = 1;
    MIXER_SetLimit(mixmem->channel, &mixmem->limit);
}

static const char *safety_value(struct Limit *l, int dir)
{
    u8 changed;
    // Steps the bare source number; the inversion is taken off here and put back below. An
    // inverted source 5 thus becomes an inverted source 6, while reaching 0 clears the inversion
    // as well.
    u8 sw = (u8)GUI_TextSelectHelper(SRC_NUM(l->safetysw), 0, NUM_SOURCES, (s8)dir, 1, 1, &changed);
    if (changed) {
        l->safetysw = sw ? (u8)(sw | SRC_IS_INV(l->safetysw)) : 0;
        // Without a safety source the safe value has no use and returns to 0.
        if (!sw)
            l->safetyval = 0;
        // Switches the Safe Val row only if it is on screen; otherwise row_cb sets its state when
        // the row scrolls in.
        struct GuiObject *val = visible_row(L_SAFEVAL);
        if (val)
            GUI_TextSelectEnable((struct guiTextSelect *)val, sw != 0);
        redraw_row(L_SAFEVAL);
        changed_limit();
    }
    return INPUT_SourceName(mixmem->tmpstr, l->safetysw);
}

// Scale- shows Scale+ while it follows it; the same value as Scale+ follows it again.
static const char *scale_neg_value(struct Limit *l, int dir)
{
    const struct ValueRow *r = &LimitRows[LIMIT_SCALE];
    // A stored 0 means "same as Scale+". With Scale+ at 100 the row shows 100; choosing 90 stores
    // 90, and going back to 100 stores 0, after which it moves along with Scale+ again.
    int shown = l->servoscale_neg ? l->servoscale_neg : l->servoscale;
    u8 changed;
    int v = GUI_TextSelectHelper(shown, r->min, r->max, (s8)dir, r->step, r->big, &changed);
    if (changed) {
        l->servoscale_neg = v == l->servoscale ? 0 : (u8)v;
        changed_limit();
    }
    snprintf(mixmem->tmpstr, sizeof(mixmem->tmpstr), "%d", v);
    return mixmem->tmpstr;
}

static const char *limit_value_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    struct Limit *l = &mixmem->limit;
    int row = (int)(uintptr_t)data;
    switch (row) {
    case L_SAFETY: return safety_value(l, dir);
    case L_SCALE_NEG: return scale_neg_value(l, dir);
    case L_FAILSAFE:
        // Returns before the value is stepped, so the fail-safe value cannot change while it is
        // off. A press on the row switches it on.
        if (!(l->flags & CH_FAILSAFE_EN))
            return "Off";
        break;
    case L_SAFEVAL:
        if (!l->safetysw)
            return "0";
        break;
    }
    // Safety and Scale- have no ValueRow, so they must have returned above: r would be NULL for
    // them.
    const struct ValueRow *r = rows[row].value;
    if (VALROW_Step(r, l, dir)) {
        changed_limit();
        if (row == L_REVERSE)  // the name shows "!" when reversed
            GUI_Redraw(&objs->title);
        // Scale- has no value of its own in this case, so its text changes with Scale+.
        if (row == L_SCALE_POS && !l->servoscale_neg)
            redraw_row(L_SCALE_NEG);
    }
    return VALROW_Text(r, l, mixmem->tmpstr, sizeof(mixmem->tmpstr));
}

static void limit_press_cb(struct GuiObject *obj, void *data)
{
    struct Limit *l = &mixmem->limit;
    switch ((int)(uintptr_t)data) {
    case L_REVERSE:
        l->flags ^= CH_REVERSE;
        GUI_Redraw((struct GuiObject *)&objs->title);
        break;
    case L_FAILSAFE:
        l->flags ^= CH_FAILSAFE_EN;
        break;
    case L_SAFETY:
        // Without a source there is nothing to invert, and setting the bit alone would make the
        // field nonzero and look like a chosen source.
        if (!l->safetysw)
            return;
        l->safetysw ^= SRC_INVERT;
        break;
    default:
        return;
    }
    changed_limit();
    GUI_Redraw(obj);
}

static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    struct LabelDesc desc = DEFAULT_FONT;
    desc.style = LABEL_LEFT_ROW;
    GUI_CreateLabelBox(&objs->caption[relrow], 0, (u16)y, 60, 12, &desc, NULL, NULL, rows[absrow].caption);
    desc.style = LABEL_CENTER;
    // These rows need a case in limit_press_cb; the others get no press callback.
    int pressable = absrow == L_REVERSE || absrow == L_FAILSAFE || absrow == L_SAFETY;
    GUI_CreateTextSelectPlate(&objs->value[relrow], 60, (u16)y, 60, 12, &desc, pressable ? limit_press_cb : NULL,
                              limit_value_cb, (void *)(uintptr_t)absrow);
    // A row is built anew when it scrolls into view, so the disabled state has to be set here as
    // well as on a change.
    if (absrow == L_SAFEVAL && !mixmem->limit.safetysw)
        GUI_TextSelectEnable(&objs->value[relrow], 0);
    return 1;
}

static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return (struct GuiObject *)&objs->value[relrow];
}

static void revert_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    mixmem->limit = origin_limit;
    // Calls the mixer directly instead of changed_limit, which would set the changed flag that is
    // cleared next.
    MIXER_SetLimit(mixmem->channel, &mixmem->limit);
    mixmem->are_limits_changed = 0;
    GUI_RedrawAllObjects();
    // Redrawing refreshes the texts but does not decide whether a field is enabled, so that is set
    // again from the restored source.
    struct GuiObject *val = visible_row(L_SAFEVAL);
    if (val)
        GUI_TextSelectEnable((struct guiTextSelect *)val, mixmem->limit.safetysw != 0);
}

static u8 limits_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & CHAN_ButtonMask(BUT_EXIT)) {
        // Goes back to the channel list at its former scroll position. Nothing has to be stored
        // here, as the mixer already has every change.
        PAGE_MixerInit(mixmem->top_channel);
        return 1;
    }
    return 0;
}

void MIXPAGE_EditLimits(void)
{
    PAGE_NewScreen(limits_cb, 0, NULL);
    mixmem->are_limits_changed = 0;
    // Taken before any widget exists, so no step can alter the limits before Revert has its copy.
    origin_limit = mixmem->limit;
    struct LabelDesc desc = DEFAULT_FONT;
    desc.style = LABEL_UNDERLINE;
    GUI_CreateLabelBox(&objs->title, 0, 0, 78, 12, &desc, MIXPAGE_ChanNameProtoCB, NULL,
                       (void *)(uintptr_t)mixmem->channel);
    desc.style = LABEL_CENTER;
    GUI_CreateButtonPlateText(&objs->revert, 78, 0, 50, 12, &desc, NULL, 0, revert_cb, "Revert");
    GUI_CreateScrollable(&objs->scrollable, 0, 13, LCD_WIDTH, 51, 13, L_ROWS, row_cb, getobj_cb, NULL, NULL);
    GUI_SetSelected(GUI_GetScrollableObj(&objs->scrollable, 0, 0));
}
