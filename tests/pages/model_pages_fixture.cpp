/*
 * Gives each test its own copy of the shipped data and drives the pages from inside the test
 * process. SetUp moves into the copy before reading the radio and display settings; load() then
 * puts a model in place and starts the pages. After keys, pass() runs one page event and one
 * refresh, and text_of() and screen_objects() read the result from the GUI objects, not from
 * pixels.
 */
#include "tests/pages/model_pages_fixture.h"
#include "config/display.h"
#include "config/model.h"
#include "config/tx.h"
#include "core/model.h"
#include "pages/pages.h"
#include "tests/support/headless.h"
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

void ModelPagesTest::SetUp()
{
    GuiTest::SetUp();
    root = make_temp_dir();
    copy_shipped_data(root);
    dir = root + "/filesystem/devo10";
    ASSERT_EQ(0, chdir(dir.c_str()));
    console([] {
        CONFIG_LoadTx();
        CONFIG_ReadDisplay();
    });
}

void ModelPagesTest::TearDown()
{
    // The process still stands in the folder deleted here, until the next SetUp changes into a new
    // one.
    std::string cmd = "rm -rf '" + root + "'";
    GuiTest::TearDown();
    EXPECT_EQ(0, system(cmd.c_str()));
}

void ModelPagesTest::load(int model)
{
    console([model] { CONFIG_ReadModel((u8)model); });
    Transmitter.splash_delay = 0;
    PAGE_Init();
    pass();
}

void ModelPagesTest::long_press(int button, u32 ms)
{
    press(button);
    hold(ms);
    release(button);
}

void ModelPagesTest::taps(int button, int n)
{
    for (int i = 0; i < n; i++)
        tap(button);
}

void ModelPagesTest::pass()
{
    PAGE_Event();
    GUI_RefreshScreen();
}

std::string ModelPagesTest::file(const std::string &rel) { return read_file(dir + "/" + rel); }

const char *ModelPagesTest::text_of(struct GuiObject *obj)
{
    if (!obj)
        return "";
    switch (obj->type) {
    case TYPE_LABEL: {
        struct guiLabel *l = (struct guiLabel *)obj;
        // Without a callback, cb_data is the string itself.
        return l->strCallback ? l->strCallback(obj, l->cb_data) : (const char *)l->cb_data;
    }
    case TYPE_BUTTON: {
        struct guiButton *b = (struct guiButton *)obj;
        return b->strCallback ? b->strCallback(obj, b->cb_data) : (const char *)b->cb_data;
    }
    case TYPE_TEXTSELECT: {
        struct guiTextSelect *t = (struct guiTextSelect *)obj;
        return t->ValueCB(obj, 0, t->cb_data);
    }
    default:
        return "";
    }
}

static void dump_list(std::string &out, struct GuiObject *obj, int indent)
{
    // Indexed by obj->type, so the order has to follow the numbering of the object types.
    static const char *const kinds[] = {"?", "button", "label", "image", "?", "?", "dialog", "xygraph", "bargraph",
                                        "textselect", "listbox", "keyboard", "scrollbar", "scrollable", "rect"};
    for (; obj; obj = obj->next) {
        // A hidden scrollable is passed over together with the rows inside it.
        if (obj->flags & OBJ_HIDDEN)
            continue;
        char line[160];
        snprintf(line, sizeof(line), "%*s%s %d %d %d %d %s %s\n", indent, "", kinds[obj->type], obj->box.x,
                 obj->box.y, obj->box.width, obj->box.height, obj == objSELECTED ? "*" : "-",
                 ModelPagesTest::text_of(obj));
        out += line;
        if (obj->type == TYPE_SCROLLABLE)
            dump_list(out, ((struct guiScrollable *)obj)->head, indent + 2);
    }
}

std::string ModelPagesTest::screen_objects()
{
    std::string out;
    dump_list(out, objHEAD, 0);
    return out;
}
