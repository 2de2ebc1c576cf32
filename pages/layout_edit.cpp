// "Main page config": the main page's elements as a list (source, delete, toggle icons),
// the four quick-page slots and loading a layout file.
#include "pages/layout_edit.h"
#include "pages/pages.h"
#include "pages/page_names.h"
#include "gui/gui.h"
#include "config/display.h"
#include "core/model.h"
#include "mixer/inputs.h"
#include "services/buttons.h"
#include <stdio.h>

// Shows the main page's configuration as one scrollable list and edits the model in place:
// elements grouped by kind, then the quick-page slots, then "Load". PAGE_MainLayoutInit counts the
// listed elements once and hands that number to the row callbacks, which derive from it the
// section a row belongs to. The widgets carry element indexes, not row numbers. A change in the
// number or order of elements therefore needs a rebuild through PAGE_MainLayoutInit, as
// delete_element does. current_selected carries the list position across rebuilds.
static struct layout_obj *const gp = &gui_objs.u.layout;
static struct layout_page *const lp = &pagemem.layout_page;

static u16 current_selected;  // list position restored whenever the list is rebuilt

#define DEFAULT_STYLE (&Display.styles[STYLE_DEFAULT])
// A mark kept in an element's src while "Delete" is shown. All bits are set, so the tests for
// SRC_INVERT recognise it.
#define SRC_DELETE 0xff

// Kinds in list order; H-trims are listed with the V-trims. Big-boxes are not listed:
// they show nothing on this screen.
static const u8 list_kinds[] = {ELEM_SMALLBOX, ELEM_TOGGLE, ELEM_BAR, ELEM_VTRIM, ELEM_MODELICO};

static int map_kind(int type) { return type == ELEM_HTRIM ? ELEM_VTRIM : type; }

static int used_elements(void)
{
    int n = 0;
    // An element with y = 0 ends the list, so used elements must be packed at the front: one
    // behind a gap would not be seen.
    while (n < NUM_ELEMS && Model.pagecfg[n].y)
        n++;
    return n;
}

// Element index of list row r, or -1.
static int row_element(int r)
{
    // Walks the kinds in list order and, within a kind, the elements in model order; r counts down
    // only on a match, as && stops before r-- otherwise. For toggle, small box, toggle in the
    // model, row 0 gives element 1, row 1 gives element 0 and row 2 gives element 2.
    int used = used_elements();
    for (unsigned k = 0; k < sizeof(list_kinds); k++)
        for (int i = 0; i < used; i++)
            if (map_kind(Model.pagecfg[i].type) == list_kinds[k] && r-- == 0)
                return i;
    return -1;
}

static int listed_elements(void)
{
    // Probes rows until none is found. The result can be smaller than used_elements(), as big
    // boxes have no row.
    int n = 0;
    while (row_element(n) >= 0)
        n++;
    return n;
}

int elem_abs_to_rel(int index)
{
    // Counts the earlier elements of the same kind, from 0. With a V-trim, a box and an H-trim in
    // slots 0 to 2, slot 2 gives 1 and is named "Trimbar2".
    int kind = map_kind(Model.pagecfg[index].type), rel = 0;
    for (int i = 0; i < index; i++)
        if (map_kind(Model.pagecfg[i].type) == kind)
            rel++;
    return rel;
}

static const char *short_kind_name(int type)
{
    switch (map_kind(type)) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX: return "Box";
    case ELEM_TOGGLE: return "Toggle";
    case ELEM_VTRIM: return "Trimbar";
    case ELEM_MODELICO: return "Model";
    }
    return "";
}

static const char *elem_name_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    int d = (int)(intptr_t)data;
    snprintf(lp->str, sizeof(lp->str), "%s%d", short_kind_name(Model.pagecfg[d].type),
             elem_abs_to_rel(d) + 1);
    return lp->str;
}

static void delete_element(int d)
{
    // Closes the gap so that the used elements stay packed: deleting 1 of 4 moves 2 to 1 and 3 to
    // 2, then ends the list at slot 3. The rebuild is required because existing widgets still hold
    // the old indexes.
    int used = used_elements();
    for (int i = d; i < used - 1; i++)
        Model.pagecfg[i] = Model.pagecfg[i + 1];
    Model.pagecfg[used - 1].y = 0;
    PAGE_MainLayoutInit(0);
}

static void source_press_cb(struct GuiObject *obj, void *data)
{
    int d = (int)(intptr_t)data;
    // A press acts only while the row shows "Delete".
    if (!(Model.pagecfg[d].src & SRC_INVERT))
        return;
    // Noted before the deletion, whose rebuild reads it and replaces the widgets.
    current_selected = GUI_ScrollableGetObjRowOffset(&gp->scrollable, obj);
    delete_element(d);
}

// Steps src of an element of the given type (bit 7 clear).
static u8 step_source(int type, u8 src, int dir)
{
    switch (type) {
    case ELEM_TOGGLE: {
        u8 changed = 0;
        int v = GUI_TextSelectHelper(src, 0, NUM_SOURCES, (s8)dir, 1, 1, &changed);
        if (changed)
            v = (int)INPUT_GetAbbrevSource(src, (unsigned)v, dir);
        // A search that ran past the last source leaves the old one in place.
        return (u8)(v > NUM_SOURCES ? src : v);
    }
    case ELEM_BAR: return (u8)GUI_TextSelectHelper(src, 0, NUM_OUT_CHANNELS + NUM_VIRT_CHANNELS,
                                                   (s8)dir, 1, 1, NULL);
    case ELEM_VTRIM:
    case ELEM_HTRIM: return (u8)GUI_TextSelectHelper(src, 0, NUM_TRIMS, (s8)dir, 1, 1, NULL);
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX: return (u8)GUI_TextSelectHelper(src, 0, 35, (s8)dir, 1, 1, NULL);
    }
    return src;  // the model picture has no source
}

static const char *source_text(int type, u8 src)
{
    char *s = lp->str;
    switch (type) {
    case ELEM_TOGGLE: return INPUT_SourceNameAbbrevSwitch(s, src);
    // A bar's source counts channels from 1, while the naming function counts inputs first: 1
    // becomes NUM_INPUTS + 1, and 0 stays "none".
    case ELEM_BAR: return INPUT_SourceName(s, src ? src + NUM_INPUTS : 0);
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        if (!src)
            return "None";
        snprintf(s, sizeof(lp->str), "Trim%d", src);
        return s;
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX: return GetBoxSource(s, src);
    }
    return "";
}

static const char *source_cb(struct GuiObject *obj, int dir, void *data)
{
    int d = (int)(intptr_t)data;
    struct Element *e = &Model.pagecfg[d];
    u8 src = e->src;
    // "Delete" sits one step left of source 0. Stepping right from it goes to 0, not to the source
    // chosen earlier; stepping left again changes nothing. With dir 0 the mark is kept, so a
    // redraw does not lose it.
    if (dir < 0 && src == 0)
        src = SRC_DELETE;
    else if (dir > 0 && src == SRC_DELETE)
        src = 0;
    else if (!(src & SRC_INVERT))
        src = step_source(e->type, src, dir);
    e->src = src;
    // Keeps the press in step with the text: only a row on "Delete" can be pressed.
    GUI_TextSelectEnablePress((struct guiTextSelect *)obj, (src & SRC_INVERT) != 0);
    return (src & SRC_INVERT) ? "Delete" : source_text(e->type, src);
}

static void toggle_press_cb(struct GuiObject *obj, const void *data)
{
    // Kept for the return from the icon chooser, which builds this list anew.
    current_selected = GUI_ScrollableGetObjRowOffset(&gp->scrollable, obj);
    TGLICO_Select(obj, data);
}

static const char *quick_label_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    snprintf(lp->str, sizeof(lp->str), "%s %d", "Menu", (int)(intptr_t)data + 1);
    return lp->str;
}

static const char *quick_page_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int k = (int)(intptr_t)data;
    u8 *slot = &Model.quickpage[k];
    u8 changed = 0;
    int first = PAGE_GetStartPage(), last = PAGE_GetNumPages() - 1;
    // With dir 0 the slot is used as it stands, so drawing does not alter a stored value outside
    // the range.
    int v = dir ? GUI_TextSelectHelper(*slot, first, last, (s8)dir, 1, 1, &changed) : *slot;
    int step = dir > 0 ? 1 : -1;
    // Goes on in the direction of the step past pages that are not valid: if 5 and 6 are not, a
    // step right from 4 lands on 7. If none is left before the end, the slot keeps its page.
    if (changed)
        while (v >= first && v <= last && !PAGE_IsValid(v))
            v += step;
    if (changed && v >= first && v <= last)
        *slot = (u8)v;
    return PAGE_GetName(*slot);
}

static void load_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    MODELPage_ShowLoadSave(LOADSAVE_LAYOUT, PAGE_MainLayoutInit);
}

static int row_size_cb(int absrow, void *data)
{
    int n = (int)(intptr_t)data;
    // A quick page takes two lines, its label above and its selector below; the other rows take
    // one.
    return absrow >= n && absrow < n + NUM_QUICKPAGES ? 2 : 1;
}

static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    int n = (int)(intptr_t)data;
    if (absrow < n) {
        // Looked up each time the row is built, since rows follow the grouped order and not the
        // model's.
        int d = row_element(absrow);
        void *idx = (void *)(intptr_t)d;
        int toggle = Model.pagecfg[d].type == ELEM_TOGGLE;
        if (toggle)
            GUI_CreateButtonPlateText(&gp->first[relrow].but, 0, y, 50, 12, DEFAULT_STYLE,
                                      elem_name_cb, 0, toggle_press_cb, idx);
        else
            GUI_CreateLabelBox(&gp->first[relrow].label, 0, y, 56, 12, DEFAULT_STYLE, elem_name_cb,
                               NULL, idx);
        GUI_CreateTextSelectPlate(&gp->value[relrow], 56, y, 68, 12, DEFAULT_STYLE,
                                  source_press_cb, source_cb, idx);
        // Rows are created again as the list scrolls, so an element left on "Delete" needs its
        // press enabled here too.
        GUI_TextSelectEnablePress(&gp->value[relrow], (Model.pagecfg[d].src & SRC_INVERT) != 0);
        // The number of selectable objects in the row: a toggle has its icon button besides the
        // source. It must agree with getobj_cb.
        return toggle ? 2 : 1;
    }
    if (absrow < n + NUM_QUICKPAGES) {
        void *k = (void *)(intptr_t)(absrow - n);
        GUI_CreateLabelBox(&gp->first[relrow].label, 0, y, 56, 12, DEFAULT_STYLE, quick_label_cb,
                           NULL, k);
        GUI_CreateTextSelectPlate(&gp->value[relrow], 0, y + 12, 124, 12, DEFAULT_STYLE, NULL,
                                  quick_page_cb, k);
        return 1;
    }
    GUI_CreateButtonPlateText(&gp->first[relrow].but, 0, y, 124, 12, DEFAULT_STYLE, NULL, 0,
                              load_press_cb, "Load");
    return 1;
}

static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    int n = (int)(intptr_t)data;
    // relrow counts from the top of the visible part, while the sections are told apart by
    // position in the whole list.
    int absrow = GUI_ScrollableCurrentRow(&gp->scrollable) + relrow;
    if (absrow >= n + NUM_QUICKPAGES)
        return (struct GuiObject *)&gp->first[relrow].but;
    // absrow < n must be tested first: for a quick-page row row_element returns -1, which would
    // index before the array.
    int toggle = absrow < n && Model.pagecfg[row_element(absrow)].type == ELEM_TOGGLE;
    if (toggle && (col == 0 || col == -2))
        return (struct GuiObject *)&gp->first[relrow].but;
    return (struct GuiObject *)&gp->value[relrow];
}

// Also the rebuild after a deletion and the way back from the icon and layout choosers.
void PAGE_MainLayoutInit(int page)
{
    (void)page;
    PAGE_NewScreen(PAGE_ExitToMenuCB, 0, NULL);
    int n = listed_elements();
    // The extra row behind the quick pages is "Load". n travels as the callbacks' data and must
    // match the elements listed at this moment.
    GUI_CreateScrollable(&gp->scrollable, 0, 13, 128, 51, 13, n + NUM_QUICKPAGES + 1, row_cb,
                         getobj_cb, row_size_cb, (void *)(intptr_t)n);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&gp->scrollable, current_selected));
}

// An element left on "Delete" was not deleted: it keeps no source, as the file reads it.
void PAGE_MainLayoutExit(void)
{
    for (int i = 0; i < NUM_ELEMS; i++)
        if (Model.pagecfg[i].src == SRC_DELETE)
            Model.pagecfg[i].src = 0;
}

void LAYOUTPAGE_Reset(void) { current_selected = 0; }
