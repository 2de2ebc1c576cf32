// The page manager in process: page changes, the modal rule and the quick-page cycle.
#include "tests/support/test_base.h"
#include "tests/pages/page_fixture.h"
#include "tests/screen/screen_support.h"
#include "pages/menus.h"
#include "config/display.h"
#include <vector>
#include "core/model.h"
#include "gui/gui.h"
#include "pages/pages.h"
#include <string.h>

namespace {
// These tests call the page manager directly in the test process and read back the current page
// id, the dialog text or the drawn objects. Setup turns the splash delay off before PAGE_Init, so
// a test starts on the main page, and long presses are handed straight to PAGE_QuickPage. The
// quick-page slots and the mixer mode come from the global Model, which tests set just before the
// call they check. A second fixture at the end checks the layout of the menu rows, by object boxes
// and by pixels.
class PageManager : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        Transmitter.splash_delay = 0;  // straight to the main page
        GUI_HandleButtons(1);
        PAGE_Init();
    }
    void LongPress(u8 button)
    {
        PAGE_QuickPage(CHAN_ButtonMask(button), BUTTON_LONGPRESS, NULL);
    }
};

TEST_F(PageManager, StartsOnTheMainPageWhenTheSplashHasNoDelay)
{
    EXPECT_EQ(PAGE_GetID(), PAGEID_MAIN);
}

TEST_F(PageManager, ModalPageRefusesAPageChange)
{
    PAGE_ChangeByID(PAGEID_TIMER, -1);
    ASSERT_EQ(PAGE_GetID(), PAGEID_TIMER);
    // PAGE_SetModal returns the setting it replaces: 0 here, and 1 below when the modal state is
    // lifted again.
    EXPECT_EQ(PAGE_SetModal(1), 0);
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    EXPECT_EQ(PAGE_GetID(), PAGEID_TIMER);
    EXPECT_EQ(PAGE_SetModal(0), 1);
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MAIN);
}

TEST_F(PageManager, OpenDialogRefusesAPageChange)
{
    PAGE_ChangeByID(PAGEID_MENU, 0);
    PAGE_ShowLowBattDialog();
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MENU);
    EXPECT_STREQ(PAGE_DialogText(), "Battery too low,\ncan't save!") << "the dialog stands";
    PAGE_CloseBindingDialog();
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MAIN);
}

TEST_F(PageManager, QuickPagesCycleBothWaysOverTheUsedSlots)
{
    // A zero slot is unused and skipped, so Up runs main, timer, channel monitor, main, and Down
    // runs the same ring backwards.
    const u8 slots[NUM_QUICKPAGES] = {0, PAGEID_TIMER, 0, PAGEID_CHANMON};
    memcpy(Model.quickpage, slots, sizeof(slots));
    const PageID up[] = {PAGEID_TIMER, PAGEID_CHANMON, PAGEID_MAIN, PAGEID_TIMER};
    for (PageID want : up) {
        LongPress(BUT_UP);
        EXPECT_EQ(PAGE_GetID(), want);
    }
    // The Up loop ends on the timer page, so the Down cycle needs a fresh start from main.
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    const PageID down[] = {PAGEID_CHANMON, PAGEID_TIMER, PAGEID_MAIN};
    for (PageID want : down) {
        LongPress(BUT_DOWN);
        EXPECT_EQ(PAGE_GetID(), want);
    }
}

TEST_F(PageManager, QuickPageWithNoSlotsRebuildsTheMainPage)
{
    LongPress(BUT_UP);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MAIN);
    // The page id would also match if the page had been torn down and not built again, so the
    // objects are checked too.
    EXPECT_FALSE(GUI_IsEmpty());
}

TEST_F(PageManager, ValidQuickPagesFollowTheMixerMode)
{
    struct Case {
        int id;
        int advanced, standard;
    } cases[] = {
        {PAGEID_MAIN, 1, 1},      {PAGEID_REVERSE, 0, 1}, {PAGEID_SWITCHASSIGN, 0, 1},
        {PAGEID_MIXER, 1, 0},     {PAGEID_MODELCFG, 1, 1}, {PAGEID_SPLASH, 0, 0},
    };
    for (const Case &c : cases) {
        Model.mixer_mode = MIXER_ADVANCED;
        EXPECT_EQ(PAGE_IsValid(c.id), c.advanced) << c.id;
        Model.mixer_mode = MIXER_STANDARD;
        EXPECT_EQ(PAGE_IsValid(c.id), c.standard) << c.id;
    }
}
}  // namespace

namespace {
class MenuPage : public PageTest {};

// Text of a region one pixel wide, one character and a newline per row, to compare with
// screen_region.
std::string column_of(char c, int rows)
{
    std::string s;
    for (int i = 0; i < rows; i++)
        s += std::string(1, c) + "\n";
    return s;
}

// Each row is the number label at (0, y), 16 x 12, in the tiny style and the name label at
// (17, y) without a box (width 0), so the selected name is inverted over its own text.
TEST_F(MenuPage, RowsHoldTheNumberBoxAndABoxlessName)
{
    open(PAGEID_MENU, 1);
    ASSERT_EQ(shown(GUI_GetSelected()), "Mixer");
    struct menu_obj *m = &gui_objs.u.menu;
    for (int r = 0; r < 3; r++) {
        const guiBox idx = m->idx[r].header.box, name = m->name[r].header.box;
        // Rows are 13 pixels apart and 12 high: y is 13, 26 and 39, with one free line between
        // them.
        const u16 y = (u16)(13 + 13 * r);
        EXPECT_EQ((std::vector<int>{idx.x, idx.y, idx.width, idx.height}),
                  (std::vector<int>{0, y, 16, 12})) << "row " << r;
        EXPECT_EQ((std::vector<int>{name.x, name.y, name.width, name.height}),
                  (std::vector<int>{17, y, 0, 12})) << "row " << r;
        EXPECT_EQ(m->idx[r].desc.font, Display.styles[STYLE_TINY].font);
        EXPECT_EQ(shown(&m->idx[r].header), std::to_string(r + 1) + ".");
    }
    // the inverted name starts at its corner: no column of margin before the "M"
    EXPECT_EQ(screen_region(16, 13, 1, 12), column_of('.', 12));
    EXPECT_NE(screen_region(17, 13, 1, 12), column_of('#', 12));
}
}  // namespace
