// "Telemetry config" (the model's six telemetry alarms) and "Telemetry monitor" (received
// values on two sub-pages, stale ones inverted).
#include "pages/telemetry_pages.h"
#include "pages/pages.h"
#include "gui/gui.h"
#include "config/display.h"
#include "core/model.h"
#include "services/buttons.h"
#include "services/telemetry.h"
#include <stdio.h>
#include <string.h>

// Edits the model's telemetry alarms and shows received telemetry values. On the alarm page
// alarm_row_cb builds each row, and the selector callbacks both step and format their value,
// writing straight into Model. The monitor is driven by constant layout tables: show_page builds
// labels from them, entry_cb makes their text and PAGE_TelemtestEvent restyles them by comparing
// Telemetry with the copy in tp->last. current_page chooses the table and outlives a visit. Both
// pages first ask check_telemetry and, when it fails, show only its message.
static struct telemconfig_obj *const cgui = &gui_objs.u.telemconfig;
static struct telemtest_obj *const tgui = &gui_objs.u.telemtest;
// tp->str is scratch space for several callbacks: a text in it lasts only until the next one
// writes there.
static struct telemtest_page *const tp = &pagemem.telemtest_page;


// SUB_UNAVAILABLE marks a monitor that has no value labels, so the event handler must not touch
// them.
enum { SUB_VALUES = 0, SUB_GPS, SUB_UNAVAILABLE };
static int current_page;  // SUB_*: the monitor's sub-page

// The message label of a page without telemetry; false when telemetry is unavailable.
static u8 check_telemetry(struct guiLabel *label, char *buffer)
{
    // The limit is the size of tp->str, 24 * 2 = 48 characters, so a caller has to pass a buffer
    // at least that long.
    if (PAGE_TelemStateCheck(buffer, TELEM_TEXT_LEN * 2))
        return 1;
    GUI_CreateLabelBox(label, 20, 10, 0, 0, &Display.styles[STYLE_DEFAULT], NULL, NULL, buffer);
    return 0;
}

// --- alarm configuration ---

static int last_alarm_source(void)
{
    // Only the layout's own values: higher numbers have no name and nothing fills them.
    return TELEMETRY_Type() == TELEM_DSM ? (int)TELEM_DSM_LAST : (int)TELEM_DEVO_LAST;
}

static const char *source_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    u8 changed = 0;
    // Source 0 means the alarm has no value; it is what disables the threshold selector below.
    Model.telem_alarm[i] = (u8)GUI_TextSelectHelper(Model.telem_alarm[i], 0, last_alarm_source(),
                                                    (s8)dir, 1, 1, &changed);
    // Column 2 is the threshold selector in alarm_getobj_cb, so the two must change together. The
    // result may be null, hence the test before it is used.
    struct GuiObject *threshold = GUI_GetScrollableObj(&cgui->scrollable, i, 2);
    if (changed && threshold) {
        // its range and unit follow the value; without a value it cannot change
        GUI_TextSelectEnable((struct guiTextSelect *)threshold, Model.telem_alarm[i] != 0);
        _GUI_Redraw(threshold);
    }
    return TELEMETRY_ShortName(tp->str, Model.telem_alarm[i]);
}

static const char *compare_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    // Each alarm owns one bit of telem_flags, set for "<=" and clear for ">=": row 2 uses 1 << 2 =
    // 4. The other alarms' bits are kept when this one is written back.
    u8 bit = (u8)(1 << i);
    int below = GUI_TextSelectHelper((Model.telem_flags & bit) ? 1 : 0, 0, 1, (s8)dir, 1, 1, NULL);
    Model.telem_flags = below ? (Model.telem_flags | bit) : (Model.telem_flags & ~bit);
    return below ? "<=" : ">=";
}

static const char *threshold_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    int n = Model.telem_alarm[i];
    // Leaves before a maximum is looked up for no value, and keeps the stored threshold as it is.
    if (n == 0)
        return "----";
    int max = TELEMETRY_GetMaxValue(n);
    // Wide ranges get coarser steps: a maximum of 256 or less moves by 1 and 10, a larger one by
    // 10 and 100.
    int small = max <= 256 ? 1 : 10;
    Model.telem_alarm_val[i] = (u16)GUI_TextSelectHelper(Model.telem_alarm_val[i], 0, max, (s8)dir,
                                                         small, small * 10, NULL);
    // Emptied first, so that text left by another callback cannot show through if nothing is
    // written.
    tp->str[0] = 0;
    return TELEMETRY_GetValueStrByValue(tp->str, n, Model.telem_alarm_val[i]);
}

// absrow is the alarm's index in Model and goes to the callbacks; relrow is the position on screen
// and picks the widgets, which are reused as the list scrolls. Mixing them up would edit the wrong
// alarm or run past the arrays.
static u8 alarm_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    void *idx = (void *)(intptr_t)absrow;
    snprintf(cgui->numstr[relrow], sizeof(cgui->numstr[relrow]), "%d", absrow + 1);
    GUI_CreateLabelBox(&cgui->idx[relrow], 0, y, 9, 12, &Display.styles[STYLE_TINY], NULL, NULL,
                       cgui->numstr[relrow]);
    // Four blank columns between neighbouring selectors and between each arrow and the
    // widest text ("FadesA", ">=", "20000"): ">=" close to its left arrow reads as "<>=".
    GUI_CreateTextSelectPlate(&cgui->source[relrow], 9, y, 43, 12, &Display.styles[STYLE_DEFAULT],
                              NULL, source_cb, idx);
    GUI_CreateTextSelectPlate(&cgui->compare[relrow], 56, y, 22, 12, &Display.styles[STYLE_TINY],
                              NULL, compare_cb, idx);
    GUI_CreateTextSelectPlate(&cgui->threshold[relrow], 82, y, 39, 12,
                              &Display.styles[STYLE_DEFAULT], NULL, threshold_cb, idx);
    GUI_TextSelectEnable(&cgui->threshold[relrow], Model.telem_alarm[absrow] != 0);
    // The number of selectable columns, which has to agree with alarm_getobj_cb.
    return 3;
}

static struct GuiObject *alarm_getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    // Negative columns count from the end: -1 becomes 2, the threshold.
    if (col < 0)
        col += 3;
    switch (col) {
    case 0: return (struct GuiObject *)&cgui->source[relrow];
    case 1: return (struct GuiObject *)&cgui->compare[relrow];
    default: return (struct GuiObject *)&cgui->threshold[relrow];
    }
}

void PAGE_TelemconfigInit(int page)
{
    (void)page;
    if (!check_telemetry(&cgui->msg, tp->str))
        return;
    PAGE_ShowHeader("Telemetry config");
    // Rows 13 apart and 12 high put the fourth one at 39..50, just inside the 51 pixels; that is
    // why the widget arrays hold ALARM_ROWS_SHOWN entries.
    GUI_CreateScrollable(&cgui->scrollable, 0, 13, 128, 51, 13, NUM_TELEM_ALARMS, alarm_row_cb,
                         alarm_getobj_cb, NULL, NULL);
}

// --- monitor ---

// Layout entries: kind (high nibble) and row (low nibble), x, width, number; a number of
// 0 ends a list.
struct LayoutEntry {
    // What number means depends on the kind: an index into header_text for K_HEADER, the printed
    // digit for K_INDEX, a telemetry value for names and values.
    u8 kind_row, x, width, number;
};
// Value kinds start at 0x8 so that is_value needs a single comparison; a new kind that is not a
// value must stay below it.
enum { K_INDEX = 0x1, K_HEADER = 0x2, K_NAME = 0x3, K_NAME_24 = 0x4, K_VALUE = 0x8,
       K_VALUE_12 = 0x9, K_VALUE_36 = 0xA };
#define E(kind, row, x, w, n) {(u8)(((kind) << 4) | (row)), x, w, n}
// Lies outside the text table, so header_text tests for it before indexing.
#define HDR_ARROW 255

struct SubPage {
    const struct LayoutEntry *header;
    const struct LayoutEntry *layout;
    u8 rows, row_height;
};

// With its arrow this list fills all TELEM_HEADERS labels; a further entry would not be shown
// unless that constant grows.
static const struct LayoutEntry devo_header[] = {
    E(K_HEADER, 0, 8, 35, 1), E(K_HEADER, 0, 45, 35, 2), E(K_HEADER, 0, 88, 35, 3),
    E(K_HEADER, 0, 117, 10, HDR_ARROW), {0, 0, 0, 0}};
static const struct LayoutEntry devo_layout[] = {
    E(K_INDEX, 0, 0, 8, 1), E(K_VALUE, 0, 8, 35, TELEM_DEVO_TEMP1),
    E(K_VALUE, 0, 48, 35, TELEM_DEVO_VOLT1), E(K_VALUE, 0, 87, 35, TELEM_DEVO_RPM1),
    E(K_INDEX, 1, 0, 8, 2), E(K_VALUE, 1, 8, 35, TELEM_DEVO_TEMP2),
    E(K_VALUE, 1, 48, 35, TELEM_DEVO_VOLT2), E(K_VALUE, 1, 87, 35, TELEM_DEVO_RPM2),
    E(K_INDEX, 2, 0, 8, 3), E(K_VALUE, 2, 8, 35, TELEM_DEVO_TEMP3),
    E(K_VALUE, 2, 48, 35, TELEM_DEVO_VOLT3),
    E(K_INDEX, 3, 0, 8, 4), E(K_VALUE, 3, 8, 35, TELEM_DEVO_TEMP4), {0, 0, 0, 0}};
static const struct LayoutEntry dsm_header[] = {
    E(K_HEADER, 0, 8, 35, 13), E(K_HEADER, 0, 117, 10, HDR_ARROW), {0, 0, 0, 0}};
// These 20 entries use up TELEM_LAYOUT_MAX. Labels and text buffers are indexed by layout
// position, so another entry needs a larger constant first.
static const struct LayoutEntry dsm_layout[] = {
    E(K_HEADER, 0, 0, 8, 5), E(K_VALUE, 0, 7, 35, TELEM_DSM_FADESA),
    E(K_HEADER, 0, 43, 8, 6), E(K_VALUE, 0, 50, 35, TELEM_DSM_FADESB),
    E(K_HEADER, 0, 86, 8, 9), E(K_VALUE, 0, 93, 35, TELEM_DSM_FRAMELOSS),
    E(K_HEADER, 1, 0, 8, 7), E(K_VALUE, 1, 7, 35, TELEM_DSM_FADESL),
    E(K_HEADER, 1, 43, 8, 8), E(K_VALUE, 1, 50, 35, TELEM_DSM_FADESR),
    E(K_HEADER, 1, 86, 8, 10), E(K_VALUE, 1, 93, 35, TELEM_DSM_HOLDS),
    E(K_HEADER, 2, 0, 25, 1), E(K_VALUE, 2, 25, 35, TELEM_DSM_TEMP),
    E(K_HEADER, 2, 61, 25, 11), E(K_VALUE, 2, 86, 35, TELEM_DSM_VOLT2),
    E(K_HEADER, 3, 0, 25, 12), E(K_VALUE, 3, 25, 35, TELEM_DSM_VOLT1),
    E(K_HEADER, 3, 61, 25, 3), E(K_VALUE, 3, 86, 35, TELEM_DSM_RPM), {0, 0, 0, 0}};
static const struct LayoutEntry gps_header[] = {
    E(K_HEADER, 0, 8, 35, 4), E(K_HEADER, 0, 117, 10, HDR_ARROW), {0, 0, 0, 0}};
// Each row stacks two name and value pairs, at offsets 0, 12, 24 and 36; the last row has only the
// time.
static const struct LayoutEntry gps_layout[] = {
    E(K_NAME, 0, 0, 121, TELEM_GPS_LAT), E(K_VALUE_12, 0, 0, 121, TELEM_GPS_LAT),
    E(K_NAME_24, 0, 0, 121, TELEM_GPS_LONG), E(K_VALUE_36, 0, 0, 121, TELEM_GPS_LONG),
    E(K_NAME, 1, 0, 121, TELEM_GPS_ALT), E(K_VALUE_12, 1, 0, 121, TELEM_GPS_ALT),
    E(K_NAME_24, 1, 0, 121, TELEM_GPS_SPEED), E(K_VALUE_36, 1, 0, 121, TELEM_GPS_SPEED),
    E(K_NAME, 2, 0, 121, TELEM_GPS_TIME), E(K_VALUE_12, 2, 0, 121, TELEM_GPS_TIME),
    {0, 0, 0, 0}};

static const struct SubPage devo_page = {devo_header, devo_layout, 4, 13};
static const struct SubPage dsm_page = {dsm_header, dsm_layout, 4, 13};
// A row of 52 pixels is taller than the 51-pixel view, so scrolling moves by a whole group of
// values.
static const struct SubPage gps_page = {gps_header, gps_layout, 3, 52};

// The result depends on current_page at the moment of the call. Labels hold only an index into the
// layout, so after current_page changes show_page must rebuild them before they are drawn again.
static const struct SubPage *sub_page(void)
{
    if (current_page == SUB_GPS)
        return &gps_page;
    return TELEMETRY_Type() == TELEM_DSM ? &dsm_page : &devo_page;
}

static int entry_kind(const struct LayoutEntry *e) { return e->kind_row >> 4; }
static int entry_row(const struct LayoutEntry *e) { return e->kind_row & 0x0f; }
static int is_value(const struct LayoutEntry *e) { return entry_kind(e) >= K_VALUE; }

static const char *header_text(int n)
{
    static const char *const texts[] = {"", "Temp", "Volt", "RPM", "GPS", "A", "B", "L", "R",
                                        "F", "H", "RxV", "Bat", "DSM"};
    // The arrow points to the other sub-page and matches the button PAGE_TelemtestAction accepts
    // there.
    if (n == HDR_ARROW)
        return current_page == SUB_GPS ? "<-" : "->";
    return n < (int)(sizeof(texts) / sizeof(texts[0])) ? texts[n] : "";
}

// Texts of the entries are built in the entry's own buffer: several labels of a row are
// drawn in one refresh.
static const char *entry_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    int idx = (int)(intptr_t)data;
    const struct LayoutEntry *e = &sub_page()->layout[idx];
    char *s = tgui->str[idx];
    switch (entry_kind(e)) {
    case K_INDEX: snprintf(s, TELEM_TEXT_LEN, "%d", e->number); break;
    case K_HEADER: return header_text(e->number);
    case K_NAME:
    case K_NAME_24: {
        // The short name needs its own buffer, since snprintf may not read from the buffer it
        // writes to.
        char name[TELEM_TEXT_LEN];
        snprintf(s, TELEM_TEXT_LEN, "%s:", TELEMETRY_ShortName(name, e->number));
        break;
    }
    default:
        s[0] = 0;
        TELEMETRY_GetValueStr(s, e->number);
        break;
    }
    return s;
}

// Kinds without an offset in their name sit at the top of the row. A GPS row starting at y = 0 has
// its second value at 36.
static int entry_y_offset(int kind)
{
    switch (kind) {
    case K_NAME_24: return 24;
    case K_VALUE_12: return 12;
    case K_VALUE_36: return 36;
    }
    return 0;
}

static u8 monitor_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)relrow;
    (void)data;
    const struct LayoutEntry *layout = sub_page()->layout;
    // Walks the whole list for every row, so entries need not be sorted by row; only the
    // terminator must come last.
    for (int i = 0; layout[i].number; i++) {
        const struct LayoutEntry *e = &layout[i];
        if (entry_row(e) != absrow)
            continue;
        int kind = entry_kind(e);
        const struct LabelDesc *desc = kind == K_INDEX ? &Display.styles[STYLE_TINY]
                                       : is_value(e)   ? &tp->font
                                                       : &Display.styles[STYLE_DEFAULT];
        // The label is picked by layout position i, not by relrow, which lets the event handler
        // find an entry's label without a search.
        GUI_CreateLabelBox(&tgui->box[i], e->x, y + entry_y_offset(kind), e->width, 12, desc,
                           entry_cb, NULL, (void *)(intptr_t)i);
    }
    return 0;
}

static void show_page(void)
{
    const struct SubPage *p = sub_page();
    // The old labels must go first: a change of sub-page reuses the same objects for another
    // layout.
    PAGE_RemoveAllObjects();
    // Prepared before the scrollable is created, because monitor_row_cb gives value labels the
    // address of this style. The first event then switches the visible ones to a box style from
    // Display.
    tp->font = Display.styles[STYLE_TINY];
    tp->font.font_color = 0xffff;
    tp->font.fill_color = 0;
    tp->font.style = LABEL_SQUAREBOX;
    for (int i = 0; p->header[i].number && i < TELEM_HEADERS; i++) {
        const struct LayoutEntry *e = &p->header[i];
        const struct LabelDesc *desc = e->number == HDR_ARROW ? &Display.styles[STYLE_TINY]
                                                              : &Display.styles[STYLE_DEFAULT];
        GUI_CreateLabelBox(&tgui->header[i], e->x, 0, e->width, 12, desc, NULL, NULL,
                           header_text(e->number));
    }
    PAGE_ShowHeader("");
    GUI_CreateScrollable(&tgui->scrollable, 0, 13, 128, 51, p->row_height, p->rows,
                         monitor_row_cb, NULL, NULL, NULL);  // nothing to select
    // Gives the next event a baseline, so only values that arrive after this drawing count as
    // changed.
    tp->last = Telemetry;
}

u8 PAGE_TelemtestAction(u32 button, u8 flags, void *data)
{
    (void)data;
    // A result of 0 leaves the button unhandled, 1 means it was used here.
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 0;
    if (button & CHAN_ButtonMask(BUT_EXIT)) {
        labelDesc.font = Display.styles[STYLE_DEFAULT].font;
        PAGE_ChangeByID(PAGEID_MENU, -1);
        return 1;
    }
    // Right works only on the values and Left only on GPS, so the pages do not wrap around. In
    // SUB_UNAVAILABLE neither matches and just Exit works.
    if ((current_page == SUB_VALUES && (button & CHAN_ButtonMask(BUT_RIGHT))) ||
        (current_page == SUB_GPS && (button & CHAN_ButtonMask(BUT_LEFT)))) {
        current_page = current_page == SUB_VALUES ? SUB_GPS : SUB_VALUES;
        show_page();
        return 1;
    }
    return 0;
}

void PAGE_TelemtestInit(int page)
{
    (void)page;
    if (!check_telemetry(&tgui->msg, tp->str)) {
        // This also drops a remembered GPS sub-page.
        current_page = SUB_UNAVAILABLE;
        return;
    }
    // A visit after one without telemetry opens the protocol's own values.
    if (current_page == SUB_UNAVAILABLE)
        current_page = SUB_VALUES;
    show_page();
}

void PAGE_TelemtestEvent(void)
{
    if (current_page == SUB_UNAVAILABLE)
        return;
    const struct LayoutEntry *layout = sub_page()->layout;
    // Only rows in view are touched; with first = 1 and visible = 3 these are rows 1 to 3. The
    // layout also lists rows whose labels may not have been built.
    int first = GUI_ScrollableCurrentRow(&tgui->scrollable);
    int visible = GUI_ScrollableVisibleRows(&tgui->scrollable);
    for (int i = 0; layout[i].number; i++) {
        const struct LayoutEntry *e = &layout[i];
        int row = entry_row(e);
        if (!is_value(e) || row < first || row >= first + visible)
            continue;
        struct guiLabel *label = &tgui->box[i];
        // A changed value is redrawn in the normal box without asking whether it is stale.
        if (_TELEMETRY_GetValue(&Telemetry, e->number) != _TELEMETRY_GetValue(&tp->last, e->number)) {
            GUI_SetLabelDesc(label, &Display.styles[STYLE_NORMALBOX]);
            GUI_Redraw(label);
        } else {
            // An equal value may still have been received again, so the update state decides, not
            // the comparison.
            int stale = !TELEMETRY_IsUpdated(e->number);
            GUI_SetLabelDesc(label, &Display.styles[stale ? STYLE_NORMALBOXNEG : STYLE_NORMALBOX]);
        }
    }
    // Copied whole, rows out of view included; those take their text from the current record when
    // they are drawn.
    tp->last = Telemetry;
}

void TELEMPAGE_Reset(void)
{
    current_page = SUB_VALUES;
}
