// The page manager in process: page changes, the modal rule and the quick-page cycle.
#include "tests/support/test_base.h"
#include "tests/pages/page_fixture.h"
#include "tests/screen/screen_support.h"
#include "core/model.h"
#include "gui/gui.h"
#include "pages/pages.h"
#include <string.h>

namespace {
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
    const u8 slots[NUM_QUICKPAGES] = {0, PAGEID_TIMER, 0, PAGEID_CHANMON};
    memcpy(Model.quickpage, slots, sizeof(slots));
    const PageID up[] = {PAGEID_TIMER, PAGEID_CHANMON, PAGEID_MAIN, PAGEID_TIMER};
    for (PageID want : up) {
        LongPress(BUT_UP);
        EXPECT_EQ(PAGE_GetID(), want);
    }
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

std::string column_of(char c, int rows)
{
    std::string s;
    for (int i = 0; i < rows; i++)
        s += std::string(1, c) + "\n";
    return s;
}

// The selected entry's inverted box keeps a blank column before the first stroke, so the
// "M" of "Mixer" does not merge into the box edge; the box starts after the number's gap.
// The row's number is aligned with the name.
TEST_F(MenuPage, SelectedEntryHasAMarginInsideItsBox)
{
    open(PAGEID_MENU, 1);
    ASSERT_EQ(shown(GUI_GetSelected()), "Mixer");
    EXPECT_EQ(screen_region(16, 13, 1, 12), column_of('.', 12)) << "gap after the number";
    EXPECT_EQ(screen_region(17, 13, 1, 12), column_of('#', 12)) << "inverted margin column";
    EXPECT_NE(screen_region(18, 13, 1, 12), column_of('#', 12)) << "the M's first stroke";
    // The number's foot stands on the name's baseline (row 21, the foot of the M).
    EXPECT_NE(screen_region(0, 21, 16, 1).find('#'), std::string::npos);
    EXPECT_EQ(screen_region(0, 22, 16, 4).find('#'), std::string::npos);
}
}  // namespace
