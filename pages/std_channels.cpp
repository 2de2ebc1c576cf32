// Standard-mode channel pages: Reverse, Sub-trim, Fail-safe and Travel adjust (a row per
// output channel), Throttle hold, and Switch assignment (a copy stored on Enter).
#include "pages/pages.h"
#include "pages/value_rows.h"
#include "config/display.h"
#include "core/hardware.h"
#include "mixer/inputs.h"
#include "mixer/stdmixer.h"
#include "services/music.h"
#include <stdio.h>
#include <string.h>

// Builds the list pages that edit output limits and switch choices straight from selector
// callbacks. Reverse, Sub-trim and Fail-safe share one list: STANDARD_Init hands a StdPageDefs to
// chan_row_cb, which wires its press and value callbacks into the rows. Value callbacks both apply
// a step and return the text to show, so Model.limits changes at once, with no separate save step.
// Switch assignment instead works on switch_idx, which its init fills from mapped_std_channels and
// save_changes writes back. Callbacks that format text share stdmem->tmpstr, so a returned text
// holds only until the next one is written there.
#define ROW_H 13
#define LIST_Y 13
#define LIST_H 51
#define HOLD_DEFAULT -110   // % hold position when the hold is first switched on
#define SAFETY_LIMIT 200    // %
#define SWITCH_FIRST 5      // first position of the first switch (HOLD0)
#define SWITCH_LAST 12      // last switch position (FMODE1)

static struct std_page *const stdmem = &pagemem.std_page;

static u8 switch_idx[SWITCHFUNC_LAST];        // Switch assignment: the working copy

// The row or channel number travels as the pointer value itself, so nothing is allocated for it
// and the pointer must never be dereferenced.
static int channel_of(const void *data) { return (int)(intptr_t)data; }
static const struct LabelDesc *def_style(void) { return &Display.styles[STYLE_DEFAULT]; }

static const char *text(const char *fmt, int v)
{
    snprintf(stdmem->tmpstr, sizeof(stdmem->tmpstr), fmt, v);
    return stdmem->tmpstr;
}

// ---- Reverse, Sub-trim, Fail-safe --------------------------------------------------

static const char *reverse_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int ch = channel_of(data);
    // The list is sized by Model.num_channels, not by NUM_OUT_CHANNELS, so the bound is checked
    // before Model.limits is indexed. A row past the outputs shows None and ignores steps.
    if (ch >= NUM_OUT_CHANNELS)
        return "None";
    // The direction sets the state instead of toggling it: up reverses, down restores normal, and
    // repeating a step changes nothing. With dir 0 the flag is only read. The other bits, such as
    // CH_FAILSAFE_EN, are kept.
    u8 *flags = &Model.limits[ch].flags;
    if (dir > 0)
        *flags |= CH_REVERSE;
    else if (dir < 0)
        *flags &= (u8)~CH_REVERSE;
    return (*flags & CH_REVERSE) ? "Reversed" : "Normal";
}

static const char *subtrim_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int ch = channel_of(data);
    if (ch >= NUM_OUT_CHANNELS)
        return "None";
    const struct ValueRow *r = &LimitRows[LIMIT_SUBTRIM];
    // Range and step size come from the row description, so this page holds no limits of its own.
    VALROW_Step(r, &Model.limits[ch], dir);
    return VALROW_Text(r, &Model.limits[ch], stdmem->tmpstr, sizeof(stdmem->tmpstr));
}

static void toggle_failsafe_cb(struct GuiObject *obj, void *data)
{
    int ch = channel_of(data);
    if (ch >= NUM_OUT_CHANNELS)
        return;
    // XOR flips only the enable bit; the stored fail-safe value stays and shows again when the bit
    // is set once more. The redraw is needed because the text of set_failsafe_cb depends on this
    // bit.
    Model.limits[ch].flags ^= CH_FAILSAFE_EN;
    GUI_Redraw(obj);
}

static const char *set_failsafe_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int ch = channel_of(data);
    if (ch >= NUM_OUT_CHANNELS)
        return "None";
    struct Limit *l = &Model.limits[ch];
    // Returning before VALROW_Step keeps a disabled fail-safe value from being changed by steps
    // the user would not see.
    if (!(l->flags & CH_FAILSAFE_EN))
        return "Off";
    VALROW_Step(&LimitRows[LIMIT_FAILSAFE], l, dir);
    return VALROW_Text(&LimitRows[LIMIT_FAILSAFE], l, stdmem->tmpstr, sizeof(stdmem->tmpstr));
}

static const struct StdPageDefs reverse_defs = {reverse_cb, NULL};
static const struct StdPageDefs subtrim_defs = {subtrim_cb, NULL};
static const struct StdPageDefs failsafe_defs = {set_failsafe_cb, toggle_failsafe_cb};

static u8 chan_row_cb(int absrow, int relrow, int y, void *data)
{
    // The page's defs arrive through the scrollable's user data, so the same row builder serves
    // all three pages. A NULL press_cb is passed on as it is for pages without a press action.
    const struct StdPageDefs *defs = (const struct StdPageDefs *)data;
    struct stdchan_obj *gui = &gui_objs.u.stdchan;
    void *ch = (void *)(intptr_t)absrow;
    GUI_CreateLabelBox(&gui->name[relrow], 0, (u16)y, 0, 12, def_style(), STDMIX_channelname_cb,
                       NULL, ch);
    GUI_CreateTextSelectPlate(&gui->value[relrow], 58, (u16)y, 59, 12, def_style(), defs->press_cb,
                              defs->value_cb, ch);
    return 1;
}

static struct GuiObject *chan_getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &gui_objs.u.stdchan.value[relrow].header;
}

// The const is cast away only to pass defs as user data; chan_row_cb restores it. The rows use
// defs after this function returns, so it must outlive the page, as the static tables above do.
void STANDARD_Init(const struct StdPageDefs *defs)
{
    struct stdchan_obj *gui = &gui_objs.u.stdchan;
    GUI_CreateScrollable(&gui->scrollable, 0, LIST_Y, LCD_WIDTH, LIST_H, ROW_H, Model.num_channels,
                         chan_row_cb, chan_getobj_cb, NULL, (void *)defs);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&gui->scrollable, 0));
}

void PAGE_ReverseInit(int page)
{
    (void)page;
    STANDARD_Init(&reverse_defs);
}

void PAGE_SubtrimInit(int page)
{
    (void)page;
    STANDARD_Init(&subtrim_defs);
}

void PAGE_FailSafeInit(int page)
{
    (void)page;
    STANDARD_Init(&failsafe_defs);
}

// ---- Travel adjust -----------------------------------------------------------------

static u8 travel_limit(u8 scale) { return scale <= LIMIT_DEFAULT_MAX ? LIMIT_DEFAULT_MAX : scale; }

static const char *travelup_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    struct Limit *l = &Model.limits[channel_of(data)];
    const struct ValueRow *r = &LimitRows[LIMIT_STD_TRAVEL];
    u8 old = l->servoscale;
    if (VALROW_Step(r, l, dir)) {
        // The limit follows the travel only above LIMIT_DEFAULT_MAX; a smaller travel leaves the
        // limit at that default, so reducing the scale does not also clip the channel.
        l->max = travel_limit(l->servoscale);
        // A servoscale_neg of 0 means that down uses the up scale. Without this step, moving up
        // from 100 to 101 would also move down to -101; storing the old 100 keeps down at -100.
        if (l->servoscale_neg == 0)  // down followed up: it keeps the value it showed
            l->servoscale_neg = old;
    }
    return VALROW_Text(r, l, stdmem->tmpstr, sizeof(stdmem->tmpstr));
}

static const char *traveldown_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    struct Limit *l = &Model.limits[channel_of(data)];
    // Down is stored as a positive scale but shown negative, so the range is mirrored too: -max is
    // its lowest value and -min its highest. With servoscale_neg 0 and servoscale 100 it shows
    // -100.
    int shown = -(l->servoscale_neg ? l->servoscale_neg : l->servoscale);
    u8 changed;
    const struct ValueRow *r = &LimitRows[LIMIT_STD_TRAVEL];
    shown = GUI_TextSelectHelper(shown, -r->max, -r->min, (s8)dir, r->step, r->big, &changed);
    if (changed) {
        // Only a real change is stored, so merely drawing the row leaves a 0 in place and down
        // keeps following up. A step to -90 stores 90.
        l->servoscale_neg = (u8)-shown;
        l->min = travel_limit(l->servoscale_neg);
    }
    return text("%d", shown);
}

static u8 travel_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    struct stdtravel_obj *gui = &gui_objs.u.stdtravel;
    void *ch = (void *)(intptr_t)absrow;
    GUI_CreateLabelBox(&gui->name[relrow], 0, (u16)y, 0, 12, def_style(), STDMIX_channelname_cb,
                       NULL, ch);
    GUI_CreateTextSelectPlate(&gui->down[relrow], 50, (u16)y, 35, 12, def_style(), NULL,
                              traveldown_cb, ch);
    GUI_CreateTextSelectPlate(&gui->up[relrow], 88, (u16)y, 35, 12, def_style(), NULL,
                              travelup_cb, ch);
    // Two matches the two selectors in the row, which travel_getobj_cb addresses as columns 0 and
    // 1.
    return 2;
}

static struct GuiObject *travel_getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    struct stdtravel_obj *gui = &gui_objs.u.stdtravel;
    // Negative columns count from the end: -1 becomes 1, the up selector, and -2 becomes 0, the
    // down selector.
    int c = col < 0 ? col + 2 : col;
    if (c == 0)
        return &gui->down[relrow].header;
    if (c == 1)
        return &gui->up[relrow].header;
    return NULL;
}

void PAGE_TravelAdjInit(int page)
{
    (void)page;
    struct stdtravel_obj *gui = &gui_objs.u.stdtravel;
    GUI_CreateLabelBox(&gui->down_label, 52, 0, 35, 12, def_style(), NULL, NULL, "Down");
    GUI_CreateLabelBox(&gui->up_label, 90, 0, 35, 12, def_style(), NULL, NULL, "Up");
    GUI_CreateScrollable(&gui->scrollable, 0, LIST_Y, LCD_WIDTH, LIST_H, ROW_H, Model.num_channels,
                         travel_row_cb, travel_getobj_cb, NULL, NULL);
}

// ---- Throttle hold -----------------------------------------------------------------

static struct Limit *throttle_limit(void) { return &Model.limits[mapped_std_channels.throttle]; }

static const char *throhold_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit *l = throttle_limit();
    u8 changed;
    int on = GUI_TextSelectHelper(l->safetysw ? 1 : 0, 0, 1, (s8)dir, 1, 1, &changed);
    if (changed && on) {
        // With no hold switch assigned, hold is 0 and safetysw stays 0, so the selector goes on
        // showing Off.
        u8 hold = mapped_std_channels.switches[SWITCHFUNC_HOLD];
        // active while the hold switch is away from its first position
        l->safetysw = hold ? (u8)(INPUT_GetFirstSwitch(SRC_NUM(hold)) | SRC_INVERT) : 0;
        // A position set earlier survives switching the hold off and on again; only a value of 0
        // is replaced by the default.
        if (l->safetyval == 0)
            l->safetyval = HOLD_DEFAULT;
    } else if (changed) {
        l->safetysw = 0;
    }
    // The position selector is usable only while the hold is on, so its state is brought in line
    // each time this text is produced.
    GUI_TextSelectEnable(&gui_objs.u.stdhold.pos, l->safetysw ? 1 : 0);
    return l->safetysw ? "On" : "Off";
}

static const char *holdpostion_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)data;
    struct Limit *l = throttle_limit();
    // Both the widget state and the stored switch are tested before the helper runs, so no step
    // can alter safetyval while the hold is off.
    if (!GUI_IsTextSelectEnabled(obj) || !l->safetysw)
        return "Off";
    l->safetyval = (s16)GUI_TextSelectHelper(l->safetyval, -SAFETY_LIMIT, SAFETY_LIMIT, (s8)dir, 1, 5, NULL);
    return text("%d", l->safetyval);
}

void PAGE_ThroHoldInit(int page)
{
    (void)page;
    struct stdhold_obj *gui = &gui_objs.u.stdhold;
    GUI_CreateLabelBox(&gui->hold_label, 0, 13, 0, 12, def_style(), NULL, NULL, "Thr hold");
    GUI_CreateTextSelectPlate(&gui->hold, 75, 13, 40, 12, def_style(), NULL, throhold_cb, NULL);
    GUI_CreateLabelBox(&gui->pos_label, 0, 26, 0, 12, def_style(), NULL, NULL, "Hold position");
    GUI_CreateTextSelectPlate(&gui->pos, 75, 26, 40, 12, def_style(), NULL, holdpostion_cb, NULL);
    // Must come after pos is created, and sets the starting state from the model rather than from
    // a callback.
    GUI_TextSelectEnable(&gui->pos, throttle_limit()->safetysw ? 1 : 0);
    GUI_Select1stSelectableObj();
}

// ---- Switch assignment -------------------------------------------------------------

static const char *const switch_function_names[SWITCHFUNC_LAST] = {
    "Fly mode", "Thr hold", "Gyro sense", "D/R&Exp -AIL", "D/R&Exp -ELE", "D/R&Exp -RUD",
};

static const char *switch_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = channel_of(data);
    int n = GUI_TextSelectHelper(switch_idx[i], SWITCH_FIRST, SWITCH_LAST, (s8)dir, 1, 1, NULL);
    unsigned s = INPUT_GetAbbrevSource(switch_idx[i], (unsigned)n, dir);
    // For example, a result of 13 lies beyond position 12, so the row returns to the first
    // position of the switch that position 12 belongs to.
    if (s > SWITCH_LAST)  // past the last switch: it stays
        s = INPUT_GetFirstSwitch(SWITCH_LAST);
    switch_idx[i] = (u8)s;
    char name[INPUT_NAME_LEN];
    snprintf(stdmem->tmpstr, sizeof(stdmem->tmpstr), "%s", INPUT_SourceNameAbbrevSwitch(name, switch_idx[i]));
    return stdmem->tmpstr;
}

static u8 switch_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    struct stdswitch_obj *gui = &gui_objs.u.stdswitch;
    // The label is picked by absrow, which is also the index into switch_idx, so the name table
    // must keep the order of the SWITCHFUNC values.
    GUI_CreateLabelBox(&gui->name[relrow], 0, (u16)y, 0, 12, def_style(), NULL, NULL,
                       switch_function_names[absrow]);
    GUI_CreateTextSelectPlate(&gui->value[relrow], 77, (u16)y, 46, 12, def_style(), NULL, switch_cb,
                              (void *)(intptr_t)absrow);
    return 1;
}

static struct GuiObject *switch_getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &gui_objs.u.stdswitch.value[relrow].header;
}

static void save_changes(void)
{
    struct StdMixerChannels *c = &mapped_std_channels;
    // The size is that of switch_idx, so c->switches must hold at least SWITCHFUNC_LAST bytes.
    memcpy(c->switches, switch_idx, sizeof(switch_idx));
    struct Limit *l = throttle_limit();
    // The throttle hold keeps its own copy of the switch, so an active hold has to be moved to the
    // new one, or it would still react to the old. This reads c->switches and so must follow the
    // copy. A hold that is off stays off.
    if (l->safetysw)
        l->safetysw = c->switches[SWITCHFUNC_HOLD] ? (u8)(c->switches[SWITCHFUNC_HOLD] | SRC_INVERT) : 0;
    STDMIXER_SaveSwitches();
}

u8 PAGE_SwitchAssignAction(u32 buttons, u8 flags, void *data)
{
    // Only Enter commits the working copy. Other buttons go to PAGE_ExitToMenuCB, so leaving
    // without Enter drops the edits: the next init refills switch_idx.
    if ((flags & (BUTTON_PRESS | BUTTON_LONGPRESS)) && (buttons & CHAN_ButtonMask(BUT_ENTER))) {
        MUSIC_Play(MUSIC_SAVING);
        save_changes();
        return 1;
    }
    return PAGE_ExitToMenuCB(buttons, flags, data);
}

void PAGE_SwitchAssignInit(int page)
{
    (void)page;
    struct stdswitch_obj *gui = &gui_objs.u.stdswitch;
    STDMIXER_InitSwitches();
    // Each entry is reduced to the first position of its switch, as the rows choose a switch and
    // not a position. The copy must be filled before the rows are created, because their text is
    // read from it.
    for (int i = 0; i < SWITCHFUNC_LAST; i++)
        switch_idx[i] = (u8)INPUT_GetFirstSwitch(SRC_NUM(mapped_std_channels.switches[i]));
    GUI_CreateScrollable(&gui->scrollable, 0, LIST_Y, LCD_WIDTH, LIST_H, ROW_H, SWITCHFUNC_LAST,
                         switch_row_cb, switch_getobj_cb, NULL, NULL);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&gui->scrollable, 0));
}

void STDCHAN_Reset(void)
{
    memset(switch_idx, 0, sizeof(switch_idx));
}
