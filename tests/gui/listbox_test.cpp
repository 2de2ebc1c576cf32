// The list box: its window, its own buttons and Enter on the highlighted entry.
#include "tests/gui/gui_fixture.h"
#include "tests/screen/screen_support.h"
#include "tests/support/golden.h"
#include <stdio.h>
#include <vector>

namespace {
// The callbacks are plain functions and record here, outside the fixture; SetUp empties both lists
// so that one test's entries do not reach the next.
std::vector<int> selected_cb, entered_cb;
const char *entry(u8 idx, void *)
{
    // One buffer serves all calls, so a returned name holds only until the next call. Names count
    // from 1: index 0 gives "model01.ini".
    static char buf[16];
    snprintf(buf, sizeof(buf), "model%02d.ini", idx + 1);
    return buf;
}
void on_select(struct GuiObject *, u16 idx, void *) { selected_cb.push_back(idx); }
void on_enter(struct GuiObject *, u16 idx, void *) { entered_cb.push_back(idx); }

class GuiListbox : public GuiTest {
protected:
    guiListbox lb;
    guiButton other;
    void SetUp() override
    {
        GuiTest::SetUp();
        selected_cb.clear();
        entered_cb.clear();
    }
};

TEST_F(GuiListbox, WindowStartsAroundTheSelectedEntry)
{
    struct Case {
        // With five rows the window starts two entries above the selected one, kept between 0 and
        // items - 5: 12 gives 10, 18 would give 16 but stops at 15, and 1 stops at 0. No selection
        // (-1) or a list shorter than the window starts at 0.
        int items, selected, first;
    } cases[] = {{20, 12, 10}, {20, 18, 15}, {20, -1, 0}, {20, 1, 0}, {3, 2, 0}};
    for (const Case &c : cases) {
        GUI_RemoveAllObjects();
        GUI_CreateListBox(&lb, 0, 0, 128, 51, (u8)c.items, (s16)c.selected, entry, on_select,
                          NULL, NULL);
        EXPECT_EQ(9, lb.text_height);
        EXPECT_EQ(c.items < 5 ? c.items : 5, lb.entries_per_page) << c.items;
        EXPECT_EQ(c.first, lb.cur_pos) << c.items << " " << c.selected;
        // The scrollbar is hidden exactly when all entries fit in the window, as with 3 items.
        EXPECT_EQ(c.items <= 5, !!(lb.scrollbar.header.flags & OBJ_HIDDEN));
    }
}

TEST_F(GuiListbox, RightAndLeftMoveTheHighlightScrollingAtTheEdges)
{
    GUI_CreateListBox(&lb, 0, 0, 128, 51, 10, 3, entry, on_select, on_enter, NULL);
    EXPECT_EQ(1, lb.cur_pos);  // 1..5 around entry 3
    tap(BUT_RIGHT);
    tap(BUT_RIGHT);
    tap(BUT_RIGHT);  // entry 6: below the window, which moves by one
    EXPECT_EQ(6, lb.selected);
    EXPECT_EQ(2, lb.cur_pos);
    EXPECT_EQ(2, lb.scrollbar.cur_pos);
    // Three of these four taps move from 6 to 9; the window then shows 5 to 9, the last five of
    // ten.
    for (int i = 0; i < 4; i++)
        tap(BUT_RIGHT);  // to the last entry, then consumed without a change
    EXPECT_EQ(9, lb.selected);
    EXPECT_EQ(5, lb.cur_pos);
    EXPECT_EQ((std::vector<int>{4, 5, 6, 7, 8, 9}), selected_cb);
    for (int i = 0; i < 11; i++)
        tap(BUT_LEFT);
    EXPECT_EQ(0, lb.selected);
    EXPECT_EQ(0, lb.cur_pos);
    // Nine of the eleven taps move from 9 down to 0 and the last two change nothing, so the 6
    // earlier calls become 6 + 9 = 15.
    EXPECT_EQ(15u, selected_cb.size());
}

TEST_F(GuiListbox, HeldButtonRepeats)
{
    GUI_CreateListBox(&lb, 0, 0, 128, 51, 20, 0, entry, on_select, NULL, NULL);
    press(BUT_RIGHT);
    hold(500 + 250);  // the press and three long presses
    release(BUT_RIGHT);
    EXPECT_EQ(4, lb.selected);
}

TEST_F(GuiListbox, UpDownStyleKeepsItsButtonsWhileAnotherObjectIsSelected)
{
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    GUI_CreateButtonPlateText(&other, 0, 52, 40, 12, &d, NULL, 0, NULL, "Other");
    GUI_CreateListBoxPlateText(&lb, 0, 0, 128, 50, 10, 0, &d, 0, entry, on_select, on_enter,
                               NULL);
    GUI_SetSelected(&other.header);
    tap(BUT_DOWN);
    tap(BUT_DOWN);
    EXPECT_EQ(2, lb.selected);
    EXPECT_EQ(&other.header, objSELECTED);  // the core never saw Down
    tap(BUT_ENTER);  // not selected: Enter is passed on
    EXPECT_TRUE(entered_cb.empty());
    GUI_SetSelected(&lb.header);
    tap(BUT_ENTER);
    EXPECT_EQ((std::vector<int>{2}), entered_cb);
    press(BUT_ENTER);
    hold(800);  // long presses do not repeat the action
    release(BUT_ENTER);
    EXPECT_EQ((std::vector<int>{2, 2}), entered_cb);
}

TEST_F(GuiListbox, RemovalGivesTheButtonsBack)
{
    GUI_CreateListBox(&lb, 0, 0, 128, 51, 10, 0, entry, on_select, NULL, NULL);
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    guiTextSelect ts;
    int steps = 0;
    // The callback adds up the direction it is given, so steps shows whether Right reached this
    // object; a call with direction 0 leaves the sum alone.
    GUI_CreateTextSelectPlate(
        &ts, 0, 52, 60, 12, &d, NULL,
        [](struct GuiObject *, int dir, void *data) -> const char * {
            *(int *)data += dir;
            return "";
        },
        &steps);
    GUI_SetSelected(&ts.header);
    // Until this call the list holds Right for itself, even with another object selected. Its
    // record belongs to the fixture and can still be read afterwards.
    GUI_RemoveObj(&lb.header);
    tap(BUT_RIGHT);
    EXPECT_EQ(1, steps);
    EXPECT_EQ(0, lb.selected);
}

TEST_F(GuiListbox, EmptyListDrawsAndTakesButtonsSafely)
{
    GUI_CreateListBox(&lb, 0, 0, 128, 51, 0, 0, entry, on_select, on_enter, NULL);
    GUI_SetSelected(&lb.header);
    draw();
    tap(BUT_RIGHT);
    tap(BUT_LEFT);
    EXPECT_EQ(0, lb.selected);
    EXPECT_TRUE(selected_cb.empty());
    // A rectangle of no size excludes nothing, so this covers the whole screen: a selected empty
    // list leaves it without a dark pixel.
    EXPECT_EQ(0, screen_dark_outside(0, 0, 0, 0));
}

TEST_F(GuiListbox, ScrolledListWithScrollbar)
{
    // The window starts at 7 - 2 = 5, so it shows entries 5 to 9, "model06.ini" to "model10.ini",
    // with the highlight on "model08.ini".
    GUI_CreateListBox(&lb, 0, 0, 128, 51, 12, 7, entry, on_select, NULL, NULL);
    GUI_SetSelected(&lb.header);
    draw();
    EXPECT_TRUE(golden_screen("listbox_scrolled"));
}

TEST_F(GuiListbox, PlateFormFramesTheHighlightUntilSelected)
{
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    // All four entries are created with entry 1 highlighted, and the list itself is not selected
    // before the drawing.
    GUI_CreateListBoxPlateText(&lb, 0, 0, 128, 40, 4, 1, &d, 0, entry, on_select, NULL, NULL);
    draw();
    EXPECT_TRUE(golden_screen("listbox_plate"));
}
}  // namespace

namespace {
TEST_F(GuiListbox, ScrollbarArrowsScrollTheListAndAListsOwnScrollbarIgnoresPresses)
{
    GUI_CreateListBox(&lb, 0, 0, 128, 51, 12, 0, entry, on_select, NULL, NULL);
    guiPoint bottom = {125, 50};  // the bottom arrow zone of the scrollbar at x 124
    EXPECT_TRUE(GUI_CheckTouch(&bottom, 0));
    GUI_TouchRelease();
    EXPECT_EQ(1, lb.cur_pos);
    // The window now covers entries 1 to 5, so the highlight could not stay on entry 0.
    EXPECT_EQ(1, lb.selected);  // moved into the window with it
    EXPECT_EQ(1, lb.scrollbar.cur_pos);

    // The list must go first, or the touch at the same point would still find its scrollbar.
    GUI_RemoveAllObjects();
    guiScrollable s;
    GUI_CreateScrollable(&s, 0, 0, 128, 51, 13, 10,
                         [](int, int, int, void *) -> u8 { return 0; }, NULL, NULL, NULL);
    // The scrollbar of a scrollable refuses the press that a list box's scrollbar accepts, and
    // neither the row nor the bar moves.
    EXPECT_FALSE(GUI_CheckTouch(&bottom, 0));
    GUI_TouchRelease();
    EXPECT_EQ(0, s.cur_row);
    EXPECT_EQ(0, s.scrollbar.cur_pos);
}
}  // namespace
