// System dialogs: one slot shared by all, the selection given back, the reset questions.
#include "tests/support/test_base.h"
#include "core/model.h"
#include "gui/gui.h"
#include "pages/pages.h"
#include "protocol/protocol.h"
#include "services/timer.h"

namespace {
// Puts a page with one selected button under the system dialogs, then opens them with the
// PAGE_Show calls and reads the open one through PAGE_DialogText, which gives null when the slot
// is free. Answer ends a dialog without any key press. The tests check who holds the slot, that
// the selection returns to the button, and that the model changes on OK but not on Cancel.
class Dialogs : public TestBase {
protected:
    // A member rather than a local of SetUp, because the GUI keeps its address as the selection
    // while the test runs.
    struct guiButton button;
    void SetUp() override
    {
        TestBase::SetUp();
        // a page with one selected button under the dialogs
        GUI_CreateButtonPlateText(&button, 0, 0, 40, 12, &Display.styles[STYLE_DEFAULT], NULL,
                                  0, NULL, "Page");
        GUI_SetSelected(&button.header);
    }
    // Closes the open dialog as its button would, with result (1 OK, 0 Cancel).
    void Answer(u8 result) { DialogClose(&gui_objs.dialog, result); }
};

TEST_F(Dialogs, WarningTakesTheSlotOnlyWhenItIsFree)
{
    PAGE_ShowLowBattDialog();
    EXPECT_STREQ(PAGE_DialogText(), "Battery too low,\ncan't save!");
    EXPECT_NE(GUI_IsModal(), nullptr);
    PAGE_ShowWarning("ignored", "Other");
    EXPECT_STREQ(PAGE_DialogText(), "Battery too low,\ncan't save!");
    PAGE_ShowInvalidStandardMixerDialog(NULL);
    EXPECT_STREQ(PAGE_DialogText(), "Battery too low,\ncan't save!");
    // Closes whatever dialog holds the slot, here the battery warning.
    PAGE_CloseBindingDialog();
    EXPECT_EQ(PAGE_DialogText(), nullptr);
    EXPECT_EQ(GUI_GetSelected(), &button.header) << "the page's selection is back";
}

TEST_F(Dialogs, LongWarningIsCutInsideTheBuffer)
{
    std::string message(1000, 'x');
    PAGE_ShowWarning(NULL, message.c_str());
    // The last byte of the buffer is left for the terminating zero.
    EXPECT_EQ(strlen(PAGE_DialogText()), (size_t)DIALOG_TEXT_LEN - 1);
}

TEST_F(Dialogs, PermanentTimerResetOnlyOnOk)
{
    Model.timer[2].type = TIMER_PERMANENT;
    for (u8 result : {0, 1}) {
        Model.timer[2].val = 5000;
        // Loads the stored 5000 into the running timer, so that Cancel can be checked on both the
        // model and the timer.
        TIMER_Init();
        PAGE_ShowResetPermTimerDialog(NULL, 2);
        EXPECT_STREQ(PAGE_DialogText(), "Do you really want\nto reset the\n permanent timer 3?");
        Answer(result);
        EXPECT_EQ(Model.timer[2].val, result ? 0u : 5000u);
        EXPECT_EQ(TIMER_GetValue(2), result ? 0 : 5000);
        EXPECT_EQ(PAGE_DialogText(), nullptr);
        EXPECT_EQ(GUI_GetSelected(), &button.header);
    }
}

TEST_F(Dialogs, StandardMixerResetClearsTheMixersOnOk)
{
    Model.mixers[40].src = 1;
    Model.mixers[40].dest = 5;
    PAGE_ShowInvalidStandardMixerDialog(NULL);
    EXPECT_STREQ(PAGE_DialogText(), "Model needs reset\nfor standard mixer");
    Answer(0);
    EXPECT_EQ(Model.mixers[40].src, 1) << "Cancel keeps the model";
    PAGE_ShowInvalidStandardMixerDialog(&button);
    // Draws everything first, so that the redraw flag checked at the end comes from the OK answer.
    GUI_RefreshScreen();
    Answer(1);
    EXPECT_EQ(Model.mixers[40].src, 0);  // no data folder here: the template adds nothing
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&button.header));
}

TEST_F(Dialogs, PageRemovingAllObjectsFreesTheSlot)
{
    PAGE_ShowLowBattDialog();
    // If the slot stayed taken here, the next warning would be dropped, as in the first test.
    PAGE_RemoveAllObjects();
    EXPECT_EQ(PAGE_DialogText(), nullptr);
    PAGE_ShowWarning(NULL, "Next");
    EXPECT_STREQ(PAGE_DialogText(), "Next");
}
}  // namespace

namespace {
TEST_F(Dialogs, ASelectionFromAPageThatWasRebuiltIsNotGivenBack)
{
    // Pages share their records: the next page's first object lies where the old one was.
    static union {
        struct guiButton button;
        struct guiLabel label;
    } shared;
    PAGE_RemoveAllObjects();
    GUI_CreateButtonPlateText(&shared.button, 0, 0, 40, 12, &Display.styles[STYLE_DEFAULT],
                              NULL, 0, NULL, "Old");
    GUI_SetSelected(&shared.button.header);
    // The page under the binding dialog rebuilt its screen, taking the dialog with it;
    // when the bind ends the saved selection points at another page's object.
    PROTOCOL_SetBindState(5000);
    PAGE_ShowBindingDialog(0);
    ASSERT_NE(PAGE_DialogText(), nullptr);
    PAGE_RemoveAllObjects();
    GUI_CreateLabelBox(&shared.label, 0, 0, 128, 12, &Display.styles[STYLE_DEFAULT], NULL,
                       NULL, "Next");
    PAGE_CloseBindingDialog();
    EXPECT_EQ(GUI_GetSelected(), nullptr) << "the new page chose no selection";
    PROTOCOL_SetBindState(0);
}
}  // namespace
