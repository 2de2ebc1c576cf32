// `print gui`: one line per visible object with its box, mark and text.
#include "host/gui_view.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/headless.h"
#include <stdio.h>
#include <string.h>

namespace {
// The callbacks are registered with NULL as their data, so they reach the widgets, the text
// buffers and the counters through this one static object. The tests that create objects in it
// clear it with memset first.
struct Screen {
    guiLabel title, hidden;
    guiButton ok;
    guiImage icon;
    guiRect frame;
    guiTextSelect sel;
    guiBarGraph bar;
    guiXYGraph xy;
    guiListbox files;
    guiScrollable list;
    guiLabel row_name[5];
    guiTextSelect row_value[5];
    char names[5][8];
    guiDialog dlg;
    guiKeyboard kb;
    char kb_text[16];
    s32 bar_value;
    int dir_calls;
} scr;

const char *sel_text(struct GuiObject *, int dir, void *)
{
    // With dir at 0 the callback is only asked for its text. Any other value is a request to step
    // the value, and is counted so that the test can prove that printing makes none.
    if (dir)
        scr.dir_calls++;
    return "Line\n2";
}
s32 bar_cb(void *) { return scr.bar_value; }
s16 curve(s16 x, void *) { return x; }
const char *file_name(u8 idx, void *)
{
    // One buffer serves every row, so a name holds only until the next call. A caller that shows
    // two rows has to use up the first name before it asks for the second.
    static char buf[16];
    snprintf(buf, sizeof(buf), "m%d", idx);
    return buf;
}
// absrow gives the row its name, relrow picks the storage slot. Scrolled to row 2, slot 0 holds
// "R2" and slot 1 "R3". The slots are arrays of five, so no more than five rows may be visible at
// once.
u8 row_cb(int absrow, int relrow, int y, void *)
{
    snprintf(scr.names[relrow], sizeof(scr.names[relrow]), "R%d", absrow);
    GUI_CreateLabelBox(&scr.row_name[relrow], 64, y, 30, 10, &Display.styles[STYLE_DEFAULT],
                       NULL, NULL, scr.names[relrow]);
    GUI_CreateTextSelectPlate(&scr.row_value[relrow], 96, y, 40, 10,
                              &Display.styles[STYLE_TEXTSEL], NULL, sel_text, NULL);
    return 1;
}
// Gives the row's text select for whatever column is asked; the label beside it is never handed
// out.
struct GuiObject *row_obj(int relrow, int, void *) { return &scr.row_value[relrow].header; }
void closed(u8, void *) {}
void press_none(struct GuiObject *, s8, const void *) {}

class PrintGui : public GuiTest {
protected:
    std::string lines() { return console([] { SCRIPT_PrintGui(); }); }
    // Every object line after the "gui:" line.
    std::string objects()
    {
        // Cuts through the first newline. Without a newline, find gives npos, adding 1 wraps to 0,
        // and the whole output comes back.
        std::string out = lines();
        return out.substr(out.find('\n') + 1);
    }
};

TEST_F(PrintGui, EveryKindWithAHiddenObjectAScrolledListAndADialog)
{
    memset(&scr, 0, sizeof(scr));
    const LabelDesc *d = &Display.styles[STYLE_DEFAULT];
    scr.bar_value = 250;  // shown as drawn: at the limit
    GUI_CreateLabelBox(&scr.title, 0, 0, 128, 10, d, NULL, NULL, "Model setup");
    GUI_CreateLabelBox(&scr.hidden, 0, 10, 20, 10, d, NULL, NULL, "Gone");
    // The label is created like the others and then hidden; its "Gone" must be missing from the
    // lines expected below.
    GUI_SetHidden(&scr.hidden.header, 1);
    GUI_CreateButtonPlateText(&scr.ok, 90, 0, 37, 12, d, NULL, 0, NULL, "Save");
    GUI_CreateImageOffset(&scr.icon, 0, 12, 10, 10, 0, 0, "media/toggle0.bmp", press_none,
                          NULL);
    GUI_CreateRect(&scr.frame, 20, 12, 5, 5, d);
    GUI_CreateTextSelectPlate(&scr.sel, 30, 12, 40, 10, &Display.styles[STYLE_TEXTSEL], NULL,
                              sel_text, NULL);
    GUI_CreateBarGraph(&scr.bar, 72, 12, 20, 6, -100, 100, BAR_HORIZONTAL, bar_cb, NULL);
    GUI_CreateXYGraph(&scr.xy, 94, 12, 20, 20, -100, -100, 100, 100, 0, 0, curve, NULL, NULL,
                      NULL);
    // Six entries with the one at index 3 selected: the 20 pixels show two names, m2 and m3, and
    // the brackets mark the selected one. The width of 60 is printed as two objects, 56 for the
    // list and 4 for its scrollbar.
    GUI_CreateListBox(&scr.files, 0, 24, 60, 20, 6, 3, file_name, NULL, NULL, NULL);
    GUI_CreateScrollable(&scr.list, 64, 34, 64, 20, 10, 6, row_cb, row_obj, NULL, NULL);
    GUI_ShowScrollableRowCol(&scr.list, 2, 0);  // rows 2 and 3 fit in 20 pixels
    // Done after the scrolling, because only then is slot 1 row 3. The star is therefore expected
    // on the second text select of the list.
    GUI_SetSelected(&scr.row_value[1].header);
    // A line is the kind, x, y, width, height, a mark and the text, if there is one. The mark is
    // '-' for a plain object and '*' for the selected one. A newline in a text becomes " / ", so
    // that an object keeps to one line, and the parts of a scrollable are indented below it.
    EXPECT_EQ("label 0 0 128 10 - Model setup\n"
              "button 90 0 37 12 - Save\n"
              "image 0 12 10 10 - media/toggle0.bmp\n"
              "rect 20 12 5 5 -\n"
              "textselect 30 12 40 10 - Line / 2\n"
              "bargraph 72 12 20 6 - 100\n"
              "xygraph 94 12 20 20 -\n"
              "listbox 0 24 56 20 - m2 | [m3]\n"
              "scrollbar 56 24 4 20 -\n"
              "scrollable 64 34 60 20 -\n"
              "  label 64 34 30 10 - R2\n"
              "  textselect 96 34 40 10 - Line / 2\n"
              "  label 64 44 30 10 - R3\n"
              "  textselect 96 44 40 10 * Line / 2\n"
              "scrollbar 124 34 4 20 -\n",
              objects());
    EXPECT_EQ(0, scr.dir_calls);  // asked for the text only

    GUI_CreateDialog(&scr.dlg, 10, 10, 108, 40, "Warning", NULL, closed, dtOkCancel,
                     (void *)"Delete\nmodel?");
    std::string out = objects();
    // The searched text starts with the last line of the screen underneath, which shows that the
    // older objects are still listed and that the dialog and its buttons come straight after them.
    // Cancel carries the star without any key having been pressed.
    EXPECT_NE(std::string::npos,
              out.find("scrollbar 124 34 4 20 -\n"
                       "dialog 10 10 108 40 - Warning | Delete / model?\n"
                       "button 27 34 37 15 - Ok\n"
                       "button 64 34 37 15 * Cancel\n"))
        << out;
    press(BUT_RIGHT);  // the core moves the selection on release; nothing is pressed
    release(BUT_RIGHT);
    // Empties the screen so that the keyboard is the only object in the listings that follow.
    GUI_RemoveAllObjects();

    strcpy(scr.kb_text, "Heli");
    GUI_CreateKeyboard(&scr.kb, KEYBOARD_ALPHA, scr.kb_text, 10, NULL, NULL);
    EXPECT_EQ("keyboard 0 0 0 0 - lower Heli\n", objects());
    // The fields are set directly and nothing is drawn in between, so the printed word has to come
    // from the keyboard's present state. KB_CAPS stays set when the layout changes to numbers, and
    // the layout then decides the word.
    scr.kb.kbflags |= KB_CAPS;
    EXPECT_EQ("keyboard 0 0 0 0 - upper Heli\n", objects());
    scr.kb.layout = KEYBOARD_NUM;
    EXPECT_EQ("keyboard 0 0 0 0 - numbers Heli\n", objects());
}

TEST_F(PrintGui, PressedObjectIsMarkedAndNothingChanges)
{
    memset(&scr, 0, sizeof(scr));
    GUI_CreateButtonPlateText(&scr.ok, 10, 10, 37, 12, &Display.styles[STYLE_DEFAULT], NULL,
                              0, NULL, "Save");
    GUI_SetSelected(&scr.ok.header);
    draw();
    press(BUT_ENTER);
    // Taken after the press with no draw in between. If printing drew anything, the pressed button
    // would change the picture and the second comparison would fail.
    std::string screen = golden_screen_text();
    EXPECT_EQ("button 10 10 37 12 > Save\n", objects());
    EXPECT_EQ(screen, golden_screen_text());
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&scr.ok.header));  // flags as they were
    release(BUT_ENTER);
    EXPECT_EQ("button 10 10 37 12 * Save\n", objects());
}

TEST_F(PrintGui, WithoutAPageManagerThePageLineHasDashes)
{
    std::string out = lines();
    // The newline is part of the comparison. Output without one would give an empty string here
    // and fail.
    EXPECT_EQ("gui: - -\n", out.substr(0, out.find('\n') + 1));
}

class PrintGuiCommand : public TestBase {};

TEST_F(PrintGuiCommand, HeadlessRunPrintsThePageLine)
{
    HeadlessResult r = run_headless("wait 200\nprint gui\n");
    EXPECT_EQ(0, r.status) << r.err;
    // Only the start of the line is checked, not which page is named. Without such a line find
    // gives npos, which is not 0.
    EXPECT_EQ(0u, lines_starting(r.out, "gui: ").find("gui: ")) << r.out;
}
}  // namespace
