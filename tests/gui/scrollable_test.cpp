// The scrollable: rows built by the page, scrolling by one row, entering and leaving.
#include "tests/gui/gui_fixture.h"
#include "core/model.h"
#include "tests/screen/screen_support.h"
#include "tests/support/golden.h"
#include <stdio.h>

namespace {
// Builds a page with a button above a scrolling list, then drives the list with key taps and
// direct show calls. The list asks row_cb to create the objects of an absolute row in a given
// window slot, and asks a second callback which object in a slot to select. Both callbacks work on
// the static record pg, so the tests can read there which row a slot holds now. Since pg is shared
// and holds the objects themselves, it is zeroed before a page is built in it, and objects still
// alive must be removed first. Later tests swap in other callbacks: rows without a selector, rows
// of double height.
#define ROWS_SHOWN 4

// The name, value and names arrays are indexed by window slot and reused when the list scrolls;
// values is indexed by absolute row and keeps its numbers across scrolling. The slot arrays have
// one entry more than the four rows a window shows.
struct ListPage {
    guiButton top;  // a selectable object above the list
    guiScrollable list;
    guiLabel name[ROWS_SHOWN + 1];
    guiTextSelect value[ROWS_SHOWN + 1];
    char names[ROWS_SHOWN + 1][8];
    int values[30];
    int built;  // row callbacks run
    u8 with_selectors;
} pg;

// Steps the row's number and returns its text. With dir 0 the helper only clamps to -100..100, so
// a call that just wants the text leaves a number in range unchanged.
const char *value_text(struct GuiObject *, int dir, void *data)
{
    // One buffer per slot lets the texts of several rows stay valid at once; a single static
    // buffer would make them all read as the last one formatted.
    static char buf[ROWS_SHOWN + 1][8];
    int *v = (int *)data;
    *v = GUI_TextSelectHelper(*v, -100, 100, (s8)dir, 1, 10, NULL);
    // The distance of the data pointer from the start of pg.values is the absolute row. Row 7
    // gives 7 % 5 = 2, and five neighbouring rows never share a buffer.
    int slot = (int)(v - pg.values) % (ROWS_SHOWN + 1);
    snprintf(buf[slot], sizeof(buf[slot]), "%d", *v);
    return buf[slot];
}

// The return value is the number of selectable objects made for the row: 0 leaves the list with
// nothing to select inside it, 1 announces the selector.
u8 row_cb(int absrow, int relrow, int y, void *)
{
    pg.built++;
    // The text carries the absolute row while its place is the slot, so reading names[3] after a
    // scroll proves which row was rebuilt there. The largest, "Row29", fits the 8 bytes.
    snprintf(pg.names[relrow], sizeof(pg.names[relrow]), "Row%d", absrow);
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    GUI_CreateLabelBox(&pg.name[relrow], 0, y, 50, 12, &d, NULL, NULL, pg.names[relrow]);
    if (!pg.with_selectors)
        return 0;
    d = Display.styles[STYLE_TEXTSEL];
    // The address of the absolute row's number becomes the callback data; value_text edits through
    // it and selected_row later turns it back into a row number.
    GUI_CreateTextSelectPlate(&pg.value[relrow], 56, y, 60, 12, &d, NULL, value_text,
                              &pg.values[absrow]);
    return 1;
}

// Columns 0 and -1 both lead to the row's single selector; another column has no object and gives
// NULL.
struct GuiObject *getobj_cb(int relrow, int col, void *)
{
    return col == 0 || col == -1 ? &pg.value[relrow].header : NULL;
}

class GuiScrollable : public GuiTest {
protected:
    // Builds the button first and the list second, which is the order the selection walks them in.
    // rows may be at most 30, the size of pg.values.
    void page(int rows, u8 with_selectors = 1)
    {
        // Wipes the objects as well as the counters, so a page built earlier in the same test has
        // to be removed before this runs.
        memset(&pg, 0, sizeof(pg));
        pg.with_selectors = with_selectors;
        for (int i = 0; i < 30; i++)
            pg.values[i] = i * 5;
        LabelDesc d = Display.styles[STYLE_DEFAULT];
        GUI_CreateButtonPlateText(&pg.top, 90, 0, 37, 12, &d, NULL, 0, NULL, "Top");
        // With 13 pixels per row the tops lie at 0, 13, 26 and 39. The fourth row has only 12
        // pixels left of the 51, just enough for objects 12 high.
        GUI_CreateScrollable(&pg.list, 0, 13, 128, 51, 13, (u8)rows, row_cb, getobj_cb, NULL,
                             NULL);
    }
    // The address belongs to the slot, not to the row: after a scroll the same pointer stands for
    // another row. Tests therefore check the first row or the name along with it.
    struct GuiObject *value_at(int relrow) { return &pg.value[relrow].header; }
};

TEST_F(GuiScrollable, ShortListShowsEveryRowAndHidesItsScrollbar)
{
    page(3);
    EXPECT_EQ(3, GUI_ScrollableVisibleRows(&pg.list));
    EXPECT_TRUE(pg.list.scrollbar.header.flags & OBJ_HIDDEN);
    // The list's own box is 4 pixels narrower than the 128 asked for, even while the scrollbar is
    // hidden.
    EXPECT_EQ(124, pg.list.header.box.width);
    // The first page's objects live in pg and must be unlinked before page() zeroes them.
    GUI_RemoveAllObjects();
    page(10);
    EXPECT_EQ(4, GUI_ScrollableVisibleRows(&pg.list));  // tops at 0, 13, 26, 39
    EXPECT_FALSE(pg.list.scrollbar.header.flags & OBJ_HIDDEN);
    for (struct GuiObject *o = pg.list.head; o; o = o->next)
        EXPECT_TRUE(o->flags & OBJ_IN_SCROLLABLE);
    // The box is in screen coordinates: list top 13 plus row top 39.
    EXPECT_EQ(52, pg.value[3].header.box.y);
}

// Six rows in a window of four leave 6 - 4 = 2 as the last possible first row, so two taps scroll
// and the third leaves.
TEST_F(GuiScrollable, DownScrollsOneRowAtTheBottomAndLeavesTheListAtItsEnd)
{
    page(6);
    GUI_SetSelected(value_at(3));
    tap(BUT_DOWN);
    EXPECT_EQ(1, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_EQ(value_at(3), objSELECTED);  // the new bottom row, absolute row 4
    EXPECT_STREQ("Row4", pg.names[3]);
    EXPECT_EQ(1, FullRedraw);
    tap(BUT_DOWN);
    EXPECT_EQ(2, GUI_ScrollableCurrentRow(&pg.list));
    tap(BUT_DOWN);  // the last row is shown: the selection leaves, wrapping to the top
    EXPECT_EQ(&pg.top.header, objSELECTED);
    EXPECT_EQ(2, GUI_ScrollableCurrentRow(&pg.list));
    tap(BUT_DOWN);  // entering from above starts again at row 0
    EXPECT_EQ(0, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_EQ(value_at(0), objSELECTED);
}

TEST_F(GuiScrollable, UpScrollsOneRowAtTheTopAndEntersFromBelowAtTheLastRow)
{
    page(10);
    tap(BUT_UP);  // nothing selected: the first selectable, the button
    EXPECT_EQ(&pg.top.header, objSELECTED);
    tap(BUT_UP);  // wraps to the list's last row
    // Ten rows less the four shown: the last window starts at row 6 and its slot 3 holds row 9.
    EXPECT_EQ(6, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_EQ(value_at(3), objSELECTED);
    EXPECT_STREQ("Row9", pg.names[3]);
    EXPECT_EQ(9, pg.list.scrollbar.cur_pos);
    // Selects the top slot, row 6, so that the next tap has to scroll instead of moving inside the
    // window.
    GUI_SetSelected(value_at(0));
    tap(BUT_UP);
    EXPECT_EQ(5, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_EQ(value_at(0), objSELECTED);
    EXPECT_STREQ("Row5", pg.names[0]);
    // Between the two ends the scrollbar marks the first row plus 2; at the end it marks the last
    // row, as with 9 above.
    EXPECT_EQ(5 + 2, pg.list.scrollbar.cur_pos);
}

// When row_cb reports no selectable objects the list itself takes the selection, and keys move the
// window. Eight rows with four shown stop at first row 4, so the fifth tap down changes nothing.
// There is no button here, hence no other object to go to.
TEST_F(GuiScrollable, RowsWithoutSelectablesScrollAsAWhole)
{
    memset(&pg, 0, sizeof(pg));
    pg.with_selectors = 0;
    GUI_CreateScrollable(&pg.list, 0, 13, 128, 51, 13, 8, row_cb, getobj_cb, NULL, NULL);
    EXPECT_EQ(&pg.list.header, objSELECTED);
    tap(BUT_DOWN);
    EXPECT_EQ(1, GUI_ScrollableCurrentRow(&pg.list));
    tap(BUT_DOWN);
    tap(BUT_DOWN);
    tap(BUT_DOWN);
    tap(BUT_DOWN);  // at the end: stays
    EXPECT_EQ(4, GUI_ScrollableCurrentRow(&pg.list));
    tap(BUT_UP);
    EXPECT_EQ(3, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_EQ(&pg.list.header, objSELECTED);
}

TEST_F(GuiScrollable, ScrollbarMarksTopMiddleAndBottom)
{
    page(10);
    EXPECT_EQ(0, pg.list.scrollbar.cur_pos);
    for (int row = 1; row <= 6; row++) {
        GUI_ShowScrollableRowCol(&pg.list, row, 0);
        EXPECT_EQ(row, GUI_ScrollableCurrentRow(&pg.list));
        // Row 3 gives position 5, while row 6, the last window, jumps to 9 instead of 8.
        EXPECT_EQ(row == 6 ? 9 : row + 2, pg.list.scrollbar.cur_pos) << row;
    }
    // Row 9 cannot be the first row of a full window, so the window stays at 6 and the row is
    // found in slot 3.
    EXPECT_EQ(value_at(3), GUI_ShowScrollableRowCol(&pg.list, 9, 0));  // the end: rows 6..9
    EXPECT_EQ(6, GUI_ScrollableCurrentRow(&pg.list));
}

TEST_F(GuiScrollable, RowOffsetRestoresWindowAndObject)
{
    page(10);
    GUI_ShowScrollableRowCol(&pg.list, 3, 0);
    int stored = GUI_ScrollableGetObjRowOffset(&pg.list, value_at(2));
    // The first row sits above the low eight bits and the slot in them: 3 and 2 pack to 770.
    EXPECT_EQ((3 << 8) | 2, stored);
    // Moves the window away so that the restore below has something to undo.
    GUI_ShowScrollableRowCol(&pg.list, 0, 0);
    struct GuiObject *back = GUI_ShowScrollableRowOffset(&pg.list, stored);
    EXPECT_EQ(3, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_EQ(value_at(2), back);
    // First row 3 plus slot 2 is row 5, so the slot was rebuilt and not just pointed at.
    EXPECT_STREQ("Row5", pg.names[2]);
}

TEST_F(GuiScrollable, EmptyListIsSafe)
{
    page(0);
    EXPECT_EQ(0, GUI_ScrollableVisibleRows(&pg.list));
    EXPECT_EQ(0, pg.built);
    // Asking for a row of an empty list yields no object.
    EXPECT_EQ(nullptr, GUI_ShowScrollableRowCol(&pg.list, 3, 0));
    draw();
    // With only the button selectable, taps in both directions must neither enter the empty list
    // nor move its window.
    for (int i = 0; i < 3; i++) {
        tap(BUT_DOWN);
        tap(BUT_UP);
    }
    EXPECT_EQ(0, GUI_ScrollableCurrentRow(&pg.list));
    GUI_RemoveAllObjects();
    EXPECT_TRUE(GUI_IsEmpty());
}

TEST_F(GuiScrollable, RemovingTheListRemovesRowsAndScrollbar)
{
    page(10);
    GUI_SetSelected(value_at(1));
    GUI_RemoveObj(&pg.list.header);
    // The selected object was one of the removed rows, so the selection must not go on pointing at
    // it.
    EXPECT_EQ(nullptr, objSELECTED);
    EXPECT_EQ(&pg.top.header, objHEAD);
    // The button is now the only object linked; neither rows nor scrollbar were left behind it.
    EXPECT_EQ(nullptr, pg.top.header.next);
    EXPECT_EQ(0, pg.value[1].header.flags & OBJ_IN_USE);
    EXPECT_EQ(0, pg.list.scrollbar.header.flags & OBJ_IN_USE);
}

TEST_F(GuiScrollable, ScrolledListWithItsScrollbar)
{
    page(10);
    GUI_SetSelected(value_at(0));
    // The first three taps walk the selection down to row 3 in the bottom slot; the next two
    // scroll, giving first row 2.
    for (int i = 0; i < 5; i++)
        tap(BUT_DOWN);  // to row 5, at the bottom of the window from row 2
    EXPECT_EQ(2, GUI_ScrollableCurrentRow(&pg.list));
    GUI_RefreshScreen();
    EXPECT_TRUE(golden_screen("scrollable_scrolled"));
}

TEST_F(GuiScrollable, RefreshDrawsADirtyRowObject)
{
    page(10);
    draw();
    // Changes the number behind the selector's back; nothing is drawn anew until the object is
    // marked by the call below.
    pg.values[1] = -42;
    GUI_Redraw(value_at(1));
    int n = windows_of([] { GUI_RefreshScreen(); });
    EXPECT_GT(n, 0);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(value_at(1)));
    // Taken after the partial refresh, to be compared with the full drawing that follows.
    std::string after = golden_screen_text();
    draw();
    EXPECT_EQ(golden_screen_text(), after);  // the same as a full drawing
}
}  // namespace

namespace {
TEST_F(GuiScrollable, ShowingTheLastRowOfABoxOfWholeRowsShowsIt)
{
    memset(&pg, 0, sizeof(pg));
    pg.with_selectors = 1;
    // 39 pixels hold rows at 0, 13 and 26 only, one less than height / 13 + 1
    GUI_CreateScrollable(&pg.list, 0, 13, 128, 39, 13, 10, row_cb, getobj_cb, NULL, NULL);
    EXPECT_EQ(3, GUI_ScrollableVisibleRows(&pg.list));
    EXPECT_EQ(&pg.value[2].header, GUI_ShowScrollableRowCol(&pg.list, 9, 0));
    // With three rows shown the last window starts at 10 - 3 = 7, which puts row 9 in slot 2.
    EXPECT_EQ(7, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_STREQ("Row9", pg.names[2]);
}
}  // namespace

namespace {
guiTextSelect odd_value[ROWS_SHOWN + 1];
// Only even rows have a selector; the column callback still names the record.
u8 even_rows_cb(int absrow, int relrow, int y, void *)
{
    snprintf(pg.names[relrow], sizeof(pg.names[relrow]), "Row%d", absrow);
    GUI_CreateLabelBox(&pg.name[relrow], 0, y, 50, 12, &Display.styles[STYLE_DEFAULT], NULL,
                       NULL, pg.names[relrow]);
    // For an odd row the slot's selector is not created, so odd_value[relrow] keeps whatever it
    // held before.
    if (absrow % 2)
        return 0;
    GUI_CreateTextSelectPlate(&odd_value[relrow], 56, y, 60, 12,
                              &Display.styles[STYLE_TEXTSEL], NULL, value_text,
                              &pg.values[absrow]);
    return 1;
}
// Returns the slot's selector without looking whether it was created, so the list may be handed an
// object that is not in use. The test checks that such an object never ends up selected.
struct GuiObject *even_obj(int relrow, int, void *) { return &odd_value[relrow].header; }

TEST_F(GuiScrollable, ScrollingOntoARowWithoutTheColumnSelectsABuiltObject)
{
    memset(&pg, 0, sizeof(pg));
    memset(odd_value, 0, sizeof(odd_value));
    GUI_CreateScrollable(&pg.list, 0, 13, 128, 51, 13, 10, even_rows_cb, even_obj, NULL,
                         NULL);
    GUI_ShowScrollableRowCol(&pg.list, 3, 0);  // rows 3..6: selectors on 4 and 6
    // Slot 1 holds row 4. The row above it, 3, has no selector, so going up has to move the
    // window.
    GUI_SetSelected(&odd_value[1].header);
    tap(BUT_UP);  // the window moves to row 2
    EXPECT_EQ(2, GUI_ScrollableCurrentRow(&pg.list));
    ASSERT_NE(nullptr, objSELECTED);
    EXPECT_TRUE(objSELECTED->flags & OBJ_IN_USE);
    tap(BUT_UP);  // row 1 has no selector: the selection stays on a row object shown
    ASSERT_NE(nullptr, objSELECTED);
    EXPECT_TRUE(objSELECTED->flags & OBJ_IN_USE);
    EXPECT_EQ(&pg.list, GUI_FindScrollableParent(objSELECTED));
}
}  // namespace

namespace {
// Heights count in units of the list's row height: 1 is 13 pixels, 2 is 26.
int sized_rows(int absrow, void *) { return absrow % 3 == 1 ? 2 : 1; }  // rows 1, 4: double

// Absolute row of the selected row object (its value pointer), -1 if none.
int selected_row()
{
    // Compares addresses slot by slot and also wants the in-use flag, as a slot can be left over
    // from an earlier window. The row number is the distance of cb_data from the start of
    // pg.values.
    for (int r = 0; r <= ROWS_SHOWN; r++)
        if (objSELECTED == &pg.value[r].header && (pg.value[r].header.flags & OBJ_IN_USE))
            return (int)((int *)pg.value[r].cb_data - pg.values);
    return -1;
}

TEST_F(GuiScrollable, RowsOfTwoHeightsAreWalkedOneByOneBothWays)
{
    memset(&pg, 0, sizeof(pg));
    pg.with_selectors = 1;
    GUI_CreateScrollable(&pg.list, 0, 13, 128, 51, 13, 7, row_cb, getobj_cb, sized_rows,
                         NULL);
    EXPECT_EQ(3, GUI_ScrollableVisibleRows(&pg.list));  // 1 + 2 + 1 units
    GUI_SetSelected(&pg.value[0].header);
    std::vector<int> down, up;
    // The window shrinks or grows in rows to stay within four units: rows 1..3 take 2 + 1 + 1,
    // rows 2..4 take 1 + 1 + 2. No row may be skipped on the way.
    for (int i = 0; i < 6; i++) {
        tap(BUT_DOWN);
        down.push_back(selected_row());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), down);
    // First row plus rows shown less one is the last row shown, which must be row 6.
    EXPECT_EQ(6, GUI_ScrollableCurrentRow(&pg.list) + GUI_ScrollableVisibleRows(&pg.list) - 1);
    for (int i = 0; i < 6; i++) {
        tap(BUT_UP);
        up.push_back(selected_row());
    }
    EXPECT_EQ((std::vector<int>{5, 4, 3, 2, 1, 0}), up);
    EXPECT_EQ(0, GUI_ScrollableCurrentRow(&pg.list));
}
}  // namespace

namespace {
TEST_F(GuiScrollable, HidingTheSelectedRowObjectDoesNotStickTheSelection)
{
    page(10);
    GUI_SetSelected(value_at(1));
    // The object stays selected while hidden, which is the state the next tap has to get out of.
    GUI_SetHidden(value_at(1), 1);
    tap(BUT_DOWN);  // it is no longer among the row's selectable objects
    EXPECT_EQ(nullptr, objSELECTED);
    tap(BUT_DOWN);
    EXPECT_EQ(&pg.top.header, objSELECTED);
    tap(BUT_DOWN);
    EXPECT_EQ(value_at(0), objSELECTED);
    tap(BUT_DOWN);  // over the hidden one
    EXPECT_EQ(value_at(2), objSELECTED);
}
}  // namespace

namespace {
int fifth_row_double(int absrow, void *) { return absrow == 4 ? 2 : 1; }
// Equal heights, but given through a callback, so the list takes its sizes from there instead of
// from the fixed row height.
int single_rows(int, void *) { return 1; }

TEST_F(GuiScrollable, SizedRowsUpSelectsTheRowJustAboveTheWindow)
{
    memset(&pg, 0, sizeof(pg));
    pg.with_selectors = 1;
    GUI_CreateScrollable(&pg.list, 0, 13, 128, 51, 13, 8, row_cb, getobj_cb,
                         fifth_row_double, NULL);
    GUI_SetSelected(&pg.value[3].header);
    // Row 4 needs two units, so rows 0 and 1 both go out at the top and the window jumps from 0 to
    // 2.
    tap(BUT_DOWN);  // onto the double row 4: the window is rows 2..4
    EXPECT_EQ(4, selected_row());
    EXPECT_EQ(2, GUI_ScrollableCurrentRow(&pg.list));
    tap(BUT_UP);
    tap(BUT_UP);
    EXPECT_EQ(2, selected_row());
    // Up from the top row: the window moves back to row 0, where rows 0..3 fit again,
    // and the selection goes to row 1, not past it.
    tap(BUT_UP);
    EXPECT_EQ(0, GUI_ScrollableCurrentRow(&pg.list));
    EXPECT_EQ(1, selected_row());
}

TEST_F(GuiScrollable, SizedRowsEnteredFromBelowAtTheEndSelectTheLastRow)
{
    memset(&pg, 0, sizeof(pg));
    pg.with_selectors = 1;
    GUI_CreateButtonPlateText(&pg.top, 90, 0, 37, 12, &Display.styles[STYLE_DEFAULT], NULL,
                              0, NULL, "Top");
    GUI_CreateScrollable(&pg.list, 0, 13, 128, 51, 13, 10, row_cb, getobj_cb, single_rows,
                         NULL);
    GUI_ShowScrollableRowCol(&pg.list, 9, 0);
    ASSERT_EQ(6, GUI_ScrollableCurrentRow(&pg.list));
    // Selecting the button directly leaves the window at row 6, so entering the list needs no
    // scrolling.
    GUI_SetSelected(&pg.top.header);
    tap(BUT_UP);  // wraps into the list from below; its window already shows the end
    EXPECT_EQ(9, selected_row());
    EXPECT_EQ(6, GUI_ScrollableCurrentRow(&pg.list));
}
}  // namespace

namespace {
TEST_F(GuiScrollable, AListShownAgainDrawsItsRowsOnTheNextRefresh)
{
    page(10);
    draw();
    std::string shown = golden_screen_text();
    GUI_SetHidden(&pg.list.header, 1);
    GUI_RefreshScreen();
    // Makes sure hiding changed the screen; otherwise the last comparison would prove nothing.
    EXPECT_NE(shown, golden_screen_text());
    GUI_SetHidden(&pg.list.header, 0);
    // Only a refresh, no full drawing: the rows appear only if showing the list marked them as
    // needing it.
    GUI_RefreshScreen();
    EXPECT_EQ(shown, golden_screen_text());
}
}  // namespace
