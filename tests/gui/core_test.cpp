// Object list, refresh, selection and the core's button handling.
#include "tests/gui/gui_fixture.h"
#include "core/model.h"
#include "emu/emu.h"
#include "tests/support/golden.h"
#include <string.h>
#include <string>
#include <vector>

namespace {
// Both lists outlive a single test, so SetUp empties them.
std::vector<std::string> presses;   // press callbacks, in order
std::vector<struct GuiObject *> notified;  // select_notify calls

// data is the last argument of the create call, here the button's text, so the list tells which
// button fired.
void pressed_cb(struct GuiObject *, const void *data) { presses.push_back((const char *)data); }
void notify_cb(struct GuiObject *obj) { notified.push_back(obj); }

// Writes the stepped value back through data, kept within 0..100, and returns its text. The buffer
// is static because the pointer is used after the return; the next call overwrites it.
const char *value_text(struct GuiObject *, int dir, void *data)
{
    static char buf[16];
    int *v = (int *)data;
    *v = GUI_TextSelectHelper(*v, 0, 100, (s8)dir, 1, 10, NULL);
    snprintf(buf, sizeof(buf), "%d", *v);
    return buf;
}

// The GUI links these records by address, so they live in the fixture for the whole test. SetUp
// builds nothing: a test calls page() or creates just the objects it needs.
class GuiCore : public GuiTest {
protected:
    guiButton b[3];
    guiLabel title;
    guiTextSelect ts;
    int value = 50;
    LabelDesc desc = Display.styles[STYLE_DEFAULT];
    void SetUp() override
    {
        GuiTest::SetUp();
        presses.clear();
        notified.clear();
        // Read again after the base SetUp, so that the tests draw with the style as it stands
        // then.
        desc = Display.styles[STYLE_DEFAULT];
    }
    // A title (not selectable), three buttons and a selector, in that order.
    void page()
    {
        // With no press callback a label cannot be selected, so navigation passes over the title.
        GUI_CreateLabelBox(&title, 0, 0, 128, 10, &desc, NULL, NULL, "Title");
        // The buttons are 40 wide and start 42 apart, which leaves a narrow gap that the touch
        // test aims at.
        GUI_CreateButtonPlateText(&b[0], 2, 12, 40, 12, &desc, NULL, 0, pressed_cb, "A");
        GUI_CreateButtonPlateText(&b[1], 44, 12, 40, 12, &desc, NULL, 0, pressed_cb, "B");
        GUI_CreateButtonPlateText(&b[2], 86, 12, 40, 12, &desc, NULL, 0, pressed_cb, "C");
        GUI_CreateTextSelectPlate(&ts, 2, 30, 60, 12, &desc, NULL, value_text, &value);
    }
};

TEST_F(GuiCore, LinksInCreationOrderAndMarksNewObjectsDirty)
{
    page();
    std::vector<struct GuiObject *> order;
    for (struct GuiObject *o = objHEAD; o; o = o->next) {
        order.push_back(o);
        // Masked, because the objects carry other flags too, such as OBJ_SELECTABLE on the
        // buttons.
        EXPECT_EQ(OBJ_IN_USE | OBJ_DIRTY, o->flags & (OBJ_IN_USE | OBJ_DIRTY));
    }
    EXPECT_EQ((std::vector<struct GuiObject *>{&title.header, &b[0].header, &b[1].header,
                                        &b[2].header, &ts.header}),
              order);
    EXPECT_EQ(0, title.header.flags & OBJ_SELECTABLE);
    EXPECT_EQ(OBJ_SELECTABLE | OBJ_TRANSPARENT,
              b[0].header.flags & (OBJ_SELECTABLE | OBJ_TRANSPARENT));
    // Drawing clears the dirty marks, so straight afterwards no object may ask for a redraw.
    draw();
    for (struct GuiObject *o = objHEAD; o; o = o->next)
        EXPECT_FALSE(GUI_ObjectNeedsRedraw(o));
}

TEST_F(GuiCore, UpAndDownWrapRoundBothWays)
{
    page();
    GUI_SelectionNotify(notify_cb);
    tap(BUT_UP);  // nothing selected: Up selects the first
    EXPECT_EQ(&b[0].header, objSELECTED);
    tap(BUT_UP);  // from the first: the last
    EXPECT_EQ(&ts.header, objSELECTED);
    tap(BUT_DOWN);  // from the last: the first
    EXPECT_EQ(&b[0].header, objSELECTED);
    tap(BUT_DOWN);
    EXPECT_EQ(&b[1].header, objSELECTED);
    // One notification per move, each with the newly selected object, in the order of the taps.
    EXPECT_EQ((std::vector<struct GuiObject *>{&b[0].header, &ts.header, &b[0].header, &b[1].header}),
              notified);
}

TEST_F(GuiCore, HiddenObjectsAreSkippedByNavigation)
{
    page();
    GUI_SetSelected(&b[0].header);
    GUI_SetHidden(&b[1].header, 1);
    tap(BUT_DOWN);
    EXPECT_EQ(&b[2].header, objSELECTED);
}

TEST_F(GuiCore, NavigationWithOneSelectableIsConsumedOnlyWhileModal)
{
    u32 passed = 0;
    ButtonAction behind;
    // Stands for a handler behind the GUI. It counts through the pointer passed as its data, since
    // a lambda used as a plain function pointer can capture nothing.
    BUTTON_RegisterCallback(
        &behind, CHAN_ButtonMask(BUT_DOWN), BUTTON_RELEASE,
        [](u32, u8, void *d) -> u8 { ++*(u32 *)d; return 1; }, &passed);
    GUI_CreateButtonPlateText(&b[0], 2, 12, 40, 12, &desc, NULL, 0, pressed_cb, "A");
    GUI_SetSelected(&b[0].header);
    tap(BUT_DOWN);
    EXPECT_EQ(&b[0].header, objSELECTED);
    // The core consumed the press, so the release came back to it and it gave it up;
    // releases go only to the handler of the press, so nothing behind saw it either.
    EXPECT_EQ(0u, passed);

    // Behind a modal object the selection is out of reach: navigation finds only the
    // modal object's own selectable objects, here the modal label itself.
    guiLabel modal;
    // The callback does nothing, but having one is what makes this label selectable, unlike the
    // title in page().
    GUI_CreateLabelBox(&modal, 0, 40, 10, 10, &desc, NULL,
                       [](struct GuiObject *, s8, const void *) {}, "M");
    modal.header.flags |= OBJ_MODAL;
    EXPECT_EQ(&modal.header, GUI_IsModal());
    // The button is still selected at this point; the first tap moves the selection into the modal
    // object, and later taps in either direction find nowhere else to go.
    tap(BUT_DOWN);
    EXPECT_EQ(&modal.header, objSELECTED);
    tap(BUT_DOWN);
    EXPECT_EQ(&modal.header, objSELECTED);
    tap(BUT_UP);
    EXPECT_EQ(&modal.header, objSELECTED);
    // The record is a local variable, so it must be unlinked before the test returns.
    BUTTON_UnregisterCallback(&behind);
}

TEST_F(GuiCore, ExitClearsTheSelectionAndTellsNotify)
{
    page();
    // Selected before the notify callback is set, so the list holds nothing but the call made by
    // Exit.
    GUI_SetSelected(&b[1].header);
    GUI_SelectionNotify(notify_cb);
    // Clears the dirty marks, so the last check proves that losing the selection marked the button
    // for redrawing.
    draw();
    tap(BUT_EXIT);
    EXPECT_EQ(nullptr, objSELECTED);
    EXPECT_EQ((std::vector<struct GuiObject *>{nullptr}), notified);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&b[1].header));
}

TEST_F(GuiCore, EnterPressesTheButtonAndItsCallbackRunsOnRelease)
{
    page();
    GUI_SetSelected(&b[1].header);
    draw();
    // Press and release are separate here to look at the state between them: the button is touched
    // and dirty, but its callback has not run.
    press(BUT_ENTER);
    EXPECT_EQ(&b[1].header, objTOUCHED);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&b[1].header));
    EXPECT_TRUE(presses.empty());
    hold(50);
    release(BUT_ENTER);
    EXPECT_EQ(nullptr, objTOUCHED);
    EXPECT_EQ((std::vector<std::string>{"B"}), presses);
}

TEST_F(GuiCore, LongEnterIsNotConsumed)
{
    u32 seen = 0;
    ButtonAction behind;
    BUTTON_RegisterCallback(
        &behind, CHAN_ButtonMask(BUT_ENTER), BUTTON_LONGPRESS,
        [](u32, u8, void *d) -> u8 { ++*(u32 *)d; return 1; }, &seen);
    page();
    GUI_SetSelected(&b[0].header);
    press(BUT_ENTER);
    // Long enough for BUTTON_LONGPRESS to be sent. The count is checked as above zero and not as
    // 1, so repeats while the key is held do no harm.
    hold(700);
    release(BUT_ENTER);
    EXPECT_GT(seen, 0u);
    BUTTON_UnregisterCallback(&behind);
}

TEST_F(GuiCore, DisabledButtonStillFires)
{
    page();
    // Disabling changes what GUI_IsButtonEnabled reports; the button can still be selected, and
    // Enter still runs its callback.
    GUI_ButtonEnable(&b[2].header, 0);
    EXPECT_FALSE(GUI_IsButtonEnabled(&b[2].header));
    GUI_SetSelected(&b[2].header);
    tap(BUT_ENTER);
    EXPECT_EQ((std::vector<std::string>{"C"}), presses);
}

TEST_F(GuiCore, TouchHitsTheFarEdgesOfABox)
{
    page();
    struct Case {
        u16 x, y;
        struct GuiObject *hit;
    } cases[] = {
        {2, 12, &b[0].header},   // corner
        {42, 24, &b[0].header},  // x + width, y + height: one beyond, still the box
        {43, 18, nullptr},       // the gap between the first two buttons
        {44, 18, &b[1].header},
        {64, 50, nullptr},
    };
    for (const Case &c : cases) {
        guiPoint p = {c.x, c.y};
        EXPECT_EQ(c.hit != nullptr, GUI_CheckTouch(&p, 0)) << c.x << "," << c.y;
        EXPECT_EQ(c.hit, objTOUCHED) << c.x << "," << c.y;
        // Reset by hand: a touched object would make the next touch on another one fail, and
        // GUI_TouchRelease would run its callback.
        objTOUCHED = nullptr;
    }
}

TEST_F(GuiCore, PressOnAnotherObjectIsRefusedWhileOneIsPressed)
{
    page();
    guiPoint first = {10, 15}, second = {50, 15};
    EXPECT_TRUE(GUI_CheckTouch(&first, 0));
    EXPECT_FALSE(GUI_CheckTouch(&second, 0));
    EXPECT_EQ(&b[0].header, objTOUCHED);
    // The refused touch left button A as the touched object, so the release fires A and not B.
    GUI_TouchRelease();
    EXPECT_EQ((std::vector<std::string>{"A"}), presses);
}

TEST_F(GuiCore, HidingClearsTheBoxOnTheNextRefreshAndHidingTwiceDoesNothing)
{
    page();
    draw();
    EXPECT_TRUE(EMU_PixelDark(2 + 3, 12));  // top edge of button A's frame
    GUI_SetHidden(&b[0].header, 1);
    GUI_RefreshScreen();
    // Checks every pixel of the 40 by 12 box, so a remnant of the frame or the text fails too.
    for (int y = 12; y < 24; y++)
        for (int x = 2; x < 42; x++)
            ASSERT_FALSE(EMU_PixelDark(x, y)) << x << "," << y;
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&b[0].header));
    // The box is already cleared, so hiding it again must not mark it dirty and cause another
    // clearing.
    GUI_SetHidden(&b[0].header, 1);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&b[0].header));
    GUI_SetHidden(&b[0].header, 0);
    GUI_RefreshScreen();
    EXPECT_TRUE(EMU_PixelDark(2 + 3, 12));
}

TEST_F(GuiCore, RemovingTheSelectedObjectLeavesNothingSelectedSilently)
{
    page();
    GUI_SetSelected(&b[1].header);
    // Set after the selection was made: the empty list below then shows that removal drops the
    // selection without a call.
    GUI_SelectionNotify(notify_cb);
    GUI_RemoveObj(&b[1].header);
    EXPECT_EQ(nullptr, objSELECTED);
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(0, b[1].header.flags & OBJ_IN_USE);
    // The list closes over the gap: A now leads straight to C.
    EXPECT_EQ(&b[2].header, b[0].header.next);
    EXPECT_EQ(1, FullRedraw);
    // Removes button A and everything linked after it, which leaves the title alone in the list.
    GUI_RemoveHierObjects(&b[0].header);
    EXPECT_EQ(&title.header, objHEAD);
    EXPECT_EQ(nullptr, title.header.next);
    GUI_RemoveAllObjects();
    EXPECT_TRUE(GUI_IsEmpty());
    EXPECT_EQ(2, FullRedraw);
}

TEST_F(GuiCore, ARecordCreatedAgainWhileLinkedIsRelinkedOnce)
{
    page();
    GUI_CreateButtonPlateText(&b[1], 44, 12, 40, 12, &desc, NULL, 0, pressed_cb, "B");
    int count = 0;
    // The limit of 10 ends the walk if linking a record twice had made the list circular; the
    // count then fails instead of the test hanging.
    for (struct GuiObject *o = objHEAD; o && count < 10; o = o->next)
        count++;
    EXPECT_EQ(5, count);
    EXPECT_EQ(nullptr, b[1].header.next);  // now the last
}

TEST_F(GuiCore, RefreshWithOneDirtySelectorOpensFarFewerWindowsThanAFullRedraw)
{
    page();
    draw();
    // The page is drawn first, so this measures a pure redraw of all five objects, and the next
    // step finds just the selector dirty.
    int full = windows_of([] { GUI_RedrawAllObjects(); GUI_RefreshScreen(); });
    GUI_Redraw(&ts);
    int one = windows_of([] { GUI_RefreshScreen(); });
    int none = windows_of([] { GUI_RefreshScreen(); });
    EXPECT_EQ(0, none);
    EXPECT_GT(one, 0);
    // Compared as a ratio, under a quarter of a full redraw, so that changes in drawing details do
    // not break the test.
    EXPECT_LT(one * 4, full) << "one dirty selector " << one << ", full redraw " << full;
}
}  // namespace

namespace {
std::vector<int> label_presses;
// Records the type alone: 0 on the press and -1 on the release. It does not tell which label was
// hit; the named variant further down does.
void label_pressed(struct GuiObject *, s8 type, const void *) { label_presses.push_back(type); }

TEST_F(GuiCore, APressThatLandsOnAnObjectOverTheSelectionStillEnds)
{
    label_presses.clear();
    guiLabel wide, small;
    GUI_CreateLabelBox(&wide, 0, 0, 128, 30, &desc, NULL, label_pressed, "wide");
    GUI_CreateLabelBox(&small, 40, 10, 20, 10, &desc, NULL, label_pressed, "small");
    GUI_SetSelected(&small.header);
    tap(BUT_ENTER);  // the centre of the selection lies in the earlier, wider label
    EXPECT_EQ((std::vector<int>{0, -1}), label_presses);
    EXPECT_EQ(nullptr, objTOUCHED);
    tap(BUT_ENTER);  // and the next press is taken again
    // Two taps with a press and a release each; a touch left over from the first would have
    // blocked the second.
    EXPECT_EQ(4u, label_presses.size());
}
}  // namespace

namespace {
std::vector<std::string> pressed_labels;  // "name type" per press callback
void named_label_pressed(struct GuiObject *, s8 type, const void *data)
{
    pressed_labels.push_back(std::string((const char *)data) + " " + std::to_string(type));
}

// Global, because the build functions in the table below are plain function pointers and cannot
// reach the fixture's members.
guiLabel wide, small, row_label;
guiButton covered;
guiScrollable list;
u8 unselectable_row(int, int, int y, void *)
{
    GUI_CreateLabelBox(&row_label, 0, y, 124, 40, &Display.styles[STYLE_DEFAULT], NULL,
                       named_label_pressed, "row");
    // The row keeps its press callback but cannot be selected, so the list can only be selected as
    // a whole while something pressable lies under its centre.
    GUI_SetSelectable(&row_label.header, 0);
    return 0;
}

// Enter goes to the selected object itself, never to another one under its centre.
TEST_F(GuiCore, EnterPressesOnlyTheSelectedObject)
{
    struct Case {
        const char *name;
        void (*build)(const LabelDesc *d);
        // The expected "name type" entries; an empty list means that Enter must reach no label at
        // all.
        std::vector<std::string> pressed;
    } cases[] = {
        {"a wider label created earlier covers the selected one",
         [](const LabelDesc *d) {
             GUI_CreateLabelBox(&wide, 0, 0, 128, 30, d, NULL, named_label_pressed, "wide");
             GUI_CreateLabelBox(&small, 40, 10, 20, 10, d, NULL, named_label_pressed, "small");
             GUI_SetSelected(&small.header);
         },
         {"small 0", "small -1"}},
        {"the selected button is hidden under a pressable label",
         [](const LabelDesc *d) {
             GUI_CreateButtonPlateText(&covered, 40, 10, 40, 12, d, NULL, 0, pressed_cb, "B");
             GUI_CreateLabelBox(&wide, 0, 0, 128, 30, d, NULL, named_label_pressed, "wide");
             // Selected first and hidden afterwards: hiding leaves the selection in place, so
             // Enter has a target that must not fire, and neither must the label over it.
             GUI_SetSelected(&covered.header);
             GUI_SetHidden(&covered.header, 1);
         },
         {}},
        {"a list selected as a whole has a pressable row object at its centre",
         [](const LabelDesc *) {
             // No GUI_SetSelected follows, so the check in the loop relies on the list becoming
             // the selection when it is created.
             GUI_CreateScrollable(&list, 0, 10, 128, 40, 40, 1, unselectable_row, NULL, NULL,
                                  NULL);
         },
         {}},
    };
    for (const Case &c : cases) {
        // The cases share the same global records, so the previous page has to be unlinked before
        // they are built again.
        GUI_RemoveAllObjects();
        pressed_labels.clear();
        presses.clear();
        c.build(&desc);
        // Without a selection Enter would press nothing, and the cases that expect an empty list
        // would pass for the wrong reason.
        ASSERT_NE(nullptr, objSELECTED) << c.name;
        tap(BUT_ENTER);
        EXPECT_EQ(c.pressed, pressed_labels) << c.name;
        EXPECT_TRUE(presses.empty()) << c.name;
        EXPECT_EQ(nullptr, objTOUCHED) << c.name;
    }
}
}  // namespace

namespace {
TEST_F(GuiCore, AnObjectNoLongerOnTheScreenCannotBeSelected)
{
    // A pointer kept from a page that has been rebuilt: its record may hold another object
    // now, so marking it dirty would write into that one.
    page();
    GUI_SetSelected(&b[1].header);
    GUI_RemoveAllObjects();
    GUI_CreateLabelBox(&title, 0, 0, 128, 10, &desc, NULL, NULL, "Next page");
    // The button's record still exists but is no longer linked, so the call must be ignored and
    // the selection stay empty.
    GUI_SetSelected(&b[1].header);
    EXPECT_EQ(nullptr, objSELECTED);
    // The counterpart: a record that was removed and then created again is linked, and can be
    // selected as usual.
    GUI_CreateButtonPlateText(&b[0], 2, 12, 40, 12, &desc, NULL, 0, pressed_cb, "A");
    GUI_SetSelected(&b[0].header);
    EXPECT_EQ(&b[0].header, objSELECTED) << "a linked one still is";
}
}  // namespace
