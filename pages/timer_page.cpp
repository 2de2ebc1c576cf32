// "Timers": type, run and reset sources and countdown start of the model's four timers.
#include "pages/timer_page.h"
#include "pages/pages.h"
#include "gui/gui.h"
#include "config/display.h"
#include "core/model.h"
#include "mixer/inputs.h"
#include "mixer/stdmixer.h"
#include "services/timer.h"
#include "pages/dialogs.h"
#include "pages/value_rows.h"
#include <stddef.h>
#include <stdio.h>

// Edits the model's timers, one per row of a scrollable whose row fills the view, so a single set
// of controls in gp serves whichever timer is shown. row_cb creates the controls for all types and
// update_countdown then hides those the current type does not use, which lets a type change take
// effect without rebuilding the row. The callbacks write straight into Model.timer and reset the
// timer whenever a setting changes. PAGE_TimerEvent keeps the count of a permanent timer current,
// using tp->shown_val as the last second drawn.
static struct timer_obj *const gp = &gui_objs.u.timer;
static struct timer_page *const tp = &pagemem.timer_page;


#define DEFAULT_STYLE (&Display.styles[STYLE_DEFAULT])

// Indexed by the timer type, so the order must follow enum TimerType.
static const char *const type_names[TIMER_LAST] = {"stopwatch", "stop-prop", "countdown",
                                                    "cntdn-prop", "permanent"};

static int is_countdown(const struct Timer *t)
{
    return t->type == TIMER_COUNTDOWN || t->type == TIMER_COUNTDOWN_PROP;
}
static int is_prop(const struct Timer *t)
{
    return t->type == TIMER_STOPWATCH_PROP || t->type == TIMER_COUNTDOWN_PROP;
}

// Hiding alone is not enough for the control: it must also stop being selectable, or the cursor
// could land on something unseen.
static void set_visible(struct GuiObject *caption, struct GuiObject *control, int shown)
{
    GUI_SetHidden(caption, !shown);
    GUI_SetHidden(control, !shown);
    GUI_SetSelectable(control, shown);
}

// Shows the controls of timer i's type; gives the number of selectable ones.
static int update_countdown(int i)
{
    const struct Timer *t = &Model.timer[i];
    int standard = Model.mixer_mode == MIXER_STANDARD;
    // Start belongs to countdowns. A reset source and the Reset button exclude each other, which
    // is why row_cb can put both on one line; Standard mode offers no reset source.
    int start = is_countdown(t), resetsrc = t->type != TIMER_PERMANENT && !standard,
        reset = t->type == TIMER_PERMANENT;
    set_visible((struct GuiObject *)&gp->start_label, (struct GuiObject *)&gp->start, start);
    set_visible((struct GuiObject *)&gp->resetsrc_label, (struct GuiObject *)&gp->resetsrc, resetsrc);
    set_visible((struct GuiObject *)&gp->reset_label, (struct GuiObject *)&gp->reset, reset);
    // Type and source are always selectable, hence the 2. A countdown outside Standard mode gives
    // 2 + 1 + 1 + 0 = 4, a permanent timer 2 + 0 + 0 + 1 = 3.
    return 2 + start + resetsrc + reset;
}

static const char *type_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    struct Timer *t = &Model.timer[i];
    u8 changed = 0;
    t->type = (enum TimerType)GUI_TextSelectHelper(t->type, 0, TIMER_LAST - 1, (s8)dir, 1, 1,
                                                  &changed);
    if (changed) {
        TIMER_Reset((u8)i);
        update_countdown(i);
        // The caption depends on the type, "Control" for the proportional ones and "Switch"
        // otherwise, so it has to be redrawn too.
        _GUI_Redraw((struct GuiObject *)&gp->switch_label);
    }
    return type_names[t->type < TIMER_LAST ? t->type : 0];
}

static void type_press_cb(struct GuiObject *obj, void *data)
{
    int i = (int)(intptr_t)data;
    struct Timer *t = &Model.timer[i];
    // A press steps forward and wraps from the last type to the first. The type really changes
    // each time, so the reset needs no test.
    t->type = (enum TimerType)((t->type + 1) % TIMER_LAST);
    TIMER_Reset((u8)i);
    update_countdown(i);
    _GUI_Redraw(obj);
    _GUI_Redraw((struct GuiObject *)&gp->switch_label);
}

// Steps a source over 0..max keeping its inversion bit; press is offered only while a
// source is set.
static u8 step_source(struct guiTextSelect *ts, u8 *src, int max, int step, int dir)
{
    u8 changed = 0;
    // Only the number is stepped, without the inversion bit, so that 0..max holds for inverted
    // sources as well.
    u8 num = (u8)GUI_TextSelectHelper(SRC_NUM(*src), 0, max, (s8)dir, step, step, &changed);
    if (changed)  // "None" is never inverted: the file could not say so
        *src = num ? (u8)(SRC_IS_INV(*src) | num) : 0;
    GUI_TextSelectEnablePress(ts, num != 0);
    return changed;
}

static const char *src_cb(struct GuiObject *obj, int dir, void *data)
{
    int i = (int)(intptr_t)data;
    struct Timer *t = &Model.timer[i];
    int max = NUM_SOURCES, step = 1;
    // With step equal to max the selector can only jump between 0 and the throttle. Channels are
    // numbered after the inputs and 0 is none: a throttle index of 2 gives NUM_INPUTS + 3.
    if (Model.mixer_mode == MIXER_STANDARD)  // none or the throttle channel
        max = step = mapped_std_channels.throttle + NUM_INPUTS + 1;
    if (step_source((struct guiTextSelect *)obj, &t->src, max, step, dir))
        TIMER_Reset((u8)i);
    return INPUT_SourceName(tp->str, t->src);
}

static const char *resetsrc_cb(struct GuiObject *obj, int dir, void *data)
{
    int i = (int)(intptr_t)data;
    struct Timer *t = &Model.timer[i];
    // The full range is right in either mode, as Standard mode hides this selector.
    if (step_source((struct guiTextSelect *)obj, &t->resetsrc, NUM_SOURCES, 1, dir))
        TIMER_Reset((u8)i);
    return INPUT_SourceName(tp->str, t->resetsrc);
}

// Flips the inversion bit and leaves the source number alone. With no source it does nothing,
// which keeps "None" from ever being stored inverted.
static void toggle_inverted(u8 *src, struct GuiObject *obj, int i)
{
    if (SRC_NUM(*src) == 0)
        return;
    *src ^= SRC_INVERT;
    TIMER_Reset((u8)i);
    _GUI_Redraw(obj);
}
static void src_press_cb(struct GuiObject *obj, void *data)
{
    int i = (int)(intptr_t)data;
    toggle_inverted(&Model.timer[i].src, obj, i);
}
static void resetsrc_press_cb(struct GuiObject *obj, void *data)
{
    int i = (int)(intptr_t)data;
    toggle_inverted(&Model.timer[i].resetsrc, obj, i);
}

// A countdown starts from up to 99:00.
static const struct ValueRow start_row = {(u16)offsetof(struct Timer, timer), VW_U16, 0, 0, 5940,
                                          5, 30, VF_TIME};

static const char *start_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    if (VALROW_Step(&start_row, &Model.timer[i], dir))
        TIMER_Reset((u8)i);
    return VALROW_Text(&start_row, &Model.timer[i], tp->str, sizeof(tp->str));
}

static const char *switch_caption_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    return is_prop(&Model.timer[(intptr_t)data]) ? "Control" : "Switch";
}

static const char *timer_caption_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    // Source names and start times are written to tp->str as well, so the text is good only until
    // the next such callback.
    return TIMER_Name(tp->str, (u8)(intptr_t)data);
}

static const char *reset_text_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    // val counts milliseconds; dividing it by 1000 elsewhere gives the seconds compared for
    // redrawing.
    return TIMER_SetString(tp->str, (s32)Model.timer[(intptr_t)data].val);
}

// Nothing is reset here: the press only opens the dialog for this timer.
static void reset_press_cb(struct GuiObject *obj, const void *data)
{
    PAGE_ShowResetPermTimerDialog(obj, (int)(intptr_t)data);
}

// relrow is not needed because there is one set of controls; absrow is the timer's index and
// travels to each callback as its data.
static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)relrow;
    (void)data;
    void *idx = (void *)(intptr_t)absrow;
    int standard = Model.mixer_mode == MIXER_STANDARD;
    const struct LabelDesc *caption = PAGE_CaptionStyle();
    GUI_CreateLabelBox(&gp->timer_label, 0, y, 55, 12, caption, timer_caption_cb, NULL, idx);
    GUI_CreateTextSelectPlate(&gp->type, 55, y, 65, 12, DEFAULT_STYLE, type_press_cb, type_cb, idx);
    y += 13;
    // 55 wide, not sized to the text: "Switch" must cover a longer "Control".
    GUI_CreateLabelBox(&gp->switch_label, 0, y, 55, 12, caption, switch_caption_cb, NULL, idx);
    GUI_CreateTextSelectPlate(&gp->src, 55, y, 65, 12, DEFAULT_STYLE, src_press_cb, src_cb, idx);
    y += 13;
    GUI_CreateLabelBox(&gp->resetsrc_label, 0, y, 55, 12, caption, NULL, NULL, "Reset sw");
    GUI_CreateTextSelectPlate(&gp->resetsrc, 55, y, 65, 12, DEFAULT_STYLE, resetsrc_press_cb,
                              resetsrc_cb, idx);
    GUI_CreateLabelBox(&gp->reset_label, 0, y, 55, 12, caption, NULL, NULL, "Reset");
    GUI_CreateButtonPlateText(&gp->reset, 55, y, 55, 12, DEFAULT_STYLE, reset_text_cb, 0,
                              reset_press_cb, idx);
    // Start takes the fourth line, at 39, or moves up to the third, at 26, in Standard mode. It
    // can share that line with Reset, since no type shows both.
    if (!standard)
        y += 13;
    GUI_CreateLabelBox(&gp->start_label, 0, y, 50, 12, caption, NULL, NULL, "Start");
    GUI_CreateTextSelectPlate(&gp->start, 55, y, 65, 12, DEFAULT_STYLE, NULL, start_cb, idx);
    // Remembers the second about to be drawn, so the event handler waits for the next one.
    tp->shown_val = Model.timer[absrow].val / 1000;
    // Must come after all controls exist, as it hides and shows them.
    return update_countdown(absrow);
}

static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    (void)relrow;
    (void)data;
    // Listed from top to bottom as on screen, which makes it the order the cursor moves in.
    struct GuiObject *objs[] = {(struct GuiObject *)&gp->type, (struct GuiObject *)&gp->src,
                           (struct GuiObject *)&gp->resetsrc, (struct GuiObject *)&gp->reset,
                           (struct GuiObject *)&gp->start};
    const int n = (int)(sizeof(objs) / sizeof(objs[0]));
    // Counts from the end: -1 becomes 4, the start time.
    if (col < 0)
        col += n;
    // Hidden controls are skipped by the caller, which tries the next column.
    return col >= 0 && col < n ? objs[col] : NULL;
}

void PAGE_TimerInit(int page)
{
    (void)page;
    // Rows of 52 pixels in a 51-pixel view show one timer at a time, so the current row is the
    // timer on screen.
    GUI_CreateScrollable(&gp->scrollable, 0, 13, 128, 51, 52, NUM_TIMERS, row_cb, getobj_cb,
                         NULL, NULL);
}

void PAGE_TimerEvent(void)
{
    // The permanent timer's count moves while it runs: redraw it once per second.
    int row = GUI_ScrollableCurrentRow(&gp->scrollable);
    // The bound is tested first because row indexes Model.timer. For other types the Reset button
    // is hidden and needs no redraw.
    if (row >= NUM_TIMERS || Model.timer[row].type != TIMER_PERMANENT)
        return;
    u32 val = Model.timer[row].val / 1000;
    // Testing for a difference, not for a larger value, also catches a count that went back. From
    // 12999 to 13000 the second goes from 12 to 13 and the button is redrawn.
    if (val != tp->shown_val) {
        tp->shown_val = val;
        _GUI_Redraw((struct GuiObject *)&gp->reset);
    }
}

