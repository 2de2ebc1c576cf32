// "Trims": the model's ten trims with their step, and the editor of a trim's input,
// buttons and switch.
#include "pages/trim_page.h"
#include "pages/pages.h"
#include "gui/gui.h"
#include "config/display.h"
#include "core/model.h"
#include "mixer/inputs.h"
#include "mixer/mixer.h"
#include "mixer/trims.h"
#include "services/buttons.h"
#include <stdio.h>

// Lists the trims and edits one of them on a second screen. The list changes steps directly in
// Model.trims; pressing an input button remembers the row and calls show_editor, which copies
// input, buttons and switch into tp. The editor's rows work on that copy until save_cb writes it
// back and registers the buttons again, while Exit drops it. The step has no copy, so a change
// made in the editor reaches the model at once and decides whether the "Trim -" and "Switch" rows
// are enabled.
static struct trim_obj *const gp = &gui_objs.u.trim;
static struct trimedit_obj *const egui = &gui_objs.u.trimedit;
static struct trim_page *const tp = &pagemem.trim_page;

#define DEFAULT_STYLE (&Display.styles[STYLE_DEFAULT])
#define STEP_ONOFF 191
#define STEP_TOGGLE 192
#define STEP_MOMENTARY 193
#define NUM_STEPS 193  // the three switch steps first, then 1..190

// The selector runs over indexes 0..192 so that On/Off, Toggle and Momentary come before the
// numbers: steps 191, 192 and 193 are 0, 1 and 2, step 1 is 3 and step 190 is 192. index_to_step
// is the inverse.
static int step_to_index(int step) { return step >= STEP_ONOFF ? step - STEP_ONOFF : step + 2; }
static int index_to_step(int i) { return i < 3 ? STEP_ONOFF + i : i - 2; }

static const char *step_text(char *buf, int step)
{
    switch (step) {
    case STEP_ONOFF: return "On/Off";
    case STEP_TOGGLE: return "Toggle";
    case STEP_MOMENTARY: return "Momentary";
    }
    // Steps below 100 count tenths, from there on whole units: 15 reads 1.5, 99 reads 9.9, 100
    // reads 10 and 190 reads 100.
    if (step < 100)
        snprintf(buf, TRIM_TEXT_LEN, "%d.%d", step / 10, step % 10);
    else
        snprintf(buf, TRIM_TEXT_LEN, "%d", step - 90);
    return buf;
}

// Steps trim i's step in the model; gives whether it changed.
static u8 step_trim(int i, int dir)
{
    struct Trim *t = &Model.trims[i];
    if (!dir)
        return 0;
    u8 changed = 0;
    // step_to_index(0) would be 2, Momentary, so a stored 0 steps as if it were 1.
    int index = step_to_index(t->step ? t->step : 1);
    index = GUI_TextSelectHelper(index, 0, NUM_STEPS - 1, (s8)dir, 1, 5, &changed);
    if (changed)
        t->step = (u8)index_to_step(index);
    return changed;
}

static const char *input_name(char *buf, u8 src) { return INPUT_SourceName(buf, MIXER_MapChannel(src)); }

// --- list ---

static const char *list_step_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    // A dir of 0 only asks for the text: step_trim then leaves the model alone.
    step_trim(i, dir);
    return step_text(tp->str, Model.trims[i].step);
}

static const char *list_input_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    return input_name(tp->str, Model.trims[(intptr_t)data].src);
}

static const char *list_pos_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    return INPUT_ButtonName(Model.trims[(intptr_t)data].pos);
}

static void show_editor(int i);

static void list_input_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    // Saved while the list is still on screen, before the editor replaces it.
    PAGE_SaveRow();
    show_editor((int)(intptr_t)data);
}

static u8 list_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    void *idx = (void *)(intptr_t)absrow;
    GUI_CreateButtonPlateText(&gp->src[relrow], 0, y, 30, 12, DEFAULT_STYLE, list_input_cb, 0,
                              list_input_press_cb, idx);
    GUI_CreateTextSelectPlate(&gp->step[relrow], 32, y, 40, 12, &Display.styles[STYLE_TINY], NULL,
                              list_step_cb, idx);
    GUI_CreateLabelBox(&gp->pos[relrow], 75, y, 50, 12, PAGE_CaptionStyle(), list_pos_cb, NULL, idx);
    // Two selectable objects per row, the input button and the step; list_getobj_cb must agree.
    return 2;
}

static struct GuiObject *list_getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    // Counts from the row's end: -1 becomes 1, the step selector, and -2 the input button.
    if (col < 0)
        col += 2;
    return col == 0 ? (struct GuiObject *)&gp->src[relrow] : (struct GuiObject *)&gp->step[relrow];
}

// The page change and the editor's return give the header and the remembered row.
void PAGE_TrimInit(int page)
{
    (void)page;
    GUI_CreateLabelBox(&gp->step_caption, 40, 0, 30, 12, PAGE_CaptionStyle(), NULL, NULL, "Step");
    GUI_CreateLabelBox(&gp->pos_caption, 80, 0, 30, 12, PAGE_CaptionStyle(), NULL, NULL, "Trim +");
    GUI_CreateScrollable(&gp->scrollable, 0, 13, 128, 51, 13, NUM_TRIMS, list_row_cb,
                         list_getobj_cb, NULL, NULL);
}

// --- editor ---

enum { EDIT_INPUT, EDIT_STEP, EDIT_NEG, EDIT_POS, EDIT_SWITCH, EDIT_ROWS };
static const char *const edit_captions[EDIT_ROWS] = {"Input", "Trim Step", "Trim -", "Trim +",
                                                     "Switch"};

static int is_switch_step(u8 step) { return step >= STEP_ONOFF; }
// On/Off counts as a switch step but keeps its "Trim -" button; only Toggle and Momentary do
// without one.
static int neg_unused(u8 step) { return step == STEP_TOGGLE || step == STEP_MOMENTARY; }

static struct guiTextSelect *edit_selector(int row)
{
    return (struct guiTextSelect *)GUI_GetScrollableObj(&egui->scrollable, row, 0);
}

static void update_enabled(void)
{
    u8 step = Model.trims[tp->index].step;
    // A row scrolled off the screen gives no object and is skipped; edit_row_cb sets its state
    // when it is created again.
    struct guiTextSelect *neg = edit_selector(EDIT_NEG), *sw = edit_selector(EDIT_SWITCH);
    if (neg)
        GUI_TextSelectEnable(neg, !neg_unused(step));
    if (sw)
        GUI_TextSelectEnable(sw, !is_switch_step(step));
}

static const char *edit_value_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int row = (int)(intptr_t)data;
    u8 step = Model.trims[tp->index].step;
    switch (row) {
    case EDIT_INPUT:
        tp->src = (u8)GUI_TextSelectHelper(tp->src, 0, NUM_SOURCES, (s8)dir, 1, 1, NULL);
        return input_name(tp->str, tp->src);
    case EDIT_STEP:
        if (step_trim(tp->index, dir))
            update_enabled();
        return step_text(tp->str, Model.trims[tp->index].step);
    case EDIT_NEG:
        // Returns before the helper, so the chosen button is kept and comes back when the step
        // needs it again.
        if (neg_unused(step))
            return "None";
        tp->neg = (u8)GUI_TextSelectHelper(tp->neg, 0, BUT_LAST, (s8)dir, 1, 1, NULL);
        return INPUT_ButtonName(tp->neg);
    case EDIT_POS:
        tp->pos = (u8)GUI_TextSelectHelper(tp->pos, 0, BUT_LAST, (s8)dir, 1, 1, NULL);
        return INPUT_ButtonName(tp->pos);
    default: {
        if (is_switch_step(step))
            return "None";
        u8 changed = 0;
        int v = GUI_TextSelectHelper(tp->sw, 0, NUM_SOURCES, (s8)dir, 1, 1, &changed);
        // INPUT_GetAbbrevSource gets the old value, the new one and the direction, and its answer
        // replaces the plain next number. A result above NUM_SOURCES leaves the old switch.
        if (changed)
            v = (int)INPUT_GetAbbrevSource(tp->sw, (unsigned)v, dir);
        tp->sw = (u8)(v > NUM_SOURCES ? tp->sw : v);
        return INPUT_SourceNameAbbrevSwitch(tp->str, tp->sw);
    }
    }
}

static u8 edit_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    GUI_CreateLabelBox(&egui->caption[relrow], 0, y, 59, 12, PAGE_CaptionStyle(), NULL, NULL,
                       edit_captions[absrow]);
    GUI_CreateTextSelectPlate(&egui->value[relrow], 60, y, 63, 12, DEFAULT_STYLE, NULL,
                              edit_value_cb, (void *)(intptr_t)absrow);
    u8 step = Model.trims[tp->index].step;
    // Unused rows are switched off as they are created, by the same tests as in update_enabled,
    // which reaches only rows already on screen.
    if ((absrow == EDIT_NEG && neg_unused(step)) || (absrow == EDIT_SWITCH && is_switch_step(step)))
        GUI_TextSelectEnable(&egui->value[relrow], 0);
    return 1;
}

static struct GuiObject *edit_getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return (struct GuiObject *)&egui->value[relrow];
}

static void save_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    struct Trim *t = &Model.trims[tp->index];
    t->src = tp->src;
    t->pos = tp->pos;
    t->neg = tp->neg;
    t->sw = tp->sw;
    // Runs after the copy because pos and neg may now name other buttons than those registered
    // before.
    MIXER_RegisterTrimButtons();
    PAGE_Reopen(0);
}

static u8 edit_action_cb(u32 button, u8 flags, void *data)
{
    (void)data;
    // Swallowed so that letting go of Exit does not count as pressing it.
    if (flags & BUTTON_RELEASE)
        return 1;
    if (button & CHAN_ButtonMask(BUT_EXIT)) {
        PAGE_Reopen(0);  // the working copy is dropped; a changed step stays
        return 1;
    }
    return 0;
}

static void show_editor(int i)
{
    const struct Trim *t = &Model.trims[i];
    // Index and copy are filled before the rows exist, because creating a row reads the index and
    // its text comes from the copy.
    tp->index = (u8)i;
    tp->src = t->src;
    tp->pos = t->pos;
    tp->neg = t->neg;
    tp->sw = t->sw;
    PAGE_NewScreen(edit_action_cb, 1, "");
    GUI_CreateButtonPlateText(&egui->save, 77, 0, 50, 12, DEFAULT_STYLE, NULL, 0, save_cb, "Save");
    GUI_CreateScrollable(&egui->scrollable, 0, 13, 128, 51, 13, EDIT_ROWS, edit_row_cb,
                         edit_getobj_cb, NULL, NULL);
    GUI_SetSelected((struct GuiObject *)&egui->value[0]);
}
