// Timers, trims and the main page layout editor: what their rows show and do.
#include "tests/pages/page_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/headless.h"
#include "config/layout.h"
#include "core/model.h"
#include "mixer/stdmixer.h"
#include "services/timer.h"
#include <stdio.h>

namespace {
// Each test writes the timer fields in Model first and opens the page afterwards, so the rows are
// built from those values. Later checks compare both sides: what a key press did to Model and what
// the row then shows.
class TimerPage : public PageTest {
protected:
    struct timer_obj *objs() { return &gui_objs.u.timer; }
    static bool hidden(struct GuiObject *obj) { return obj->flags & OBJ_HIDDEN; }
};

TEST_F(TimerPage, CountdownRowAndItsStartTime)
{
    Model.timer[0].type = TIMER_COUNTDOWN;
    Model.timer[0].timer = 90;
    Model.timer[0].src = 5;  // HOLD0
    open(PAGEID_TIMER);
    EXPECT_EQ(shown(&objs()->timer_label.header), "Timer1");
    EXPECT_EQ(shown(&objs()->type.header), "countdown");
    EXPECT_EQ(shown(&objs()->src.header), "HOLD0");
    // The start time is kept in seconds: 90 reads as one minute and 30 seconds.
    EXPECT_EQ(shown(&objs()->start.header), "01:30");
    EXPECT_TRUE(hidden(&objs()->reset.header));
    EXPECT_TRUE(golden_screen("timers_countdown"));

    GUI_SetSelected(&objs()->start.header);
    key(BUT_RIGHT);
    EXPECT_EQ(Model.timer[0].timer, 95);
    // The start value is in seconds but TIMER_GetValue() counts milliseconds, so the step from 90
    // to 95 has to give 95000. A timer that was not reset would still hold a value from the old
    // start.
    EXPECT_EQ(TIMER_GetValue(0), 95000) << "a change resets the timer";
    // 5940 s is 99 minutes, the upper end. It is written straight into Model because stepping
    // there by fives would take over a thousand presses. The text gains an hours field from one
    // hour on: 3600 + 39 * 60 reads as 01:39:00.
    Model.timer[0].timer = 5940;
    key(BUT_RIGHT);
    EXPECT_EQ(Model.timer[0].timer, 5940) << "the start stops at its maximum";
    EXPECT_EQ(shown(&objs()->start.header), "01:39:00");
}

TEST_F(TimerPage, PermanentTypeShowsItsCountAndTheResetButton)
{
    Model.timer[0].type = TIMER_COUNTDOWN;
    Model.timer[0].val = 3723000;  // 1 h 2 min 3 s
    open(PAGEID_TIMER);
    GUI_SetSelected(&objs()->type.header);
    // Two steps lead from countdown to permanent. The checks below then show that the page swaps
    // its objects at once: start time and reset switch go, and the reset button appears with the
    // stored count as its text.
    key(BUT_RIGHT);
    key(BUT_RIGHT);
    EXPECT_EQ(Model.timer[0].type, TIMER_PERMANENT);
    EXPECT_TRUE(hidden(&objs()->start.header));
    EXPECT_TRUE(hidden(&objs()->resetsrc.header));
    EXPECT_FALSE(hidden(&objs()->reset.header));
    EXPECT_EQ(shown(&objs()->reset.header), "01:02:03");
    EXPECT_TRUE(golden_screen("timers_permanent"));
    key(BUT_ENTER);  // press on the type selector: the next type
    EXPECT_EQ(Model.timer[0].type, TIMER_STOPWATCH);
    EXPECT_TRUE(hidden(&objs()->reset.header));
    EXPECT_FALSE(hidden(&objs()->resetsrc.header));
}

TEST_F(TimerPage, PermanentResetAsksFirst)
{
    Model.timer[0].type = TIMER_PERMANENT;
    Model.timer[0].val = 5000;
    open(PAGEID_TIMER);
    GUI_SetSelected(&objs()->reset.header);
    key(BUT_ENTER);
    // An assertion that stops the test here, since the next ENTER would otherwise act on the page
    // instead of the dialog.
    ASSERT_NE(objDIALOG, nullptr);
    key(BUT_ENTER);  // Cancel is selected first
    EXPECT_EQ(objDIALOG, nullptr);
    EXPECT_EQ(Model.timer[0].val, 5000u);
    EXPECT_EQ(GUI_GetSelected(), &objs()->reset.header) << "the selection comes back";
    key(BUT_ENTER);
    key(BUT_UP);  // to Ok
    key(BUT_ENTER);
    EXPECT_EQ(Model.timer[0].val, 0u);
    // The model value is already 0 after the key, but the button's text is read only after a pass
    // of the page has had the chance to renew it.
    pass();
    EXPECT_EQ(shown(&objs()->reset.header), "00:00");
}

TEST_F(TimerPage, SourcePressInvertsAndStandardModeOffersOnlyThrottle)
{
    open(PAGEID_TIMER);
    GUI_SetSelected(&objs()->src.header);
    key(BUT_ENTER);
    EXPECT_EQ(Model.timer[0].src, 0) << "no source: nothing to invert";
    key(BUT_RIGHT);
    key(BUT_ENTER);
    // The inversion is bit 0x80 on top of the source number: source 1 inverted is 0x80 | 1 = 0x81,
    // shown with a leading exclamation mark.
    EXPECT_EQ(Model.timer[0].src, 0x81);
    EXPECT_EQ(shown(&objs()->src.header), "!AIL");
    key(BUT_LEFT);
    EXPECT_EQ(Model.timer[0].src, 0) << "back to None drops the inversion, as the file does";

    Model.mixer_mode = MIXER_STANDARD;
    // The mapped throttle channel counts from 0, so 2 is Ch3.
    mapped_std_channels.throttle = 2;  // Ch3
    Model.timer[1].src = 0;
    open(PAGEID_TIMER);
    // There is one timer_label for all timers, so scrolling to row 1 makes the same object show
    // Timer2. The pass lets the page settle before the texts are read.
    GUI_SetSelected(GUI_ShowScrollableRowCol(&objs()->scrollable, 1, 1));
    pass();
    EXPECT_EQ(shown(&objs()->timer_label.header), "Timer2");
    EXPECT_TRUE(hidden(&objs()->resetsrc.header)) << "no reset switch in standard mode";
    key(BUT_RIGHT);
    // One step goes from none straight to Ch3, source 15. The second Right stays there and Left
    // returns to 0, so the selector has just these two values.
    EXPECT_EQ(Model.timer[1].src, 15);
    EXPECT_EQ(shown(&objs()->src.header), "Ch3");
    key(BUT_RIGHT);
    EXPECT_EQ(Model.timer[1].src, 15);
    key(BUT_LEFT);
    EXPECT_EQ(Model.timer[1].src, 0);
}

TEST_F(TimerPage, RemembersTheSelectedRow)
{
    open(PAGEID_TIMER);
    struct GuiObject *t3 = GUI_ShowScrollableRowCol(&objs()->scrollable, 2, 0);
    GUI_SetSelected(t3);
    // Opening another page in between makes the timer page build itself anew; the third timer can
    // then only come from a remembered row.
    open(PAGEID_MENU);
    open(PAGEID_TIMER);
    EXPECT_EQ(shown(&objs()->timer_label.header), "Timer3");
    EXPECT_EQ(GUI_GetSelected(), &objs()->type.header);
}

// Covers two screens: the trim list, reached through objs(), and the editor of one trim, reached
// through edit(). The editor is opened by ENTER on a trim's source in the list, so edit() is used
// only after that press.
class TrimPage : public PageTest {
protected:
    struct trim_obj *objs() { return &gui_objs.u.trim; }
    struct trimedit_obj *edit() { return &gui_objs.u.trimedit; }
};

TEST_F(TrimPage, StepSelectorRunsThroughTheSwitchStepsBelowTheSmallest)
{
    Model.trims[0].src = 2;
    Model.trims[0].step = 1;
    open(PAGEID_TRIM);
    GUI_SetSelected(&objs()->step[0].header);
    // The last text is repeated on purpose: another Left at the end of the range must stay there
    // and not wrap round to the large steps.
    const char *down[] = {"Momentary", "Toggle", "On/Off", "On/Off"};
    for (const char *want : down) {
        key(BUT_LEFT);
        EXPECT_EQ(shown(&objs()->step[0].header), want);
    }
    const char *up[] = {"Toggle", "Momentary", "0.1", "0.2"};
    for (const char *want : up) {
        key(BUT_RIGHT);
        EXPECT_EQ(shown(&objs()->step[0].header), want);
    }
    // The text is not simply a tenth of the value over the whole range: 1 reads 0.1 and 100 reads
    // 10, but 190 reads 100. At 190 another Right stays put, so the switch steps are reached only
    // from the low end.
    Model.trims[0].step = 100;
    EXPECT_EQ(shown(&objs()->step[0].header), "10");
    Model.trims[0].step = 190;
    key(BUT_RIGHT);
    EXPECT_EQ(shown(&objs()->step[0].header), "100");
}

TEST_F(TrimPage, InputIsTheLogicalStickOfTheStickMode)
{
    Model.trims[0].src = 2;  // physical stick 2
    Model.trims[0].pos = BUT_TRIM_LV_POS;
    Transmitter.mode = MODE_1;
    open(PAGEID_TRIM);
    EXPECT_EQ(shown(&objs()->src[0].header), "ELE");
    EXPECT_EQ(shown(&objs()->pos[0].header), "TRIMLV+");
    Transmitter.mode = MODE_2;
    // Only the mode has changed, and the page is opened again to build its labels from it. The
    // same physical stick 2 is now the throttle instead of the elevator.
    open(PAGEID_TRIM);
    EXPECT_EQ(shown(&objs()->src[0].header), "THR");
}

TEST_F(TrimPage, EditorSavesOrDropsTheWorkingCopy)
{
    const u8 buttons[4][2] = {{BUT_TRIM_RH_POS, BUT_TRIM_RH_NEG}, {BUT_TRIM_LV_POS, BUT_TRIM_LV_NEG},
                              {BUT_TRIM_RV_POS, BUT_TRIM_RV_NEG}, {BUT_TRIM_LH_POS, BUT_TRIM_LH_NEG}};
    for (int i = 0; i < 4; i++) {
        Model.trims[i].src = (u8)(i + 1);
        Model.trims[i].pos = buttons[i][0];
        Model.trims[i].neg = buttons[i][1];
        Model.trims[i].step = 10;
    }
    open(PAGEID_TRIM);
    EXPECT_TRUE(golden_screen("trims"));
    // A copy by value, so it keeps the original buttons while the editor and Save change the
    // model.
    struct Trim before = Model.trims[0];
    GUI_SetSelected(&objs()->src[0].header);
    key(BUT_ENTER);
    ASSERT_EQ(PAGE_GetModal(), 1) << "the editor is open";
    EXPECT_TRUE(golden_screen("trim_editor"));
    select_row(&edit()->scrollable, 3);  // Trim +
    key(BUT_RIGHT);
    key(BUT_EXIT);
    EXPECT_EQ(PAGE_GetModal(), 0);
    EXPECT_EQ(Model.trims[0].pos, before.pos) << "Exit drops the working copy";

    GUI_SetSelected(&objs()->src[0].header);
    key(BUT_ENTER);
    select_row(&edit()->scrollable, 3);
    key(BUT_RIGHT);
    GUI_SetSelected(&edit()->save.header);
    key(BUT_ENTER);
    // One Right moves to the next button code, hence exactly one more than before. The same key
    // sequence ending in Exit left the model alone, so the difference comes from Save.
    EXPECT_EQ(Model.trims[0].pos, before.pos + 1) << "Save writes it";
    EXPECT_EQ(PAGE_GetID(), PAGEID_TRIM);
}

TEST_F(TrimPage, RemembersTheSelectedTrim)
{
    open(PAGEID_TRIM);
    struct GuiObject *sixth = select_row(&objs()->scrollable, 5, 0);
    // Taken before the editor opens, as the reference for both ways back: leaving the editor and
    // returning from another page.
    int offset = GUI_ScrollableGetObjRowOffset(&objs()->scrollable, sixth);
    key(BUT_ENTER);
    key(BUT_EXIT);  // back from the editor
    EXPECT_EQ(GUI_ScrollableGetObjRowOffset(&objs()->scrollable, GUI_GetSelected()), offset);
    open(PAGEID_MENU);
    open(PAGEID_TRIM);
    EXPECT_EQ(GUI_ScrollableGetObjRowOffset(&objs()->scrollable, GUI_GetSelected()), offset);
    // The offset is checked together with the scroll position, so a list that came back at its top
    // fails the test.
    EXPECT_GE(GUI_ScrollableCurrentRow(&objs()->scrollable), 2) << "still scrolled";
}

TEST_F(TrimPage, SwitchStepsDisableTheButtonsTheyDoNotUse)
{
    struct Case {
        u8 step;
        // Whether the negative button and the switch can be chosen for this step. An ordinary step
        // such as 10 uses both, 191 uses only the negative button, 192 and 193 use neither.
        bool neg, sw;
    } cases[] = {{10, true, true}, {191, true, false}, {192, false, false}, {193, false, false}};
    for (const Case &c : cases) {
        Model.trims[0].step = c.step;
        open(PAGEID_TRIM);
        GUI_SetSelected(&objs()->src[0].header);
        key(BUT_ENTER);
        struct GuiObject *neg = select_row(&edit()->scrollable, 2);
        // The cast makes a failure print the step as a number; a u8 would come out as a character.
        EXPECT_EQ(GUI_IsTextSelectEnabled(neg), c.neg) << (int)c.step;
        if (!c.neg) {
            EXPECT_EQ(shown(neg), "None");
        }
        struct GuiObject *sw = select_row(&edit()->scrollable, 4);
        EXPECT_EQ(GUI_IsTextSelectEnabled(sw), c.sw) << (int)c.step;
        // Closes the editor before the next case changes the step and opens the list again.
        key(BUT_EXIT);
    }
}

class LayoutEditor : public PageTest {
protected:
    struct layout_obj *objs() { return &gui_objs.u.layout; }
    // Puts an element into the first free slot of the table. A slot with y == 0 counts as free, so
    // y must not be 0, or the next call would overwrite the element. Tests clear the table first,
    // which makes the slots fill from 0 in call order.
    void add(int type, int x, int y, u8 src)
    {
        int i = 0;
        while (i < NUM_ELEMS && Model.pagecfg[i].y)
            i++;
        Model.pagecfg[i].type = type;
        Model.pagecfg[i].x = x;
        Model.pagecfg[i].y = y;
        Model.pagecfg[i].src = src;
    }
    // First-column texts of the list rows 0..n-1 (scrolling through them).
    std::vector<std::string> row_names(int n)
    {
        std::vector<std::string> names;
        for (int r = 0; r < n; r++) {
            GUI_ShowScrollableRowCol(&objs()->scrollable, r, 0);
            // first[] holds objects only for the rows on screen, so the list row is turned into a
            // screen row: with row 5 at the top, row 7 is first[2]. The top row must be read after
            // the scrolling above, which may change it.
            int rel = r - GUI_ScrollableCurrentRow(&objs()->scrollable);
            names.push_back(shown(&objs()->first[rel].label.header));
        }
        return names;
    }
};

TEST_F(LayoutEditor, ListsElementsByKindThenQuickPagesAndLoad)
{
    memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    // The kinds are added in mixed order so that the list order can't be the table order by
    // chance. Vertical and horizontal trims share one numbering, Trimbar1 and Trimbar2.
    add(ELEM_VTRIM, 2, 14, 1);
    add(ELEM_SMALLBOX, 68, 22, 1);
    add(ELEM_TOGGLE, 68, 45, 5);
    add(ELEM_HTRIM, 8, 59, 3);
    add(ELEM_SMALLBOX, 68, 33, 14);
    open(PAGEID_MAINCFG);
    // Five elements, four quick page slots and the Load row.
    EXPECT_EQ(objs()->scrollable.item_count, 10);
    EXPECT_TRUE(golden_screen("layout_editor"));
    std::vector<std::string> want = {"Box1", "Box2", "Toggle1", "Trimbar1", "Trimbar2",
                                     "Menu 1", "Menu 2", "Menu 3", "Menu 4", "Load"};
    EXPECT_EQ(row_names(10), want);
}

TEST_F(LayoutEditor, DeletingABoxMovesTheFollowingElementsUp)
{
    memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    add(ELEM_SMALLBOX, 68, 22, 0);
    add(ELEM_TOGGLE, 68, 45, 5);
    add(ELEM_SMALLBOX, 68, 33, 1);
    open(PAGEID_MAINCFG);
    struct GuiObject *src = select_row(&objs()->scrollable, 0, 0);
    EXPECT_EQ(shown(src), "None");
    // Delete lies one step to the left of None. Reaching it changes nothing yet; the element goes
    // only with ENTER.
    key(BUT_LEFT);
    EXPECT_EQ(shown(src), "Delete");
    key(BUT_RIGHT);
    EXPECT_EQ(shown(src), "None") << "Right from Delete comes back";
    key(BUT_LEFT);
    key(BUT_ENTER);
    // The toggle moves from slot 1 to 0 and the second box from 2 to 1, keeping its source. Slot 2
    // ends with y == 0, which marks it free, so the table has no gap.
    EXPECT_EQ(Model.pagecfg[0].type, ELEM_TOGGLE);
    EXPECT_EQ(Model.pagecfg[1].type, ELEM_SMALLBOX);
    EXPECT_EQ(Model.pagecfg[1].src, 1);
    EXPECT_EQ(Model.pagecfg[2].y, 0u);
    EXPECT_EQ(objs()->scrollable.item_count, 2 + 5);
}

// A box left on "Delete" is not deleted: saved while it shows, or after leaving the page,
// it has no source, as the file reads it back (the mark is no source a file can name).
TEST_F(LayoutEditor, ABoxLeftOnDeleteKeepsNoSource)
{
    memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    add(ELEM_SMALLBOX, 68, 22, 0);
    open(PAGEID_MAINCFG);
    struct GuiObject *src = select_row(&objs()->scrollable, 0, 0);
    key(BUT_LEFT);
    ASSERT_EQ(shown(src), "Delete");
    char text[256] = {0};
    // The stream gets one byte less than the zeroed buffer, so the text always ends in a zero.
    // fclose() has to come before the comparison because it flushes the output into the buffer.
    FILE *fh = fmemopen(text, sizeof(text) - 1, "w");
    CONFIG_WriteLayout(fh);
    fclose(fh);
    EXPECT_STREQ(text, "[gui-128x64]\nSmall-box=68,22,None\n");
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    EXPECT_EQ(Model.pagecfg[0].type, ELEM_SMALLBOX);
    EXPECT_EQ(Model.pagecfg[0].src, 0);
}

TEST_F(LayoutEditor, SourcesStepByKind)
{
    memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    add(ELEM_SMALLBOX, 68, 22, 4);  // Timer4
    add(ELEM_TOGGLE, 68, 45, 5);    // HOLD0
    add(ELEM_BAR, 0, 40, 22);
    add(ELEM_VTRIM, 2, 14, 10);
    struct Case {
        int row;
        int dir;
        const char *before, *after;
    } cases[] = {
        {0, BUT_RIGHT, "Timer4", "TelemV1"}, {1, BUT_RIGHT, "HOLD", "AIL DR"},
        {1, BUT_LEFT, "AIL DR", "HOLD"},     {2, BUT_RIGHT, "Virt10", "Virt10"},
        {3, BUT_RIGHT, "Trim10", "Trim10"},  {3, BUT_LEFT, "Trim10", "Trim9"},
    };
    open(PAGEID_MAINCFG);
    for (const Case &c : cases) {
        struct GuiObject *src = select_row(&objs()->scrollable, c.row, -1);
        EXPECT_EQ(shown(src), c.before) << c.row;
        key(c.dir);
        EXPECT_EQ(shown(src), c.after) << c.row;
    }
}

TEST_F(LayoutEditor, QuickPageSlotsSkipPagesOfTheOtherMixerMode)
{
    Model.mixer_mode = MIXER_ADVANCED;
    // Without elements the quick page slots are the first rows of the list, so slot n is row n.
    memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    // Both 1 and 0 read as None, but 1 is the chosen entry and 0 an unset slot. 23 is the last
    // page a slot can reach.
    Model.quickpage[0] = 1;
    Model.quickpage[1] = 0;
    Model.quickpage[2] = 23;
    open(PAGEID_MAINCFG);
    struct GuiObject *slot1 = select_row(&objs()->scrollable, 0, 0);
    EXPECT_EQ(shown(slot1), "None");
    key(BUT_RIGHT);
    EXPECT_EQ(Model.quickpage[0], PAGEID_MIXER);
    EXPECT_EQ(shown(slot1), "Mixer");
    key(BUT_LEFT);
    EXPECT_EQ(Model.quickpage[0], 1) << "back past the standard pages";
    key(BUT_LEFT);
    EXPECT_EQ(Model.quickpage[0], 1) << "never the main page";

    struct GuiObject *slot2 = select_row(&objs()->scrollable, 1, 0);
    key(BUT_RIGHT);
    EXPECT_EQ(Model.quickpage[1], 1) << "an unset slot steps to None first";
    EXPECT_EQ(shown(slot2), "None");

    struct GuiObject *slot3 = select_row(&objs()->scrollable, 2, 0);
    EXPECT_EQ(shown(slot3), "About Kestrix");
    key(BUT_RIGHT);
    EXPECT_EQ(Model.quickpage[2], 23) << "never the splash page";
}

TEST_F(LayoutEditor, ALayoutFileWithTooManyElementsKeepsTwentySeven)
{
    std::string path = make_temp_dir() + "/many.ini";
    FILE *fh = fopen(path.c_str(), "w");
    ASSERT_TRUE(fh);
    fprintf(fh, "[gui-128x64]\n");
    // Three more than the table holds. Each y is at least 10, so none of the boxes looks like a
    // free slot.
    for (int i = 0; i < 30; i++)
        fprintf(fh, "Small-box=%d,%d,Timer1\n", i, 10 + i);
    fclose(fh);
    console([&] { CONFIG_ReadLayout(path.c_str()); });
    open(PAGEID_MAINCFG);
    EXPECT_EQ(objs()->scrollable.item_count, NUM_ELEMS + 5);
    // Reads one row past the last element: index 26 is Box27 and index 27 must already be Menu 1,
    // so no extra box is listed.
    std::vector<std::string> names = row_names(NUM_ELEMS + 1);
    EXPECT_EQ(names[NUM_ELEMS - 1], "Box27");
    EXPECT_EQ(names[NUM_ELEMS], "Menu 1");
}
}  // namespace
