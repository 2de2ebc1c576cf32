/*
 * Drives the pages step by step for tests. SetUp() starts the page manager, which has to happen
 * before open(). key() sends its tap first and then goes through pass(), so the page event sees
 * the input and the refresh comes last. shown() asks an object for its text without drawing it.
 */
#include "tests/pages/page_fixture.h"
#include "core/model.h"

void PageTest::SetUp()
{
    GuiTest::SetUp();
    Transmitter.splash_delay = 0;
    console([] { PAGE_Init(); });
}

void PageTest::open(PageID id, int argument)
{
    PAGE_ChangeByID(id, argument);
    GUI_RefreshScreen();
}

void PageTest::pass()
{
    PAGE_Event();
    GUI_RefreshScreen();
}

void PageTest::key(int button)
{
    tap(button);
    pass();
}

struct GuiObject *PageTest::select_row(struct guiScrollable *list, int row, int col)
{
    struct GuiObject *obj = GUI_ShowScrollableRowCol(list, row, col);
    GUI_SetSelected(obj);
    GUI_RefreshScreen();
    return obj;
}

std::string PageTest::shown(struct GuiObject *obj)
{
    if (!obj)
        return "(none)";
    const char *text = NULL;
    switch (obj->type) {
    case TYPE_LABEL: {
        auto *l = (struct guiLabel *)obj;
        // Without a callback, cb_data is itself the text; with one, it is only the callback's
        // argument.
        text = l->strCallback ? l->strCallback(obj, l->cb_data) : (const char *)l->cb_data;
        break;
    }
    case TYPE_BUTTON: {
        auto *b = (struct guiButton *)obj;
        text = b->strCallback ? b->strCallback(obj, b->cb_data) : (const char *)b->cb_data;
        break;
    }
    case TYPE_TEXTSELECT: {
        auto *t = (struct guiTextSelect *)obj;
        text = t->ValueCB(obj, 0, t->cb_data);
        break;
    }
    default: break;
    }
    return text ? text : "";
}
