// Pages in process: the shipped theme, the page manager started as at power-on (straight
// to the main page), one 100 ms pass of the main loop's page work, and the texts the
// screen objects show.
#pragma once
#include "tests/gui/gui_fixture.h"
#include "pages/pages.h"
#include <string>

class PageTest : public GuiTest {
protected:
    void SetUp() override;
    // Opens a page as its menu entry does and draws it.
    void open(PageID id, int argument = -1);
    // The slow half of a main-loop pass: page event, then the screen refresh.
    void pass();
    // Tap a button, then one pass.
    void key(int button);
    // Selects the value object in column col of list row `row` of a page's scrollable,
    // scrolling to it, and gives it.
    struct GuiObject *select_row(struct guiScrollable *list, int row, int col = 0);
    // What a label, button or text selector shows now.
    static std::string shown(struct GuiObject *obj);
};
