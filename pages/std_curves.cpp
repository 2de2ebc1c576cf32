// Standard-mode curve pages: Throttle and Pitch curves (nine points per flight mode and a
// hold pitch curve), D/R & Exp, Gyro sense and Swash. Each edits its function's mixers
// in place; a group that does not fit its switch is only reported.
#include "pages/pages.h"
#include "config/display.h"
#include "mixer/curves.h"
#include "mixer/inputs.h"
#include "mixer/mixer.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include <stdio.h>
#include <string.h>

// Edits curves, rates, gyro gains and swash mixes through pointers to the live mixers or directly
// in Model. Apart from Swash, a page init clears stdmem, collects the mixers of one output with
// STDMIX_GetMixers and compares their number with the positions of the function's switch before it
// builds the selectors. The curve pages then work on stdmem->cur_mixer, which set_cur_mixer must
// refresh whenever pit_mode or the group changes. PAGE_CurvesEvent copies the stick inputs that
// the graph cursors read. The static variables outlive a page rebuild, so the chosen mode, type
// and hand-edited points are kept.
#define HOLD_MODE 3          // pit_mode of the throttle-hold pitch curve
#define NUM_MASKS 7          // pitch modes 0..3, throttle modes 0..2
#define POINT_MAX 100        // %
#define RATE_MAX 125         // %
#define GYRO_CH_GEAR 4       // Ch5
#define GYRO_CH_AUX2 6       // Ch7
#define CURSOR_THRESHOLD 100 // graph follows the sticks in 1 % steps

static struct std_page *const stdmem = &pagemem.std_page;

static int curve_mode;                     // 1 Throttle curves, 0 Pitch curves
static int pit_mode;                       // flight mode shown; HOLD_MODE the hold curve
static u8 pit_hold_state;                  // the pitch group ends with its hold mixer
static u8 selectable_bitmaps[NUM_MASKS];   // bit k-1: inner point k edited by hand
static int drexp_type;                     // 0 aileron, 1 elevator, 2 rudder
static u8 current_pit_mode;                // D/R position the graph shows
static int gyro_output;                    // GYRO_CH_GEAR or GYRO_CH_AUX2
static u8 output[STD_GYRO_POS];            // gain per gyro position, 0..100 %
static s8 swashmix[3];                     // signed mixes: aileron, elevator, collective

static const struct LabelDesc *style(int s) { return &Display.styles[s]; }

static const char *text(const char *fmt, int v)
{
    snprintf(stdmem->tmpstr, sizeof(stdmem->tmpstr), fmt, v);
    return stdmem->tmpstr;
}

// Inputs can lie beyond the graph's x range, so the cursor is held at its edge.
static s16 clamp_x(s16 x) { return x > CHAN_MAX_VALUE ? CHAN_MAX_VALUE : x < -CHAN_MAX_VALUE ? -CHAN_MAX_VALUE : x; }

// The page change gives the button handler; D/R & Exp also rebuilds itself for a new type.
static void begin_page(void)
{
    // The widgets go first because their callbacks read the mixer pointers that the memset clears.
    PAGE_RemoveAllObjects();
    memset(stdmem, 0, sizeof(*stdmem));
}

// ---- Throttle and Pitch curves -----------------------------------------------------

static const struct {
    // The table is in screen order, not curve order: slot 1 is the label H and edits point 8.
    // Number labels count from one, so label 2 edits point 1.
    const char *label;
    u8 x, y;    // label; the selector follows it
    u8 point;   // curve point 0..8
} point_layout[STD_POINTS] = {
    {"L", 0, 13, 0}, {"H", 39, 13, 8}, {"M", 20, 25, 4}, {"2", 0, 35, 1}, {"3", 39, 35, 2},
    {"4", 0, 45, 3}, {"6", 39, 45, 5}, {"7", 0, 55, 6},  {"8", 39, 55, 7},
};

// The two ends, points 0 and 8, are editable without a mask bit. Inner points 1 to 7 use bits 0 to
// 6, so a mask fits in one byte.
static int is_inner(int point) { return point > 0 && point < STD_POINTS - 1; }

static int flymode_positions(void) { return STDMIXER_SwitchPositions(SWITCHFUNC_FLYMODE); }

static unsigned hold_switch(void)
{
    return INPUT_GetFirstSwitch(SRC_NUM(mapped_std_channels.switches[SWITCHFUNC_HOLD]));
}

// The hold mixer is on the hold switch; positions of a switch are compared by their switch.
static int is_hold_mixer(const struct Mixer *m)
{
    // A mixer without a switch is never taken for the hold mixer, hence the test of sw before the
    // comparison.
    return m && m->sw && INPUT_GetFirstSwitch(SRC_NUM(m->sw)) == hold_switch();
}

static u8 *current_mask(void)
{
    // Pitch modes use masks 0 to 3 and throttle modes 4 to 6; throttle mode 1 gives 1 + 4 = 5. An
    // index outside the table falls back to mask 0.
    int i = pit_mode + 4 * curve_mode;
    return &selectable_bitmaps[i >= 0 && i < NUM_MASKS ? i : 0];
}

// Point k as the page shows it: curves of another kind are read at the nine positions.
static int point_value(const struct Mixer *m, int k)
{
    if (m->curve.type == CURVE_9POINT)
        return m->curve.points[k];
    // Nine points span eight equal intervals, so k = 0 reads the low end, 4 the centre and 8 the
    // high end. Dividing by 100 turns channel units into percent, and the clamp keeps the result
    // within what a point may hold.
    int v = CURVE_Evaluate(-CHAN_MAX_VALUE + k * (2 * CHAN_MAX_VALUE / (STD_POINTS - 1)), &m->curve) / 100;
    return v > POINT_MAX ? POINT_MAX : v < -POINT_MAX ? -POINT_MAX : v;
}

// Before the first edit a curve becomes the nine-point curve the page showed.
static void make_nine_points(struct Mixer *m)
{
    if (m->curve.type == CURVE_9POINT)
        return;
    // All nine values are sampled into a local array before the type changes. point_value
    // evaluates the curve by its current type, so writing type or points earlier would spoil the
    // samples still to be taken.
    s8 p[STD_POINTS];
    for (int k = 0; k < STD_POINTS; k++)
        p[k] = (s8)point_value(m, k);
    m->curve.type = CURVE_9POINT;
    memcpy(m->curve.points, p, sizeof(p));
}

// Reads the group of the page's function; gives its size.
static int fetch_curve_group(void)
{
    const struct StdMixerChannels *c = &mapped_std_channels;
    int n = STDMIX_GetMixers(stdmem->mixer_ptr, curve_mode ? c->throttle : c->pitch, STD_GROUP);
    // The hold curve counts as present only on the Pitch page, when the group is larger than the
    // number of flight modes and its last mixer is on the hold switch. Three positions and four
    // mixers with the last on hold give 1.
    pit_hold_state = !curve_mode && n > flymode_positions() && is_hold_mixer(stdmem->mixer_ptr[n - 1]);
    return n;
}

static void set_cur_mixer(void)
{
    int fm = flymode_positions();
    // The hold mixer follows the flight modes, so with three positions it is mixer_ptr[3]. Where
    // there is none, cur_mixer becomes NULL, and the callbacks test for that before they touch a
    // curve.
    if (pit_mode == HOLD_MODE)
        stdmem->cur_mixer = pit_hold_state && fm < STD_GROUP ? stdmem->mixer_ptr[fm] : NULL;
    else
        stdmem->cur_mixer = pit_mode < STD_GROUP ? stdmem->mixer_ptr[pit_mode] : NULL;
}

static void redraw_points(void)
{
    struct stdcurve_obj *gui = &gui_objs.u.stdcurve;
    // One edit can move several interpolated points, so all of them are redrawn along with the
    // graph.
    for (int i = 0; i < STD_POINTS; i++)
        GUI_Redraw(&gui->point[i]);
    GUI_Redraw(&gui->graph);
}

static void update_textsel_state(void)
{
    struct stdcurve_obj *gui = &gui_objs.u.stdcurve;
    // With the hold curve switched off there is nothing to edit, so points, labels and graph
    // disappear and only the mode and hold selectors remain.
    u8 hidden = pit_mode == HOLD_MODE && !pit_hold_state;
    u8 mask = *current_mask();
    for (int i = 0; i < STD_POINTS; i++) {
        GUI_SetHidden(&gui->label[i].header, hidden);
        GUI_SetHidden(&gui->point[i].header, hidden);
        int k = point_layout[i].point;
        if (!hidden && is_inner(k)) {
            // The press stays enabled even where the value is locked, because press_cb is the way
            // to unlock it. The ends are skipped and keep the state they were created with.
            GUI_TextSelectEnablePress(&gui->point[i], 1);
            GUI_TextSelectEnable(&gui->point[i], (mask >> (k - 1)) & 1);
        }
    }
    GUI_SetHidden(&gui->graph.header, hidden);
}

// Points between the hand-edited ones (and the ends) lie on straight lines.
static void auto_generate_cb(void)
{
    struct Mixer *m = stdmem->cur_mixer;
    if (!m)
        return;
    make_nine_points(m);
    s8 *p = m->curve.points;
    u8 mask = *current_mask();
    // b is the last fixed point passed. Inner points without a mask bit are skipped; point 8 is
    // not an inner point, so it always closes the last stretch. With an empty mask the curve
    // becomes one line from L to H.
    int b = 0;
    for (int i = 1; i < STD_POINTS; i++) {
        if (is_inner(i) && !((mask >> (i - 1)) & 1))
            continue;
        // With p[0] = 0, p[4] = 60 and p[8] = 100, and only point 4 fixed, points 1 to 3 become
        // 15, 30 and 45, and points 5 to 7 become 70, 80 and 90. The divisor is at least 1 because
        // i is beyond b.
        for (int j = b + 1; j < i; j++)
            p[j] = (s8)(p[b] + (p[i] - p[b]) * (j - b) / (i - b));
        b = i;
    }
    redraw_points();
}

static const char *set_pointval_cb(struct GuiObject *obj, int dir, void *data)
{
    struct Mixer *m = stdmem->cur_mixer;
    int k = (int)(intptr_t)data;
    if (!m)
        return "";
    if (GUI_IsTextSelectEnabled(obj)) {
        u8 changed;
        int v = GUI_TextSelectHelper(point_value(m, k), -POINT_MAX, POINT_MAX, (s8)dir, 1, 5, &changed);
        if (changed) {
            // The conversion must come before the write, since index k has this meaning only in a
            // nine-point curve. The point just set is an end or has its mask bit, so regenerating
            // moves its free neighbours and not the point itself.
            make_nine_points(m);
            m->curve.points[k] = (s8)v;
            auto_generate_cb();
        }
    }
    return text("%d", point_value(m, k));
}

static void press_cb(struct GuiObject *obj, void *data)
{
    int k = (int)(intptr_t)data;
    if (!is_inner(k) || !stdmem->cur_mixer)
        return;
    u8 *mask = current_mask();
    // Point 4, for example, is bit 3, value 8.
    u8 bit = (u8)(1 << (k - 1));
    *mask ^= bit;
    GUI_TextSelectEnable((struct guiTextSelect *)obj, (*mask & bit) ? 1 : 0);
    // Locking a point hands it back to the straight line between its fixed neighbours, so the
    // curve is regenerated. Unlocking leaves the curve as it is until a value is changed.
    if (!(*mask & bit))
        auto_generate_cb();
}

// Both arrays need STD_POINTS entries and are filled in screen order, while the callbacks receive
// the curve point as their data. The end points get no press callback, so they cannot be locked.
void STANDARD_DrawCurvePoints(struct guiLabel *labels, struct guiTextSelect *selectors, u8 editable,
                              guiSelectCallback press, guiValueCallback value)
{
    for (int i = 0; i < STD_POINTS; i++) {
        int k = point_layout[i].point;
        u16 x = point_layout[i].x, y = point_layout[i].y;
        GUI_CreateLabelBox(&labels[i], x, y, 5, 9, style(STYLE_TINY), NULL, NULL, point_layout[i].label);
        GUI_CreateTextSelectPlate(&selectors[i], (u16)(x + 5), y, 32, 9, style(STYLE_TINY),
                                  is_inner(k) ? press : NULL, value, (void *)(intptr_t)k);
        if (is_inner(k))
            GUI_TextSelectEnable(&selectors[i], (editable >> (k - 1)) & 1);
    }
}

// Rewrites the pitch group with or without its hold mixer (a copy of the Normal one).
static void set_hold_state(int on)
{
    int n = 0;
    // The mixers are copied out first because mixer_ptr refers to the live list that
    // MIXER_SetMixers rewrites. The loop stops at the first NULL, which gives the group size.
    while (n < STD_GROUP && stdmem->mixer_ptr[n]) {
        stdmem->mixer[n] = *stdmem->mixer_ptr[n];
        n++;
    }
    int p = flymode_positions();
    // An incomplete group, or one with no slot left for a hold mixer, is left untouched.
    if (n < p || p >= STD_GROUP)
        return;
    if (on) {
        // An existing hold mixer keeps its curve; only a missing one starts as a copy of mixer 0.
        // With three flight modes, switching on writes four mixers and switching off writes the
        // first three.
        if (n == p)
            stdmem->mixer[p] = stdmem->mixer[0];
        stdmem->mixer[p].sw = (u8)(hold_switch() | SRC_INVERT);  // on while hold is away from its first position
        p++;
    }
    MIXER_SetMixers(stdmem->mixer, p);  // refused when the list is full: the group stays
    // The group is read again because the rewrite can move the mixers. pit_hold_state also comes
    // from the list itself, so after a refusal the selector still shows the real state.
    fetch_curve_group();
    set_cur_mixer();
    redraw_points();
}

static const char *set_mode_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct stdcurve_obj *gui = &gui_objs.u.stdcurve;
    int last = flymode_positions() - 1;
    u8 changed;
    int mode = GUI_TextSelectHelper(pit_mode, 0, curve_mode ? last : HOLD_MODE, (s8)dir, 1, 1, &changed);
    // With two flight modes, last is 1: stepping up from 1 gives 2 and jumps to 3, the hold curve,
    // while stepping down from 3 gives 2 and lands on 1.
    if (!curve_mode && mode > last && mode != HOLD_MODE) {  // the hold curve follows the last flight mode
        mode = dir > 0 ? HOLD_MODE : last;
        changed = 1;
    }
    if (changed) {
        pit_mode = mode;
        // cur_mixer has to be switched before the redraws below, because the point texts and the
        // graph read it.
        set_cur_mixer();
        GUI_SetHidden(&gui->hold.header, pit_mode != HOLD_MODE);
        update_textsel_state();
        redraw_points();
    }
    return STDMIX_ModeName(pit_mode);
}

static const char *set_holdstate_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    // Outside the hold curve this selector is hidden, and returning early keeps it from changing
    // the group.
    if (pit_mode != HOLD_MODE)
        return "";
    u8 changed;
    int on = GUI_TextSelectHelper(pit_hold_state, 0, 1, (s8)dir, 1, 1, &changed);
    if (changed) {
        set_hold_state(on);
        // Switching the hold mixer on or off makes the points appear or vanish, so their hidden
        // state is worked out again.
        update_textsel_state();
    }
    return pit_hold_state ? "On" : "Off";
}

static s16 curve_graph_cb(s16 x, void *data)
{
    (void)data;
    return stdmem->cur_mixer ? CURVE_Evaluate(x, &stdmem->cur_mixer->curve) : 0;
}

static u8 curve_point_cb(s16 *x, s16 *y, u8 idx, void *data)
{
    (void)data;
    const struct Mixer *m = stdmem->cur_mixer;
    // There is a single cursor, so any index after 0 ends the list.
    if (idx || !m)
        return 0;
    *x = clamp_x(stdmem->raw_copy[SRC_NUM(m->src)]);
    *y = STDMIX_EvalMixerCb(*x, m, CHAN_MAX_VALUE, -CHAN_MAX_VALUE);
    return 1;
}

static void show_page(int mode)
{
    struct stdcurve_obj *gui = &gui_objs.u.stdcurve;
    begin_page();
    // Must be set before the calls below: fetch_curve_group picks the throttle or pitch channel by
    // it, and current_mask picks the mask.
    curve_mode = mode;
    int fm = flymode_positions();
    int n = fetch_curve_group();
    // Exactly one mixer per flight mode is expected, plus the hold mixer if there is one.
    // Otherwise only the message is created, and no selector can reach the group.
    if (n != fm + pit_hold_state) {
        STDMIX_ShowInvalid(&gui->msg, 10);
        return;
    }
    // pit_mode carries over between the two pages. The hold curve exists only for pitch, so
    // opening the Throttle page with mode 3 and three flight modes falls back to mode 2.
    if (pit_mode != HOLD_MODE || curve_mode) {
        if (pit_mode > fm - 1)
            pit_mode = fm - 1;
    }
    set_cur_mixer();
    PAGE_ShowHeader("Mode");
    GUI_CreateTextSelectPlate(&gui->mode, 35, 0, 55, 12, style(STYLE_DEFAULT), NULL, set_mode_cb,
                              (void *)(intptr_t)curve_mode);
    GUI_CreateTextSelectPlate(&gui->hold, 92, 0, 36, 12, style(STYLE_DEFAULT), NULL, set_holdstate_cb,
                              NULL);
    GUI_SetHidden(&gui->hold.header, pit_mode != HOLD_MODE);
    STANDARD_DrawCurvePoints(gui->label, gui->point, *current_mask(), press_cb, set_pointval_cb);
    GUI_CreateXYGraph(&gui->graph, 77, 13, 50, 50, -CHAN_MAX_VALUE, -CHAN_MAX_VALUE, CHAN_MAX_VALUE,
                      CHAN_MAX_VALUE, 0, 0, curve_graph_cb, curve_point_cb, NULL, NULL);
    update_textsel_state();
    GUI_Select1stSelectableObj();
}

void PAGE_ThroCurvesInit(int page)
{
    (void)page;
    show_page(1);
}

void PAGE_PitCurvesInit(int page)
{
    (void)page;
    show_page(0);
}

void PAGE_CurvesEvent(void)
{
    struct guiXYGraph *graph = PAGE_GetID() == PAGEID_DREXP ? &gui_objs.u.stddrexp.graph
                                                            : &gui_objs.u.stdcurve.graph;
    // The graph is missing when a page shows only its message, so that is tested first. Otherwise
    // the call refreshes raw_copy, from which the cursor callbacks take their x, and a redraw
    // follows only when it reports a change.
    if ((graph->header.flags & OBJ_IN_USE) && MIXER_GetCachedInputs(stdmem->raw_copy, CURSOR_THRESHOLD))
        GUI_Redraw(graph);
}

// ---- D/R & Exp -----------------------------------------------------------------------

static struct Mixer *drexp_mixer(int r)
{
    // A row outside the group gives NULL, which the callers turn into empty text or a flat graph.
    return r >= 0 && r < STD_GROUP ? stdmem->mixer_ptr[r] : NULL;
}

static const char *set_type_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    static const char *const names[] = {"AIL", "ELE", "RUD"};
    u8 changed;
    drexp_type = GUI_TextSelectHelper(drexp_type, 0, 2, (s8)dir, 1, 1, &changed);
    if (changed)
        PAGE_DrExpInit(0);  // the type selector comes back in the same place, selected
    // Only static data is read here, since a rebuild has already removed the page's objects, obj
    // among them.
    return names[drexp_type];
}

// Makes the graph follow the row being edited.
static void follow_row(struct GuiObject *obj, int r, u8 changed)
{
    // Moving to another row or changing a value switches the graph to that row. Comparing r with
    // current_pit_mode avoids redrawing the graph each time the selected row's text is read.
    if (changed || (obj == GUI_GetSelected() && r != current_pit_mode)) {
        current_pit_mode = (u8)r;
        GUI_Redraw(&gui_objs.u.stddrexp.graph);
    }
}

static const char *set_dr_cb(struct GuiObject *obj, int dir, void *data)
{
    int r = (int)(intptr_t)data;
    struct Mixer *m = drexp_mixer(r);
    if (!m)
        return "";
    u8 changed;
    // The range of 0 to 125 fits the signed byte, whose largest value is 127.
    m->scalar = (s8)GUI_TextSelectHelper(m->scalar, 0, RATE_MAX, (s8)dir, 1, 5, &changed);
    follow_row(obj, r, changed);
    return text("%d%%", m->scalar);
}

static const char *set_exp_cb(struct GuiObject *obj, int dir, void *data)
{
    int r = (int)(intptr_t)data;
    struct Mixer *m = drexp_mixer(r);
    if (!m)
        return "";
    u8 changed;
    int v = GUI_TextSelectHelper(m->curve.points[0], -POINT_MAX, POINT_MAX, (s8)dir, 1, 5, &changed);
    // The curve type is written only on an actual change, so looking at a row leaves the curve as
    // it was. A value of 0 is shown as LIN.
    if (changed) {
        m->curve.type = CURVE_EXPO;  // a curve without expo gains one; both sides alike
        m->curve.points[0] = m->curve.points[1] = (s8)v;
    }
    follow_row(obj, r, changed);
    return v ? text("%d%%", v) : "LIN";
}

static u8 drexp_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    struct stddrexp_obj *gui = &gui_objs.u.stddrexp;
    void *r = (void *)(intptr_t)absrow;
    GUI_CreateLabelBox(&gui->name[relrow], 0, (u16)y, 0, 12, style(STYLE_DEFAULT), NULL, NULL,
                       STDMIX_ModeName(absrow));
    // The selectors sit 13 pixels below the name, which is why PAGE_DrExpInit gives the list a row
    // height of 26.
    GUI_CreateTextSelectPlate(&gui->rate[relrow], 0, (u16)(y + 13), 30, 12, style(STYLE_TINY), NULL,
                              set_dr_cb, r);
    GUI_CreateTextSelectPlate(&gui->expo[relrow], 31, (u16)(y + 13), 36, 12, style(STYLE_DEFAULT), NULL,
                              set_exp_cb, r);
    return 2;
}

static struct GuiObject *drexp_getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    struct stddrexp_obj *gui = &gui_objs.u.stddrexp;
    // Column -1 becomes 1, the expo selector, and -2 becomes 0, the rate selector.
    int c = col < 0 ? col + 2 : col;
    if (c == 0)
        return &gui->rate[relrow].header;
    if (c == 1)
        return &gui->expo[relrow].header;
    return NULL;
}

static s16 drexp_graph_cb(s16 x, void *data)
{
    (void)data;
    const struct Mixer *m = drexp_mixer(current_pit_mode);
    // The rate scales the curve in percent: an output of 10000 at 125 % gives 12500, the top edge
    // of the graph.
    return m ? (s16)(CURVE_Evaluate(x, &m->curve) * m->scalar / 100) : 0;
}

static u8 drexp_point_cb(s16 *x, s16 *y, u8 idx, void *data)
{
    (void)data;
    const struct Mixer *m = drexp_mixer(current_pit_mode);
    if (idx || !m)
        return 0;
    *x = clamp_x(stdmem->raw_copy[SRC_NUM(m->src)]);
    *y = STDMIX_EvalMixerCb(*x, m, 12500, -12500);
    return 1;
}

void PAGE_DrExpInit(int page)
{
    (void)page;
    struct stddrexp_obj *gui = &gui_objs.u.stddrexp;
    const struct StdMixerChannels *c = &mapped_std_channels;
    // The order must match drexp_type: aileron, elevator, rudder. The switch functions are
    // addressed with the same offset from SWITCHFUNC_DREXP_AIL.
    const u8 dests[3] = {c->aile, c->elev, c->rudd};
    begin_page();
    int n = STDMIX_GetMixers(stdmem->mixer_ptr, dests[drexp_type], STD_GROUP);
    // The type stays selectable above the message, so the other functions can be reached.
    GUI_CreateTextSelectPlate(&gui->type, 0, 0, 60, 12, style(STYLE_DEFAULT), NULL, set_type_cb, NULL);
    if (n != STDMIXER_SwitchPositions(SWITCHFUNC_DREXP_AIL + drexp_type) || n > STD_DR_ROWS) {
        // STDMIX_GetMixers may have filled some pointers; clearing them leaves no row or graph
        // callback a mixer to work on.
        memset(stdmem->mixer_ptr, 0, sizeof(stdmem->mixer_ptr));
        STDMIX_ShowInvalid(&gui->msg, 13);
        GUI_Select1stSelectableObj();
        return;
    }
    // The row kept from the previous type may not exist here: row 2 of a three-position switch
    // becomes row 0 when the new type has two.
    if (current_pit_mode >= n)
        current_pit_mode = 0;
    GUI_CreateScrollable(&gui->scrollable, 0, 13, 76, 51, 26, (u8)n, drexp_row_cb, drexp_getobj_cb,
                         NULL, NULL);
    GUI_CreateXYGraph(&gui->graph, 77, 2, 50, 60, -CHAN_MAX_VALUE, -12500, CHAN_MAX_VALUE, 12500, 0, 0,
                      drexp_graph_cb, drexp_point_cb, NULL, NULL);
    GUI_Select1stSelectableObj();
}

// ---- Gyro sense ----------------------------------------------------------------------

static void read_gains(void)
{
    for (int i = 0; i < STD_GYRO_POS; i++) {
        const struct Mixer *m = stdmem->mixer_ptr[i];
        // Scalars from -100 to 100 map to gains from 0 to 100: 50 gives (50 + 100) / 2 = 75. Odd
        // scalars round down, so 51 also shows 75, but the mixer itself changes only on an edit.
        // Values outside the range are clamped.
        int v = m ? (m->scalar + 100) / 2 : 0;
        output[i] = (u8)(v < 0 ? 0 : v > 100 ? 100 : v);
    }
}

static const char *gyro_output_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct stdgyro_obj *gui = &gui_objs.u.stdgyro;
    u8 changed;
    // A step of 2 goes from index 4 straight to 6, so Ch6 is never offered.
    int ch = GUI_TextSelectHelper(gyro_output, GYRO_CH_GEAR, GYRO_CH_AUX2, (s8)dir, 2, 2, &changed);
    if (changed) {
        int other = ch == GYRO_CH_GEAR ? GYRO_CH_AUX2 : GYRO_CH_GEAR;
        int n = 0;
        // The copies are taken while the old mixers still exist, because clearing the other
        // channel's template removes them. Each copy is pointed at the new output here.
        while (n < STD_GYRO_POS && stdmem->mixer_ptr[n]) {
            stdmem->mixer[n] = *stdmem->mixer_ptr[n];
            stdmem->mixer[n].dest = (u8)ch;
            n++;
        }
        u8 keep_new = MIXER_GetTemplate(ch), keep_other = MIXER_GetTemplate(other);
        MIXER_SetTemplate(ch, MIXERTEMPLATE_EXPO_DR);
        MIXER_SetTemplate(other, MIXERTEMPLATE_NONE);  // its mixers go with the template
        if (MIXER_SetMixers(stdmem->mixer, n)) {
            gyro_output = ch;
        } else {  // no room: the gyro stays where it was
            MIXER_SetTemplate(ch, keep_new);
            MIXER_SetTemplate(other, keep_other);
        }
        // Earlier pointers no longer match the list, so the group is fetched again from whichever
        // channel gyro_output now names, and the shown gains are read from it.
        STDMIX_GetMixers(stdmem->mixer_ptr, gyro_output, STD_GROUP);
        read_gains();
        for (int i = 0; i < STD_GYRO_POS; i++)
            GUI_Redraw(&gui->gain[i]);
    }
    return gyro_output == GYRO_CH_GEAR ? "Gear/Ch5" : "Aux2/Ch7";
}

static const char *gyro_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    struct Mixer *m = i < STD_GYRO_POS ? stdmem->mixer_ptr[i] : NULL;
    if (!m)
        return "";
    u8 changed;
    output[i] = (u8)GUI_TextSelectHelper(output[i], 0, 100, (s8)dir, 1, 2, &changed);
    // This is the inverse of read_gains: 75 % is stored as 75 * 2 - 100 = 50, and 0 % as -100.
    if (changed)
        m->scalar = (s8)(output[i] * 2 - 100);
    return text("%d%%", output[i]);
}

void PAGE_GyroSenseInit(int page)
{
    (void)page;
    struct stdgyro_obj *gui = &gui_objs.u.stdgyro;
    const struct StdMixerChannels *c = &mapped_std_channels;
    begin_page();
    int p = STDMIXER_SwitchPositions(SWITCHFUNC_GYROSENSE);
    // Aux2 is looked at first and gear only when aux2 has no mixers, so the page finds the gyro on
    // either channel.
    int n = STDMIX_GetMixers(stdmem->mixer_ptr, c->aux2, STD_GROUP);
    if (n == 0)
        n = STDMIX_GetMixers(stdmem->mixer_ptr, c->gear, STD_GROUP);
    if (n != p || p > STD_GYRO_POS) {
        memset(stdmem->mixer_ptr, 0, sizeof(stdmem->mixer_ptr));
        STDMIX_ShowInvalid(&gui->msg, 10);
        return;
    }
    // The output is taken from the mixer itself, so the selector starts on the channel that really
    // carries the gyro, whatever was shown before.
    gyro_output = stdmem->mixer_ptr[0]->dest;
    read_gains();
    PAGE_ShowHeader("Gyro sense");
    GUI_CreateLabelBox(&gui->chan_label, 0, 13, 0, 12, style(STYLE_DEFAULT), NULL, NULL, "Channel");
    GUI_CreateTextSelectPlate(&gui->chan, 63, 13, 65, 12, style(STYLE_DEFAULT), NULL, gyro_output_cb, NULL);
    static const char *const names[STD_GYRO_POS] = {"Value 0", "Value 1", "Value 2"};
    for (int i = 0; i < p; i++) {
        u16 y = (u16)(26 + 13 * i);
        GUI_CreateLabelBox(&gui->label[i], 0, y, 0, 12, style(STYLE_DEFAULT), NULL, NULL, names[i]);
        GUI_CreateTextSelectPlate(&gui->gain[i], 63, y, 40, 12, style(STYLE_DEFAULT), NULL, gyro_val_cb,
                                  (void *)(intptr_t)i);
    }
    GUI_Select1stSelectableObj();
}

// ---- Swash -----------------------------------------------------------------------------

static const u8 swash_invert_bit[3] = {2, 1, 4};  // aileron, elevator, collective

static void enable_mixes(void)
{
    // The mixes can be edited only with a swash type other than SWASH_TYPE_NONE, so this runs
    // again after each type change.
    for (int i = 0; i < 3; i++)
        GUI_TextSelectEnable(&gui_objs.u.stdswash.mix[i], Model.swash_type != SWASH_TYPE_NONE);
}

static const char *swash_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    static const char *const names[] = {"1Servo", "3Servo 120", "3Servo 120x", "3Servo 140", "3Servo 90"};
    u8 changed;
    int t = GUI_TextSelectHelper(Model.swash_type, 0, SWASH_TYPE_LAST - 1, (s8)dir, 1, 1, &changed);
    if (changed) {
        Model.swash_type = (enum SwashType)t;
        enable_mixes();
    }
    // The type is compared as unsigned, so a stored value outside the table gives empty text
    // instead of a read past its end.
    return (unsigned)Model.swash_type < ARRAY_SIZE(names) ? names[Model.swash_type] : "";
}

static const char *swashmix_val_cb(struct GuiObject *obj, int dir, void *data)
{
    int i = (int)(intptr_t)data;
    if (!GUI_IsTextSelectEnabled(obj))
        return "None";
    u8 changed;
    swashmix[i] = (s8)GUI_TextSelectHelper(swashmix[i], -100, 100, (s8)dir, 1, 5, &changed);
    if (changed) {
        // Model keeps size and sign apart: -30 on the aileron stores 30 in swashmix[0] and sets
        // bit value 2 in swash_invert. Zero or a positive value clears that bit and leaves the
        // other two alone.
        Model.swashmix[i] = (u8)(swashmix[i] < 0 ? -swashmix[i] : swashmix[i]);
        if (swashmix[i] < 0)
            Model.swash_invert |= swash_invert_bit[i];
        else
            Model.swash_invert &= (u8)~swash_invert_bit[i];
    }
    return text("%d", swashmix[i]);
}

void PAGE_SwashInit(int page)
{
    (void)page;
    struct stdswash_obj *gui = &gui_objs.u.stdswash;
    for (int i = 0; i < 3; i++) {
        // Rebuilds the signed value from size and invert bit, so 30 with the bit set becomes -30.
        // The cap at 100 keeps it within the selector's range and the signed byte.
        int v = Model.swashmix[i] > 100 ? 100 : Model.swashmix[i];
        swashmix[i] = (s8)((Model.swash_invert & swash_invert_bit[i]) ? -v : v);
    }
    GUI_CreateTextSelectPlate(&gui->type, 60, 0, 68, 12, style(STYLE_DEFAULT), NULL, swash_val_cb, NULL);
    static const struct {
        const char *name;
        // Screen order differs from storage order, so index, not the row number, selects the
        // widget, the swashmix entry and the invert bit.
        u8 y, index;
    } rows[3] = {{"ELE Mix", 13, 1}, {"AIL Mix", 26, 0}, {"PIT Mix", 39, 2}};
    for (int r = 0; r < 3; r++) {
        GUI_CreateLabelBox(&gui->label[r], 0, rows[r].y, 0, 12, style(STYLE_DEFAULT), NULL, NULL, rows[r].name);
        GUI_CreateTextSelectPlate(&gui->mix[rows[r].index], 63, rows[r].y, 60, 12, style(STYLE_DEFAULT), NULL,
                                  swashmix_val_cb, (void *)(intptr_t)rows[r].index);
    }
    // Has to follow the loop, since it sets the state of all three mix selectors.
    enable_mixes();
    GUI_Select1stSelectableObj();
}

void STDCURVE_Reset(void)
{
    // begin_page leaves these variables alone, so they are cleared here. With empty masks, no
    // inner point counts as edited by hand.
    curve_mode = pit_mode = drexp_type = 0;
    pit_hold_state = current_pit_mode = 0;
    memset(selectable_bitmaps, 0, sizeof(selectable_bitmaps));
    gyro_output = GYRO_CH_GEAR;
    memset(output, 0, sizeof(output));
    memset(swashmix, 0, sizeof(swashmix));
}
