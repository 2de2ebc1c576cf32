// The dialog: its buttons, the keys it keeps to itself, closing and its result.
#include "tests/gui/gui_fixture.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "tests/screen/screen_support.h"
#include "tests/support/golden.h"
#include <vector>

namespace {
struct Result {
    int result;
    void *data;
};
std::vector<Result> results;
void closed(u8 result, void *data) { results.push_back({result, data}); }
const char *message_cb(struct GuiObject *, void *) { return "Delete model?"; }

class GuiDialog : public GuiTest {
protected:
    guiDialog dlg;
    guiButton page_button;
    guiLabel page_label;
    int data = 7;
    void SetUp() override
    {
        GuiTest::SetUp();
        results.clear();
        LabelDesc d = Display.styles[STYLE_DEFAULT];
        GUI_CreateLabelBox(&page_label, 0, 0, 128, 10, &d, NULL, NULL, "Page behind");
        GUI_CreateButtonPlateText(&page_button, 30, 48, 60, 14, &d, NULL, 0, NULL, "Page");
        // Gives the page a selection of its own, so that the tests can see the dialog take it
        // away.
        GUI_SetSelected(&page_button.header);
        draw();
    }
};

TEST_F(GuiDialog, OkCancelPlacesButtonsSelectsCancelAndExitGivesZero)
{
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "Title", message_cb, closed, dtOkCancel, &data);
    // The buttons meet at the dialog's middle, 2 + 124 / 2 = 64. Cancel starts there and Ok one
    // button width of 37 before it, at 27.
    EXPECT_EQ(27, dlg.but1.header.box.x);
    EXPECT_EQ(64, dlg.but2.header.box.x);
    // This is 43: a button 15 high fills rows 43 to 57 and leaves one row of the dialog, 58,
    // beneath it.
    EXPECT_EQ(5 + 54 - 15 - 1, dlg.but1.header.box.y);
    EXPECT_EQ(&dlg.but2.header, objSELECTED);
    EXPECT_EQ(&dlg.but2.header, objModalButton);
    EXPECT_EQ(&dlg.header, GUI_IsModal());
    // Exit gives the result of the button held in objModalButton: 0 here for Cancel, but 1 in a
    // dialog whose only button is Ok.
    tap(BUT_EXIT);
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(0, results[0].result);
    EXPECT_EQ(&data, results[0].data);
    EXPECT_EQ(nullptr, objDIALOG);
    EXPECT_EQ(&page_button.header, page_label.header.next);  // buttons gone with it
    EXPECT_EQ(nullptr, page_button.header.next);
    EXPECT_EQ(1, FullRedraw);  // with no dialog the next refresh draws the whole screen
}

TEST_F(GuiDialog, NavigationStaysBetweenTheDialogsButtonsAndEnterPressesTheSelectedOne)
{
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "Title", message_cb, closed, dtOkCancel, &data);
    tap(BUT_DOWN);
    EXPECT_EQ(&dlg.but1.header, objSELECTED);  // wraps within the dialog
    tap(BUT_DOWN);
    EXPECT_EQ(&dlg.but2.header, objSELECTED);
    tap(BUT_UP);
    EXPECT_EQ(&dlg.but1.header, objSELECTED);
    press(BUT_ENTER);  // takes effect on the press
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(1, results[0].result);
    // The dialog closed on the press, so the release that follows must not report a second result.
    release(BUT_ENTER);
    EXPECT_EQ(1u, results.size());
}

TEST_F(GuiDialog, SingleOkClosesWithOneOnExitAsOnEnter)
{
    // Both keys have to end in the same result. The dialog record is used again in the second
    // pass, after the first has closed it.
    for (int button : {BUT_EXIT, BUT_ENTER}) {
        results.clear();
        GUI_CreateDialog(&dlg, 10, 10, 108, 40, "", NULL, closed, dtOk, (void *)"Saved");
        // Centres the 37 wide button: (108 - 37) / 2 is 35 in whole numbers, so it starts at 45.
        EXPECT_EQ(10 + (108 - 37) / 2, dlg.but1.header.box.x);
        tap(button);
        ASSERT_EQ(1u, results.size()) << button;
        EXPECT_EQ(1, results[0].result);
        EXPECT_EQ(nullptr, results[0].data);  // no string_cb: the data was the message
    }
}

TEST_F(GuiDialog, WithoutButtonsEnterAndExitDoNothing)
{
    GUI_CreateDialog(&dlg, 10, 10, 108, 40, "", NULL, closed, dtNone, (void *)"Binding...");
    // The page's button was selected before, so the dialog takes the selection away even with
    // nothing of its own to give it to.
    EXPECT_EQ(nullptr, objSELECTED);
    tap(BUT_ENTER);
    tap(BUT_EXIT);
    tap(BUT_DOWN);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(&dlg.header, objDIALOG);
    // Removal forgets the dialog without running the closing callback, so a creator that ends it
    // this way gets no result.
    GUI_RemoveObj(&dlg.header);  // its creator ends it
    EXPECT_EQ(nullptr, objDIALOG);
    EXPECT_TRUE(results.empty());
}

TEST_F(GuiDialog, PageBehindIsNotRedrawnWhileItStands)
{
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "", message_cb, closed, dtOkCancel, &data);
    GUI_RefreshScreen();
    // Kept as text, so that the later comparison covers the page behind as well as the dialog.
    std::string with_dialog = golden_screen_text();
    GUI_RemoveObj(&page_label.header);  // FullRedraw 1: not the page behind a dialog
    EXPECT_EQ(1, FullRedraw);
    // Uses up the request for a full redraw though nothing on the screen changes; the removed
    // label's picture stays.
    GUI_RefreshScreen();
    EXPECT_EQ(0, FullRedraw);
    EXPECT_EQ(with_dialog, golden_screen_text());
    GUI_RedrawAllObjects();  // 2: in any case, and the dialog keeps its frame
    GUI_RefreshScreen();
    EXPECT_TRUE(EMU_PixelDark(2 + 3, 5));
    EXPECT_TRUE(EMU_PixelDark(2 + 3, 6));
}

TEST_F(GuiDialog, ThreeLinesCentredAboveTheButtonsOverAPage)
{
    // The newlines split the message into three lines. A text 30 high, for example, would leave 9
    // pixels over and start at 5 + 9 / 2 = 9.
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "", NULL, closed, dtOkCancel,
                     (void *)"Model 3 was changed.\nSave it before\nloading model 4?");
    GUI_RefreshScreen();
    // 39 pixels above the buttons; the text box is centred in them
    EXPECT_EQ(5 + (54 - dlg.txtbox.height - 15) / 2, dlg.txtbox.y);
    EXPECT_EQ(12, dlg.txtbox.x);
    EXPECT_TRUE(golden_screen("dialog_over_page"));
}

TEST_F(GuiDialog, ChangedTextRedrawsOnlyTheTextArea)
{
    // The dialog is given this buffer and not a copy made here, so rewriting it changes the
    // message of the open dialog.
    static char text[32] = "10 seconds left";
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "", NULL, closed, dtNone, text);
    GUI_RefreshScreen();
    // One character shorter than before, so remains of the old text would show if its area were
    // not cleared first.
    snprintf(text, sizeof(text), "9 seconds left");
    GUI_Redraw(&dlg);
    GUI_RefreshScreen();
    std::string after = golden_screen_text();
    // From here the same page and dialog are built afresh on a blank screen, to serve as the
    // reference picture.
    GUI_RemoveAllObjects();
    LCD_Clear(0);
    GUI_CreateLabelBox(&page_label, 0, 0, 128, 10, &Display.styles[STYLE_DEFAULT], NULL, NULL,
                       "Page behind");
    GUI_CreateButtonPlateText(&page_button, 30, 48, 60, 14, &Display.styles[STYLE_DEFAULT],
                              NULL, 0, NULL, "Page");
    GUI_SetSelected(&page_button.header);
    draw();
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "", NULL, closed, dtNone, text);
    GUI_RefreshScreen();
    EXPECT_EQ(golden_screen_text(), after);  // as if drawn with the new text at once
}

TEST_F(GuiDialog, ANewDialogReplacesTheOpenOne)
{
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "", message_cb, closed, dtOkCancel, &data);
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "", message_cb, closed, dtOk, &data);
    int n = 0;
    for (struct GuiObject *o = objHEAD; o && n < 20; o = o->next)
        n++;
    EXPECT_EQ(4, n);  // label, button, dialog, its Ok
    EXPECT_EQ(&dlg.but1.header, objModalButton);
    tap(BUT_EXIT);
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(1, results[0].result);
    EXPECT_EQ(nullptr, objDIALOG);
}
}  // namespace

namespace {
int page_presses;
void page_pressed(struct GuiObject *, const void *) { page_presses++; }

TEST_F(GuiDialog, APressBegunOnThePageEndsWithoutEffectOnceADialogOpens)
{
    // Enter held on a page button as the dialog opens: the release must not reach the
    // page, whose press callback could rebuild the screen and the dialog with it.
    page_presses = 0;
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    GUI_CreateButtonPlateText(&page_button, 30, 48, 60, 14, &d, NULL, 0, page_pressed, "Page");
    GUI_SetSelected(&page_button.header);
    press(BUT_ENTER);
    EXPECT_EQ(&page_button.header, objTOUCHED);
    GUI_CreateDialog(&dlg, 2, 5, 124, 54, "", message_cb, closed, dtOk, &data);
    release(BUT_ENTER);
    EXPECT_EQ(0, page_presses);
    EXPECT_EQ(nullptr, objTOUCHED);
    EXPECT_EQ(&dlg.header, objDIALOG);
    tap(BUT_ENTER);  // the next press is the dialog's
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ(1, results[0].result);
    GUI_SetSelected(&page_button.header);
    tap(BUT_ENTER);  // and with the dialog gone the page's button works again
    EXPECT_EQ(1, page_presses);
}
}  // namespace
