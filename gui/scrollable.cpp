// The scrollable: a list that holds only the objects of its visible rows, re-created by
// the page's row callback whenever the window moves, with a scrollbar at the right.
#include "gui/gui.h"
#include "gui/gui_internal.h"

#define MAX_COLUMNS 32   // columns tried when looking for an object in a row
#define NO_ROW 255       // cur_row before the first build

static int row_size(const struct guiScrollable *s, int row)
{
    int c = s->size_cb ? s->size_cb(row, s->data) : 1;
    return c < 1 ? 1 : c;
}

// The first row after moving the window by n rows; with row sizes also the row count.
static int adjust_row(struct guiScrollable *s, int n)
{
    int cur = s->cur_row == NO_ROW ? 0 : s->cur_row;
    if (!s->size_cb) {
        int r = cur + n;
        return r < 0 ? 0 : r;
    }
    int units = 0, count = 0, first;
    if (n > 0) {
        int last = cur + s->visible_rows + n - 1;
        if (last > s->item_count - 1)
            last = s->item_count - 1;
        int r = last;
        for (; r >= 0 && units + row_size(s, r) <= s->max_visible_rows; r--) {
            units += row_size(s, r);
            count++;
        }
        first = r + 1;
    } else {
        first = cur + n < 0 ? 0 : cur + n;
        int old_last = cur + s->visible_rows - 1;
        for (int r = first; r < old_last && r < s->item_count; r++) {
            if (units + row_size(s, r) > s->max_visible_rows)
                break;
            units += row_size(s, r);
            count++;
        }
        while (first > 0 && units + row_size(s, first - 1) <= s->max_visible_rows) {
            first--;
            units += row_size(s, first);
            count++;
        }
    }
    s->visible_rows = count;
    return first;
}

static void set_position(struct guiScrollable *s)
{
    if (s->scrollbar.header.flags & OBJ_HIDDEN)
        return;
    int pos;
    if (s->cur_row == 0)
        pos = 0;
    else if (s->cur_row + s->visible_rows >= s->item_count)
        pos = s->item_count - 1;
    else
        pos = (s->visible_rows + 2 * s->cur_row) / 2;
    GUI_SetScrollbar(&s->scrollbar, (u8)pos);
}

// Builds the row objects for first row r (nothing when r is the current first row).
static void create_scrollable_objs(struct guiScrollable *s, int r)
{
    if (r == s->cur_row)
        return;
    s->cur_row = (u8)r;
    GUI_RemoveScrollableObjs(&s->header);
    struct GuiObject *screen = objHEAD;
    objHEAD = NULL;  // the row callback's objects go into the scrollable's own list
    const struct guiBox *b = &s->header.box;
    int y = b->y, i = 0, selectable = 0;
    for (int j = r; y < b->y + b->height && j < s->item_count; j++) {
        int c = row_size(s, j);
        if (i + c > s->max_visible_rows)
            break;
        selectable += s->row_cb(j, i, y, s->data);
        y += c * s->row_height;
        i++;
    }
    s->visible_rows = (u8)i;
    s->num_selectable = (u8)selectable;
    s->head = objHEAD;
    objHEAD = screen;
    for (struct GuiObject *o = s->head; o; o = o->next)
        o->flags |= OBJ_IN_SCROLLABLE;
    set_position(s);
}

struct GuiObject *GUI_CreateScrollable(struct guiScrollable *scrollable, u16 x, u16 y,
                                       u16 width, u16 height, u8 row_height,
                                       u8 item_count, guiRowCallback row_cb,
                                       guiGetObjCallback getobj_cb,
                                       guiSizeCallback size_cb, void *data)
{
    struct guiScrollable *s = scrollable;
    struct GuiObject *obj = &s->header;
    gui_create(obj, sizeof(*s), TYPE_SCROLLABLE, OBJ_SELECTABLE, x, y,
               (u16)(width > SCROLLBAR_WIDTH ? width - SCROLLBAR_WIDTH : 0), height);
    s->row_cb = row_cb;
    s->getobj_cb = getobj_cb;
    s->size_cb = size_cb;
    s->data = data;
    s->row_height = row_height ? row_height : 1;
    s->item_count = item_count;
    s->head = NULL;
    s->cur_row = 0;
    int max_rows = height / s->row_height + 1;
    s->max_visible_rows = (u8)(max_rows < item_count ? max_rows : item_count);
    s->visible_rows = s->max_visible_rows;
    if (size_cb)
        adjust_row(s, 0);
    GUI_CreateScrollbar(&s->scrollbar, x + width - SCROLLBAR_WIDTH, y, height, item_count,
                        obj, NULL, s);
    if (s->max_visible_rows == item_count)
        GUI_SetHidden(&s->scrollbar.header, 1);
    s->cur_row = NO_ROW;
    create_scrollable_objs(s, 0);
    if (!s->num_selectable) {
        objSELECTED = obj;
        _GUI_Redraw(obj);
    }
    return obj;
}

void GUI_DrawScrollable(struct GuiObject *obj)
{
    struct GuiObject *screen = objHEAD;
    objHEAD = ((struct guiScrollable *)obj)->head;
    GUI_DrawObjects();
    objHEAD = screen;
}

void GUI_RemoveScrollableObjs(struct GuiObject *obj)
{
    struct guiScrollable *s = (struct guiScrollable *)obj;
    struct GuiObject *screen = objHEAD;
    // Emptying the row list is not an empty screen: keep what was pending before.
    const u8 pending = FullRedraw;
    objHEAD = s->head;
    while (objHEAD)
        GUI_RemoveObj(objHEAD);
    s->head = NULL;
    objHEAD = screen;
    FullRedraw = pending;
    gui_ask_full_redraw(1);
}

// Index of obj among the visible selectable row objects (-1 if it is not one); recounts
// num_selectable on the way.
static int selectable_index(struct guiScrollable *s, const struct GuiObject *obj)
{
    int n = 0, idx = -1;
    for (struct GuiObject *o = s->head; o; o = o->next) {
        if (!gui_can_select(o))
            continue;
        if (o == obj)
            idx = n;
        n++;
    }
    s->num_selectable = (u8)n;
    return idx;
}

static struct GuiObject *nth_selectable(struct guiScrollable *s, int k)
{
    for (struct GuiObject *o = s->head; o; o = o->next)
        if (gui_can_select(o) && k-- == 0)
            return o;
    return NULL;
}

static struct GuiObject *last_selectable(struct guiScrollable *s)
{
    struct GuiObject *last = NULL;
    for (struct GuiObject *o = s->head; o; o = o->next)
        if (gui_can_select(o))
            last = o;
    return last;
}

// The first selectable object of visible row relrow, trying columns from the start
// (dir 1) or from the end (dir -1) of the row. A row without one gives the window's
// selectable object nearest to it: the last one for the bottom row, else the first.
static struct GuiObject *row_object(struct guiScrollable *s, int relrow, int dir)
{
    if (s->getobj_cb) {
        for (int i = 0; i < MAX_COLUMNS; i++) {
            struct GuiObject *o = s->getobj_cb(relrow, dir > 0 ? i : -1 - i, s->data);
            if (!o)
                break;
            // Only a built row object: a page may hand back the record of a column this
            // row does not have.
            if (gui_can_select(o) && (o->flags & OBJ_IN_USE) && gui_in_list(s->head, o))
                return o;
        }
    }
    return relrow == s->visible_rows - 1 ? last_selectable(s) : nth_selectable(s, 0);
}

struct GuiObject *GUI_ScrollableGetNextSelectable(struct guiScrollable *s,
                                                  struct GuiObject *obj)
{
    if (obj) {
        int k = selectable_index(s, obj);
        if (k < 0)
            return NULL;
        if (k < s->num_selectable - 1)
            return nth_selectable(s, k + 1);
        if (s->cur_row + s->visible_rows >= s->item_count)
            return &s->header;  // the list ends here: leave it
        int row = s->cur_row + s->visible_rows;
        create_scrollable_objs(s, adjust_row(s, 1));
        return row_object(s, row - s->cur_row, 1);
    }
    selectable_index(s, NULL);
    if (!s->num_selectable) {
        if (s->cur_row + s->visible_rows < s->item_count)
            create_scrollable_objs(s, adjust_row(s, 1));
        return &s->header;
    }
    if (s->cur_row != 0)
        create_scrollable_objs(s, 0);
    struct GuiObject *first = nth_selectable(s, 0);
    return first ? first : &s->header;
}

struct GuiObject *GUI_ScrollableGetPrevSelectable(struct guiScrollable *s,
                                                  struct GuiObject *obj)
{
    if (obj) {
        int k = selectable_index(s, obj);
        if (k < 0)
            return NULL;
        if (k > 0)
            return nth_selectable(s, k - 1);
        if (s->cur_row == 0)
            return &s->header;
        // With row sizes the new window may start above that row; it is not always row 0.
        int row = s->cur_row - 1;
        create_scrollable_objs(s, adjust_row(s, -1));
        return row_object(s, row - s->cur_row, -1);
    }
    selectable_index(s, NULL);
    if (!s->num_selectable) {
        if (s->cur_row > 0)
            create_scrollable_objs(s, adjust_row(s, -1));
        return &s->header;
    }
    // A window that already shows the last row stays: adjusting by 0 rows with row sizes
    // would pull it up by one and hide that row.
    int n = s->item_count - s->cur_row - s->visible_rows;
    if (n > 0)
        create_scrollable_objs(s, adjust_row(s, n));
    struct GuiObject *last = row_object(s, s->visible_rows - 1, -1);
    return last ? last : &s->header;
}

struct guiScrollable *GUI_FindScrollableParent(struct GuiObject *obj)
{
    for (struct GuiObject *o = objHEAD; o; o = o->next)
        if (o->type == TYPE_SCROLLABLE && gui_in_list(((struct guiScrollable *)o)->head, obj))
            return (struct guiScrollable *)o;
    return NULL;
}

struct GuiObject *GUI_GetScrollableObj(struct guiScrollable *s, int row, int col)
{
    if (row < s->cur_row || row >= s->cur_row + s->visible_rows || !s->getobj_cb)
        return NULL;
    return s->getobj_cb(row - s->cur_row, col, s->data);
}

// Whether a window from first row f, built as create_scrollable_objs builds it, shows
// row last.
static u8 window_shows(const struct guiScrollable *s, int f, int last)
{
    int y = 0, i = 0;
    for (int j = f; y < s->header.box.height && j < s->item_count; j++) {
        int c = row_size(s, j);
        if (i + c > s->max_visible_rows)
            return 0;
        if (j == last)
            return 1;
        y += c * s->row_height;
        i++;
    }
    return 0;
}

// The first row of the window that ends with the last row.
static int last_window_start(const struct guiScrollable *s)
{
    int f = s->item_count - 1;
    while (f > 0 && window_shows(s, f - 1, s->item_count - 1))
        f--;
    return f < 0 ? 0 : f;
}

struct GuiObject *GUI_ShowScrollableRowCol(struct guiScrollable *s, int row, int col)
{
    if (!s->item_count)
        return NULL;
    if (row >= s->item_count)
        row = s->item_count - 1;
    if (row < 0)
        row = 0;
    int first = row;
    int end = last_window_start(s);
    if (first > end)
        first = end;
    create_scrollable_objs(s, first);
    return GUI_GetScrollableObj(s, row, col);
}

int GUI_ScrollableGetObjRowOffset(struct guiScrollable *s, struct GuiObject *obj)
{
    int idx = selectable_index(s, obj);
    return (s->cur_row << 8) | (idx < 0 ? 0 : idx);
}

struct GuiObject *GUI_ShowScrollableRowOffset(struct guiScrollable *s, int row_idx)
{
    int row = (row_idx >> 8) & 0xFF;
    int idx = row_idx & 0xFF;
    if (row >= s->item_count)
        row = s->item_count ? s->item_count - 1 : 0;
    create_scrollable_objs(s, row);
    struct GuiObject *obj = nth_selectable(s, idx);
    return obj ? obj : last_selectable(s);
}

int GUI_ScrollableCurrentRow(struct guiScrollable *s) { return s->cur_row; }
int GUI_ScrollableVisibleRows(struct guiScrollable *s) { return s->visible_rows; }
