// The mixer editor: one destination's mixers as Simple, Expo&DR or Complex, edited on a
// private copy with a live graph of the current mixer (and of the channel's output for
// Complex); written to the model only on save.
#include "config/display.h"
#include "core/hardware.h"
#include "mixer/curves.h"
#include "mixer/inputs.h"
#include "mixer/mixer.h"
#include "mixer/mixer_config.h"
#include "mixer/trims.h"
#include "pages/mixer_page.h"
#include "pages/pages.h"
#include "services/buttons.h"
#include "services/music.h"
#include <stdio.h>
#include <string.h>

// Edits the mixers of one destination in mixmem, away from the model. MIXPAGE_EditMixers loads
// them and MIXPAGE_ChangeTemplate builds the screen, whose rows come from a table per template;
// callbacks get the row number and look the table up again. After a change that affects other
// mixers or their count, sync_mixers has to run before graphs or saving use them. cur_mixer is the
// mixer the graph shows and, in Complex, the one the rows edit. MIXPAGE_SaveMixers writes the
// result back, while leaving drops it.
#define DEFAULT_FONT (Display.styles[STYLE_DEFAULT])
#define TINY_FONT (Display.styles[STYLE_TINY])
#define objs (&gui_objs.u.mixpage.u.edit)
#define mixmem (&pagemem.mixer_page)

// Bounds both eval_mixer's result and the graph's vertical axis, so the drawn curve stays inside
// the graph.
#define GRAPH_MAX_Y 12500
#define VALUE_W 60

enum RowKind { R_SRC, R_CURVE, R_SCALE, R_OFFSET, R_MIXERS, R_PAGE, R_SWITCH, R_MUX, R_TRIM, R_LINK };
#define CUR (-1)  // the row edits the current mixer

// One row of the editor; its index in the table is the absrow that the callbacks receive.
struct RowDesc {
    u8 kind;
    s8 mixer;             // index into mixmem->mixer, CUR for the current one; R_LINK: the bit
    const char *caption;  // NULL: the value object stands alone
    u8 line;              // a rule along the top of the caption
};

static const struct RowDesc simple_rows[] = {
    {R_SRC, 0, "Src", 0}, {R_CURVE, 0, "Curve", 0}, {R_SCALE, 0, "Scale", 0}, {R_OFFSET, 0, "Offset", 0},
};
static const struct RowDesc complex_rows[] = {
    {R_MIXERS, CUR, "Mixers", 0}, {R_PAGE, CUR, "Page", 0},   {R_SWITCH, CUR, "Switch", 0},
    {R_MUX, CUR, "Mux", 0},       {R_SRC, CUR, "Src", 0},     {R_CURVE, CUR, "Curve", 0},
    {R_SCALE, CUR, "Scale", 0},   {R_OFFSET, CUR, "Offset", 0}, {R_TRIM, CUR, NULL, 0},
};
// Mixer 0 is the high rate, 1 the mid rate and 2 the low rate. row_enabled and selection_cb use
// the row numbers of this table directly, so inserting or moving a row means changing them too.
static const struct RowDesc expo_rows[] = {
    {R_SRC, 0, "Src", 0},        {R_CURVE, 0, "High-Rate", 0}, {R_SCALE, 0, "Scale", 0},
    {R_SWITCH, 1, "Switch1", 1}, {R_LINK, 0, NULL, 0},        {R_CURVE, 1, NULL, 0},
    {R_SCALE, 1, "Scale1", 0},   {R_SWITCH, 2, "Switch2", 1}, {R_LINK, 1, NULL, 0},
    {R_CURVE, 2, NULL, 0},       {R_SCALE, 2, "Scale2", 0},
};
#define EXPO_SRC_ROW 0
#define COMPLEX_SRC_ROW 4
// Must match the position of the trim row in complex_rows, as COMPLEX_PAGE_ROW must match that of
// the page row.
#define COMPLEX_TRIM_ROW 8
#define COMPLEX_PAGE_ROW 1

// Indexed by muxtype, so the order has to follow the MUX values.
static const char *const mux_names[MUX_LAST] = {"replace", "mult", "add", "max", "min", "delay"};

static u8 editor_cb(u32 buttons, u8 flags, void *data);
static const char *reorder_text_cb(u8 value);
static void reorder_done_cb(u8 *list);
static void open_curve(struct Curve *curve);
static void leave_editor(void);

// The counts must equal the table lengths. Templates without rows give NULL and 0, so the result
// may be indexed only from callbacks of rows that exist.
static const struct RowDesc *rows(int *count)
{
    switch (mixmem->cur_template) {
    case MIXERTEMPLATE_SIMPLE: *count = 4; return simple_rows;
    case MIXERTEMPLATE_COMPLEX: *count = 9; return complex_rows;
    case MIXERTEMPLATE_EXPO_DR: *count = 11; return expo_rows;
    default: *count = 0; return NULL;
    }
}

static struct Mixer *row_mixer(const struct RowDesc *d)
{
    return d->mixer == CUR ? mixmem->cur_mixer : &mixmem->mixer[d->mixer];
}

static int cur_index(void) { return (int)(mixmem->cur_mixer - mixmem->mixer); }

// The working mixers in the shape the template stores.
static void sync_mixers(void)
{
    // Brings fields the template does not offer to fixed values and sets num_mixers, the count
    // that bar_cb and MIXPAGE_SaveMixers use.
    struct Mixer *m = mixmem->mixer;
    switch (mixmem->cur_template) {
    case MIXERTEMPLATE_SIMPLE:
        m[0].sw = 0;
        m[0].muxtype = MUX_REPLACE;
        mixmem->num_mixers = 1;
        break;
    case MIXERTEMPLATE_EXPO_DR:
        // Starts with the high rate alone and is raised by each rate that has a switch. With just
        // Switch2 set the count becomes 3, and slot 1 goes along with source 0.
        mixmem->num_mixers = 1;
        for (int r = 1; r <= 2; r++) {
            if (m[r].sw) {
                // A low rate without a mid rate is kept too: count up to its slot.
                mixmem->num_mixers = (u8)(r + 1);
                // The rates share one source, destination and trim setting, so those of the high
                // rate are copied over on each call.
                m[r].src = m[0].src;
                m[r].dest = m[0].dest;
                m[r].muxtype = MUX_REPLACE;
                m[r].offset = 0;
                m[r].usetrim = m[0].usetrim;
            } else {
                // Source 0 marks the rate as unused. Its curve and scale stay, so they are back
                // when a switch is chosen again.
                m[r].src = 0;
            }
            // Bit 0 links mixer 1 and bit 1 links mixer 2 to the high rate's curve. The copy is
            // made even for a rate without a switch, so it is up to date once it gets one.
            if (mixmem->link_curves & (1 << (r - 1)))
                m[r].curve = m[0].curve;
        }
        m[0].muxtype = MUX_REPLACE;
        m[0].offset = 0;
        m[0].sw = 0;
        break;
    case MIXERTEMPLATE_COMPLEX:
        mixmem->num_mixers = mixmem->num_complex_mixers;
        break;
    default:
        mixmem->num_mixers = 0;
        break;
    }
}

// A fixed curve makes the source pointless, so its row is disabled. In Expo&DR the source is
// shared: it stays editable as long as one rate in use, the high rate or one with a switch, has
// another curve type.
static int src_disabled(void)
{
    const struct Mixer *m = mixmem->mixer;
    switch (mixmem->cur_template) {
    case MIXERTEMPLATE_SIMPLE:
        return m[0].curve.type == CURVE_FIXED;
    case MIXERTEMPLATE_COMPLEX:
        return mixmem->cur_mixer->curve.type == CURVE_FIXED;
    case MIXERTEMPLATE_EXPO_DR:
        for (int r = 0; r < 3; r++)
            if ((r == 0 || m[r].sw) && m[r].curve.type != CURVE_FIXED)
                return 0;
        return 1;
    default:
        return 0;
    }
}

// Expo&DR: a rate without its switch is greyed, and so is a linked rate's curve.
static int row_enabled(int absrow)
{
    if (mixmem->cur_template != MIXERTEMPLATE_EXPO_DR)
        return 1;
    // Rows 4 to 6 are the mid rate's link button, curve and scale. Its switch row 3 is left out on
    // purpose: disabled, it could not be used to turn the rate on. Rows 8 to 10 follow the same
    // pattern for the low rate.
    if (absrow >= 4 && absrow <= 6) {
        if (!mixmem->mixer[1].sw)
            return 0;
        return absrow != 5 || !(mixmem->link_curves & 1);
    }
    if (absrow >= 8) {
        if (!mixmem->mixer[2].sw)
            return 0;
        return absrow != 9 || !(mixmem->link_curves & 2);
    }
    return 1;
}

// Turns an object back into its absolute row: rowobj is indexed from the first visible row, so
// that row's number is added. Objects outside the rows, such as the title's, give -1.
static int row_of(const struct GuiObject *obj)
{
    for (int k = 0; k < MIXPAGE_ROWS; k++)
        if (mixmem->rowobj[k] && mixmem->rowobj[k] == obj)
            return GUI_ScrollableCurrentRow(&objs->scrollable) + k;
    return -1;
}

// The reverse of row_of. NULL means scrolled out of view or no scrollable on screen, and callers
// have to allow for that.
static struct GuiObject *visible_row(int absrow)
{
    int k = absrow - GUI_ScrollableCurrentRow(&objs->scrollable);
    return k >= 0 && k < MIXPAGE_ROWS && (objs->scrollable.header.flags & OBJ_IN_USE) ? mixmem->rowobj[k] : NULL;
}

static void apply_enable(int absrow, struct GuiObject *obj)
{
    if (!obj)
        return;
    int count;
    const struct RowDesc *d = &rows(&count)[absrow];
    int en = row_enabled(absrow);
    // These rows hold a button, not a text select, so they must not reach the cast below.
    if (d->kind == R_LINK || d->kind == R_TRIM) {
        GUI_ButtonEnable(obj, (u8)en);
        return;
    }
    if (d->kind == R_SRC)
        en = en && !src_disabled();
    struct guiTextSelect *ts = (struct guiTextSelect *)obj;
    GUI_TextSelectEnable(ts, (u8)en);
    // Changing a value and pressing it are enabled separately: a curve row can still change its
    // type while a press stays blocked for types that have no curve editor.
    if (d->kind == R_SRC || d->kind == R_SWITCH)
        GUI_TextSelectEnablePress(ts, (u8)en);
    else if (d->kind == R_CURVE)
        GUI_TextSelectEnablePress(ts, (u8)(en && row_mixer(d)->curve.type > CURVE_FIXED));
    GUI_Redraw(obj);
}

static void update_trim_button(void)
{
    if (mixmem->cur_template != MIXERTEMPLATE_COMPLEX)
        return;
    // The button may be scrolled out of view; row_cb makes the same test when it creates it again.
    struct GuiObject *obj = visible_row(COMPLEX_TRIM_ROW);
    if (obj)
        GUI_SetHidden(obj, !MIXER_SourceHasTrim(SRC_NUM(mixmem->cur_mixer->src)));
}

// Every visible row again, for a change that reaches several of them.
static void refresh_rows(void)
{
    int count;
    rows(&count);
    for (int r = 0; r < count; r++)
        apply_enable(r, visible_row(r));
    update_trim_button();
    MIXPAGE_RedrawGraphs();
}

/* ---- graphs ---- */

static s16 eval_mixer(s32 x, const struct Mixer *m)
{
    // Inversion acts on the input before the curve, so it mirrors the curve left to right rather
    // than flipping the output.
    if (SRC_IS_INV(m->src))
        x = -x;
    s32 y = CURVE_Evaluate(x, &m->curve);
    // Scale is a percentage and offset counts in steps of 100. A curve result of 8000 with scale
    // 50 and offset 10 gives 4000 + 1000 = 5000. The sum is kept in 32 bits and limited before it
    // is narrowed to s16.
    y = y * m->scalar / 100 + (s16)(m->offset * 100);
    if (y > GRAPH_MAX_Y)
        y = GRAPH_MAX_Y;
    if (y < -GRAPH_MAX_Y)
        y = -GRAPH_MAX_Y;
    return (s16)y;
}

static s16 graph_cb(s16 x, void *data)
{
    (void)data;
    return eval_mixer(x, mixmem->cur_mixer);
}

static u8 graph_point_cb(s16 *x, s16 *y, u8 pos, void *data)
{
    (void)data;
    // The graph has a single marker, position 0; returning 0 for the next position ends the list.
    // It shows where the source's present value lies on the curve.
    if (pos != 0)
        return 0;
    s32 v = mixmem->raw_copy[SRC_NUM(mixmem->cur_mixer->src)];
    // Held within the graph's horizontal range, so an input beyond it puts the marker at the edge.
    if (v > CHAN_MAX_VALUE)
        v = CHAN_MAX_VALUE;
    if (v < -CHAN_MAX_VALUE)
        v = -CHAN_MAX_VALUE;
    *x = (s16)v;
    *y = eval_mixer(v, mixmem->cur_mixer);
    return 1;
}

static u8 graph_touch_cb(s16 x, s16 y, void *data)
{
    (void)x;
    (void)y;
    (void)data;
    if (mixmem->cur_mixer->curve.type > CURVE_FIXED)
        open_curve(&mixmem->cur_mixer->curve);
    return 0;
}

// The channel as it would come out: the other destinations' model mixers, then the
// working ones, then the limit stage, all on a scratch copy of the page's inputs.
static s32 bar_cb(void *data)
{
    (void)data;
    s16 values[NUM_SOURCES + 1];
    memcpy(values, mixmem->raw_copy, sizeof(values));
    // Channel outputs are cleared because the mixers below work them out anew; the input values
    // before them are kept.
    memset(values + SRC_CH1, 0, sizeof(s16) * NUM_CHANNELS);
    for (int i = 0; i < NUM_MIXERS; i++) {
        const struct Mixer *m = &Model.mixers[i];
        // Empty slots are passed over, and so are the stored mixers of the edited channel, which
        // the working ones below replace.
        if (SRC_NUM(m->src) && m->dest != mixmem->channel)
            MIXER_ApplyMixer(m, values, NULL);
    }
    for (int i = 0; i < mixmem->num_mixers; i++)
        MIXER_ApplyMixer(&mixmem->mixer[i], values, NULL);
    // Uses the working limit, not the model's, so limit settings not yet saved show up in the bar.
    s32 v = MIXER_ApplyLimits(mixmem->channel, &mixmem->limit, values, NULL, APPLY_ALL);
    if (v > CHAN_MAX_VALUE)
        v = CHAN_MAX_VALUE;
    if (v < -CHAN_MAX_VALUE)
        v = -CHAN_MAX_VALUE;
    return v;
}

void MIXPAGE_RedrawGraphs(void)
{
    // Asks just for objects that draw_rows created for this template: a graph for these three, the
    // bar for Complex alone.
    u8 t = mixmem->cur_template;
    if (t == MIXERTEMPLATE_SIMPLE || t == MIXERTEMPLATE_EXPO_DR || t == MIXERTEMPLATE_COMPLEX)
        GUI_Redraw((struct GuiObject *)&objs->graph);
    if (t == MIXERTEMPLATE_COMPLEX)
        GUI_Redraw((struct GuiObject *)&objs->bar);
}

/* ---- rows ---- */

// Back from the curve editor onto the row that opened it.
static void return_from_curve(void)
{
    mixmem->curve_open = 0;
    // Taken before the screen is rebuilt. Rebuilding selects the template box, and that selection
    // stands if the curve was opened with no row selected.
    int offset = mixmem->return_offset;
    MIXPAGE_ChangeTemplate(1);
    if (offset >= 0 && mixmem->scrollable)
        GUI_SetSelected(GUI_ShowScrollableRowOffset(&objs->scrollable, offset));
}

static void open_curve(struct Curve *curve)
{
    // The curve editor replaces this screen, so the selected row is noted as a scroll offset; -1
    // means the selection was not in the rows.
    struct GuiObject *sel = GUI_GetSelected();
    mixmem->return_offset = sel && (sel->flags & OBJ_IN_SCROLLABLE)
                            ? (s16)GUI_ScrollableGetObjRowOffset(&objs->scrollable, sel) : -1;
    MIXPAGE_EditCurves(curve, return_from_curve);
}

// Steps the value by dir and returns the text of the result. Most texts are built in
// mixmem->tmpstr, which the rows share, so one must be used before the next is asked for.
static const char *row_value_cb(struct GuiObject *obj, int dir, void *data)
{
    int absrow = (int)(uintptr_t)data;
    int count;
    const struct RowDesc *d = &rows(&count)[absrow];
    struct Mixer *m = row_mixer(d);
    u8 changed = 0;
    s8 step = (s8)dir;
    char *buf = mixmem->tmpstr;
    switch (d->kind) {
    case R_SRC:
        if (src_disabled())
            return "None";
        if (dir) {
            // The helper steps the bare source number; the inversion flag is taken off for that
            // and put back afterwards.
            u8 src = (u8)GUI_TextSelectHelper(SRC_NUM(m->src), 1, NUM_SOURCES, step, 1, 1, &changed);
            m->src = (u8)(src | SRC_IS_INV(m->src));
        }
        if (changed) {
            sync_mixers();
            update_trim_button();
            MIXPAGE_RedrawGraphs();
        }
        return INPUT_SourceName(buf, m->src);
    case R_CURVE: {
        // Returns before the helper, so a linked curve cannot be stepped. Bit d->mixer - 1 belongs
        // to this rate.
        if (d->mixer > 0 && (mixmem->link_curves & (1 << (d->mixer - 1))) && !row_enabled(absrow))
            return "Linked";
        u8 type = (u8)GUI_TextSelectHelper(m->curve.type, 0, CURVE_MAX, step, 1, 1, &changed);
        if (changed) {
            m->curve.type = type & 0x7f;
            // Passes a new high-rate curve on to the linked rates. The rows are refreshed after
            // that, since changing to or from a fixed curve also enables or disables the source
            // row.
            sync_mixers();
            GUI_TextSelectEnablePress((struct guiTextSelect *)obj, m->curve.type > CURVE_FIXED);
            refresh_rows();
        }
        return CURVE_GetName(buf, &m->curve);
    }
    case R_SCALE:
    case R_OFFSET: {
        s8 *v = d->kind == R_SCALE ? &m->scalar : &m->offset;
        *v = (s8)GUI_TextSelectHelper(*v, -125, 125, step, 1, 5, &changed);
        if (changed)
            MIXPAGE_RedrawGraphs();
        snprintf(buf, sizeof(mixmem->tmpstr), "%d", *v);
        return buf;
    }
    case R_MIXERS: {
        // The lower limit is the current mixer's number, so cur_mixer cannot fall outside the
        // count: with mixer 3 current, the count stops at 3.
        int n = GUI_TextSelectHelper(mixmem->num_complex_mixers, cur_index() + 1, MIXPAGE_MAX_MIXERS, step, 1, 1, &changed);
        if (changed) {
            // A mixer brought back keeps what it had; a never used one starts on AIL.
            if (n > mixmem->num_complex_mixers && !SRC_NUM(mixmem->mixer[n - 1].src))
                mixmem->mixer[n - 1].src = 1;
            mixmem->num_complex_mixers = (u8)n;
            // Updates num_mixers, the upper limit of the page row, which is why that row is
            // redrawn next.
            sync_mixers();
            struct GuiObject *page_row = visible_row(COMPLEX_PAGE_ROW);
            if (page_row)
                GUI_Redraw(page_row);
            MIXPAGE_RedrawGraphs();
        }
        snprintf(buf, sizeof(mixmem->tmpstr), "%d", mixmem->num_complex_mixers);
        return buf;
    }
    case R_PAGE: {
        int n = GUI_TextSelectHelper(cur_index() + 1, 1, mixmem->num_mixers, step, 1, 1, &changed);
        if (changed) {
            // In Complex the rows edit cur_mixer, so moving it changes what the rows, trim button
            // and graphs show.
            mixmem->cur_mixer = &mixmem->mixer[n - 1];
            refresh_rows();
        }
        snprintf(buf, sizeof(mixmem->tmpstr), "%d", cur_index() + 1);
        return buf;
    }
    case R_SWITCH: {
        u8 was_set = SRC_NUM(m->sw) != 0;
        u8 sw = (u8)GUI_TextSelectHelper(SRC_NUM(m->sw), 0, NUM_SOURCES, step, 1, 1, &changed);
        m->sw = (u8)(sw | SRC_IS_INV(m->sw));
        // With no switch the inversion flag is dropped as well, because sync_mixers and
        // row_enabled take a nonzero sw as a switch being set.
        if (!sw)
            m->sw = 0;
        if (changed) {
            sync_mixers();
            // Gaining or losing the switch enables or disables that rate's rows; going from one
            // switch to another changes the output alone.
            if (mixmem->cur_template == MIXERTEMPLATE_EXPO_DR && was_set != (sw != 0))
                refresh_rows();
            else
                MIXPAGE_RedrawGraphs();
        }
        return INPUT_SourceName(buf, m->sw);
    }
    case R_MUX: {
        m->muxtype = (u8)GUI_TextSelectHelper(m->muxtype, 0, MUX_LAST - 1, step, 1, 1, &changed) & 0xf;
        if (changed)
            MIXPAGE_RedrawGraphs();
        return mux_names[m->muxtype];
    }
    default:
        return "";
    }
}

// Enter on a source or switch toggles its inversion; on a curve opens the curve editor.
static void row_press_cb(struct GuiObject *obj, void *data)
{
    int absrow = (int)(uintptr_t)data;
    int count;
    const struct RowDesc *d = &rows(&count)[absrow];
    struct Mixer *m = row_mixer(d);
    switch (d->kind) {
    case R_SRC:
        if (src_disabled())
            return;
        m->src ^= SRC_INVERT;
        // In Expo&DR the inverted source has to reach the other rates too; a switch belongs to one
        // mixer and needs no copying.
        sync_mixers();
        break;
    case R_SWITCH:
        // Without a switch there is nothing to invert, and setting the flag would make sw nonzero.
        if (!SRC_NUM(m->sw))
            return;
        m->sw ^= SRC_INVERT;
        break;
    case R_CURVE:
        // Checks the type and the row again, so a disabled or linked curve does not open.
        if (m->curve.type > CURVE_FIXED && row_enabled(absrow))
            open_curve(&m->curve);
        return;
    case R_PAGE: {
        int n = mixmem->num_mixers;
        // Zero ends the list for reorder_done_cb, so entries from an earlier use must be cleared.
        for (int i = 0; i < NUM_CHANNELS; i++)
            mixmem->list[i] = 0;
        PAGE_ShowReorderList(mixmem->list, (u8)n, (u8)cur_index(), MIXPAGE_MAX_MIXERS, reorder_text_cb, reorder_done_cb);
        return;
    }
    default:
        return;
    }
    GUI_Redraw(obj);
    MIXPAGE_RedrawGraphs();
}

static const char *button_text_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    int absrow = (int)(uintptr_t)data;
    int count;
    const struct RowDesc *d = &rows(&count)[absrow];
    if (d->kind == R_TRIM)
        return mixmem->cur_mixer->usetrim ? "Trim" : "No Trim";
    return d->mixer == 0 ? "Mid-Rate" : "Low-Rate";
}

static void button_press_cb(struct GuiObject *obj, const void *data)
{
    int absrow = (int)(uintptr_t)data;
    int count;
    const struct RowDesc *d = &rows(&count)[absrow];
    if (d->kind == R_TRIM) {
        mixmem->cur_mixer->usetrim ^= 1;
        GUI_Redraw(obj);
    } else {
        mixmem->link_curves ^= (u8)(1 << d->mixer);
        // Linking copies the high rate's curve at once. Unlinking copies nothing, so the rate goes
        // on from the curve it had while linked.
        sync_mixers();
        refresh_rows();
    }
    MIXPAGE_RedrawGraphs();
}

/* ---- reorder ---- */

static const char *reorder_text_cb(u8 value)
{
    if (value == 255)
        return "New";
    snprintf(mixmem->tmpstr, sizeof(mixmem->tmpstr), "%s %d", "Mixer", value);
    return mixmem->tmpstr;
}

// The list names old positions (1-based) or 255 for an added mixer.
static void reorder_done_cb(u8 *list)
{
    // A NULL list leaves the mixers as they are; the editor screen is rebuilt either way.
    if (list) {
        struct Mixer old[MIXPAGE_MAX_MIXERS];
        // The new order is written over the same array, so it must be read from a copy. With list
        // 2, 1, 255 slot 0 gets old mixer 2, slot 1 gets old mixer 1 and slot 2 a fresh one.
        memcpy(old, mixmem->mixer, sizeof(old));
        int cur = cur_index();
        int n = 0, new_cur = -1;
        for (int i = 0; i < MIXPAGE_MAX_MIXERS && list[i]; i++, n++) {
            if (list[i] == 255) {
                memset(&mixmem->mixer[n], 0, sizeof(mixmem->mixer[n]));
                MIXER_InitMixer(&mixmem->mixer[n], mixmem->channel);
                mixmem->mixer[n].src = 1;
            } else {
                mixmem->mixer[n] = old[list[i] - 1];
                // The current mixer is followed to its new place: in that example mixer 1, if
                // current, ends up at index 1. If it was dropped from the list, the last mixer
                // becomes current.
                if (list[i] - 1 == cur && new_cur < 0)
                    new_cur = n;
            }
        }
        if (n > 0) {
            mixmem->num_complex_mixers = (u8)n;
            mixmem->cur_mixer = &mixmem->mixer[new_cur >= 0 ? new_cur : n - 1];
        }
    }
    MIXPAGE_ChangeTemplate(1);
}

/* ---- layout ---- */

static int row_size_cb(int absrow, void *data)
{
    (void)data;
    // Used for Expo&DR alone. Captioned rows take two lines, one for the caption and one for the
    // value; link buttons and the linked rates' curves take one.
    return expo_rows[absrow].caption ? 2 : 1;
}

static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    int count;
    const struct RowDesc *d = &rows(&count)[absrow];
    struct LabelDesc desc = DEFAULT_FONT;
    desc.style = LABEL_LEFT_ROW;
    int vy = y;
    // A caption pushes the value down by 13 pixels; without one the value object starts at the top
    // of the row.
    if (d->caption) {
        GUI_CreateLabelBox(&objs->caption[relrow], 0, (u16)y, VALUE_W, 12, &desc, NULL, NULL, d->caption);
        if (d->line) {  // after the caption, which clears its box
            struct LabelDesc rule = desc;
            rule.fill_color = rule.outline_color = 0xFFFF;
            GUI_CreateRect(&objs->line[relrow], 0, (u16)y, VALUE_W, 1, &rule);
        }
        if (mixmem->cur_template != MIXERTEMPLATE_COMPLEX || d->kind != R_TRIM)
            vy = y + 13;
    }
    desc.style = LABEL_CENTER;
    void *row = (void *)(uintptr_t)absrow;
    struct GuiObject *obj;
    if (d->kind == R_TRIM || d->kind == R_LINK) {
        GUI_CreateButtonPlateText(&objs->button[relrow], 0, (u16)vy, VALUE_W, 12, &desc, button_text_cb, 0,
                                  button_press_cb, row);
        obj = (struct GuiObject *)&objs->button[relrow];
    } else {
        // Just the kinds that row_press_cb acts on get a press callback.
        int pressable = d->kind == R_SRC || d->kind == R_SWITCH || d->kind == R_CURVE || d->kind == R_PAGE;
        GUI_CreateTextSelectPlate(&objs->value[relrow], 0, (u16)vy, VALUE_W, 12, &desc,
                                  pressable ? row_press_cb : NULL, row_value_cb, row);
        obj = (struct GuiObject *)&objs->value[relrow];
    }
    // Recorded for getobj_cb, row_of and visible_row, which find the row's object through this
    // slot whether it is a button or a text select.
    mixmem->rowobj[relrow] = obj;
    apply_enable(absrow, obj);
    if (d->kind == R_TRIM)
        GUI_SetHidden(obj, !MIXER_SourceHasTrim(SRC_NUM(mixmem->cur_mixer->src)));
    return 1;
}

static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return mixmem->rowobj[relrow];
}

// Expo&DR: the graph shows the rate whose rows hold the selection.
static void selection_cb(struct GuiObject *obj)
{
    if (mixmem->cur_template != MIXERTEMPLATE_EXPO_DR || !obj)
        return;
    int r = row_of(obj);
    // Rows 3 to 6 belong to the mid rate and rows from 7 on to the low rate. Everything else,
    // including the -1 for the title's objects, shows the high rate.
    struct Mixer *m = r >= 3 && r <= 6 ? &mixmem->mixer[1] : r >= 7 ? &mixmem->mixer[2] : &mixmem->mixer[0];
    if (m != mixmem->cur_mixer) {
        mixmem->cur_mixer = m;
        MIXPAGE_RedrawGraphs();
    }
}

static const char *template_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed;
    // Planes stop at Complex; other model types can go on through the cyclic templates.
    int max = Model.type == MODELTYPE_PLANE ? MIXERTEMPLATE_COMPLEX : MIXERTEMPLATE_CYC3;
    mixmem->cur_template = (u8)GUI_TextSelectHelper(mixmem->cur_template, MIXERTEMPLATE_NONE, max, (s8)dir, 1, 1, &changed);
    // The partial rebuild leaves the title in place, and with it the template box whose callback
    // is running.
    if (changed)
        MIXPAGE_ChangeTemplate(0);
    return MIXER_TemplateName(mixmem->cur_template);
}

static void save_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    // If the model has no room for the mixers, the editor stays open with the edits intact.
    if (MIXPAGE_SaveMixers())
        leave_editor();
}

static void draw_title(void)
{
    struct LabelDesc desc = DEFAULT_FONT;
    desc.style = LABEL_UNDERLINE;
    desc.font_color = desc.fill_color = desc.outline_color = 0xFFFF;
    GUI_CreateLabelBox(&objs->chan, 0, 0, LCD_WIDTH, 12, &desc, MIXPAGE_ChanNameProtoCB, NULL,
                       (void *)(uintptr_t)mixmem->channel);
    desc = DEFAULT_FONT;
    desc.style = LABEL_CENTER;
    GUI_CreateTextSelectPlate(&objs->tmpl, 40, 0, 50, 12, &desc, NULL, template_cb, NULL);
    GUI_CreateButtonPlateText(&objs->save, 90, 0, 38, 12, &desc, NULL, 0, save_press_cb, "Save");
}

static void draw_rows(void)
{
    int count;
    rows(&count);
    // Drops pointers to rows of the previous layout, so row_of and visible_row cannot match a
    // stale object.
    memset(mixmem->rowobj, 0, sizeof(mixmem->rowobj));
    if (!count)
        return;
    int expo = mixmem->cur_template == MIXERTEMPLATE_EXPO_DR;
    // Simple and Complex use fixed rows of 26 pixels, a caption over a value. Expo&DR uses units
    // of 13 pixels and row_size_cb tells how many a row takes.
    GUI_CreateScrollable(&objs->scrollable, 0, 13, 64, 51, expo ? 13 : 26, (u8)count, row_cb, getobj_cb,
                         expo ? row_size_cb : NULL, NULL);
    mixmem->scrollable = (struct GuiObject *)&objs->scrollable;
    if (mixmem->cur_template == MIXERTEMPLATE_COMPLEX)
        GUI_CreateBarGraph(&objs->bar, 70, 14, 5, 49, -CHAN_MAX_VALUE, CHAN_MAX_VALUE, 1, bar_cb, NULL);
    GUI_CreateXYGraph(&objs->graph, 77, 14, 49, 49, -CHAN_MAX_VALUE, -GRAPH_MAX_Y, CHAN_MAX_VALUE, GRAPH_MAX_Y, 0, 0,
                      graph_cb, graph_point_cb, graph_touch_cb, NULL);
}

// full builds a new screen with the title; otherwise the title stays and the part below is
// replaced. It reads the working state in mixmem and loads nothing from the model, so edits
// survive it.
void MIXPAGE_ChangeTemplate(int full)
{
    // The other templates begin with the first mixer; Complex can keep the current one across a
    // rebuild.
    if (!(mixmem->cur_template == MIXERTEMPLATE_COMPLEX && cur_index() < mixmem->num_mixers + 1))
        mixmem->cur_mixer = mixmem->mixer;
    // A plane has no cyclic templates, so such a setting becomes none.
    if (Model.type == MODELTYPE_PLANE && mixmem->cur_template >= MIXERTEMPLATE_CYC1)
        mixmem->cur_template = MIXERTEMPLATE_NONE;
    // Has to come before drawing, since the page row takes num_mixers as its upper limit.
    sync_mixers();
    if (full) {
        PAGE_NewScreen(editor_cb, 1, NULL);
        GUI_SelectionNotify(selection_cb);
        draw_title();
        mixmem->editor_open = 1;
        mixmem->curve_open = 0;
    } else if (mixmem->scrollable) {
        GUI_RemoveHierObjects(mixmem->scrollable);
    }
    // draw_rows sets this again only if the template has rows, and callers test it before
    // selecting a row.
    mixmem->scrollable = NULL;
    draw_rows();
    // Default selection after a full rebuild; return_from_curve and save_and_stay move it back to
    // the former row afterwards.
    if (full)
        GUI_SetSelected((struct GuiObject *)&objs->tmpl);
}

void MIXPAGE_EditMixers(int dest)
{
    mixmem->cur_template = MIXER_GetTemplate(dest);
    MIXER_GetLimit(dest, &mixmem->limit);
    mixmem->channel = (u8)dest;
    mixmem->num_complex_mixers = 1;
    memset(mixmem->mixer, 0, sizeof(mixmem->mixer));
    for (int i = 0; i < MIXPAGE_MAX_MIXERS; i++) {
        MIXER_InitMixer(&mixmem->mixer[i], dest);
        // Source 0 marks a slot as never used, which the Mixers row checks when the count is
        // raised.
        mixmem->mixer[i].src = 0;
    }
    int n = 0;
    if (mixmem->cur_template != MIXERTEMPLATE_NONE) {
        n = MIXER_GetMixers(dest, mixmem->mixer, MIXPAGE_MAX_MIXERS);
        mixmem->num_complex_mixers = (u8)(n > 0 ? n : 1);
    }
    // Rates start out linked, and a stored rate whose curve differs from the high rate's is
    // unlinked. If just mixer 1 differs, 0xFF becomes 0xFE; rates that are not stored stay linked.
    mixmem->link_curves = 0xFF;
    if (mixmem->cur_template == MIXERTEMPLATE_EXPO_DR) {
        if (n >= 2 && memcmp(&mixmem->mixer[1].curve, &mixmem->mixer[0].curve, sizeof(struct Curve)))
            mixmem->link_curves &= (u8)~1;
        if (n >= 3 && memcmp(&mixmem->mixer[2].curve, &mixmem->mixer[0].curve, sizeof(struct Curve)))
            mixmem->link_curves &= (u8)~2;
    }
    memset(mixmem->raw_copy, 0, sizeof(mixmem->raw_copy));
    mixmem->cur_mixer = mixmem->mixer;
    mixmem->scrollable = NULL;
    MIXPAGE_ChangeTemplate(1);
}

int MIXPAGE_SaveMixers(void)
{
    sync_mixers();  // the curve editor saves too, after changing a curve a rate may follow
    MIXER_SetLimit(mixmem->channel, &mixmem->limit);
    // Read before it is overwritten, so it can be put back if the mixers do not fit.
    u8 old_template = MIXER_GetTemplate(mixmem->channel);
    MIXER_SetTemplate(mixmem->channel, mixmem->cur_template);
    if (MIXER_SetMixers(mixmem->mixer, mixmem->num_mixers))
        return 1;
    MIXER_SetTemplate(mixmem->channel, old_template);  // no room: the old group stays as it was
    return 0;
}

// Saved and rebuilt in place, so the release of the long press reaches no object.
static void save_and_stay(void)
{
    if (!MIXPAGE_SaveMixers())
        return;
    MUSIC_Play(MUSIC_SAVING);
    // Called before the screen is rebuilt while Enter is still held down.
    BUTTON_InterruptLongPress();
    struct GuiObject *sel = GUI_GetSelected();
    // 0xffff means no row was selected. The offset has to be read before the rebuild, which
    // selects the template box.
    u16 offset = 0xffff;
    int on_title = sel == (struct GuiObject *)&objs->tmpl || sel == (struct GuiObject *)&objs->save;
    if (sel && !on_title && mixmem->scrollable)
        offset = GUI_ScrollableGetObjRowOffset(&objs->scrollable, sel);
    struct GuiObject *title_sel = sel == (struct GuiObject *)&objs->save ? (struct GuiObject *)&objs->save : (struct GuiObject *)&objs->tmpl;
    MIXPAGE_ChangeTemplate(1);
    if (offset != 0xffff && mixmem->scrollable)
        GUI_SetSelected(GUI_ShowScrollableRowOffset(&objs->scrollable, offset));
    else
        GUI_SetSelected(title_sel);
}

// Goes back to the channel list at the channel that was on top. Nothing is saved here, so callers
// that want to keep the edits save first.
static void leave_editor(void)
{
    mixmem->editor_open = 0;
    // selection_cb works on the editor's rows and cur_mixer, so it must not run for selections on
    // the next page.
    GUI_SelectionNotify(NULL);
    PAGE_MixerInit(mixmem->top_channel);
}

static u8 editor_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // Events that are neither a press nor a long press are taken here and go no further.
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & CHAN_ButtonMask(BUT_EXIT)) {
        leave_editor();
        return 1;
    }
    // Holding Enter saves and stays in the editor, unlike the Save button, which leaves after
    // saving. Other presses return 0 as not taken.
    if ((flags & BUTTON_LONGPRESS) && (buttons & CHAN_ButtonMask(BUT_ENTER))) {
        save_and_stay();
        return 1;
    }
    return 0;
}
