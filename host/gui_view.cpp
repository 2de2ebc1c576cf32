// `print gui`: reads the screen objects through the toolkit's read-only view.
#include "host/gui_view.h"
#include "core/console.h"
#include "gui/inspect.h"
#include "pages/pages.h"
#include <string>

namespace {
// The page shown as the page manager names it: its id and its name in the page table.
// This is the one place print gui asks the page manager; "-" for what it cannot tell.
void page_shown(std::string *id, std::string *name)
{
    int page = PAGE_GetID();
    if (!PAGE_Started() || page < 0 || page >= PAGEID_LAST) {
        *id = *name = "-";
        return;
    }
    *id = std::to_string(page);
    const char *n = PAGE_ShownName();
    *name = n && *n ? n : "-";
}

void print_list(struct GuiObject *head, int indent)
{
    for (struct GuiObject *o = head; o; o = o->next) {
        if (o->flags & OBJ_HIDDEN)
            continue;
        char text[512];
        GUI_ObjectText(o, text, sizeof(text));
        char mark = o == objTOUCHED ? '>' : o == objSELECTED ? '*' : '-';
        CONSOLE_Printf("%*s%s %u %u %u %u %c%s%s\n", indent, "", GUI_KindName(o), o->box.x,
                       o->box.y, o->box.width, o->box.height, mark, text[0] ? " " : "", text);
        if (GUI_RowObjects(o))
            print_list(GUI_RowObjects(o), indent + 2);
    }
}
}  // namespace

void SCRIPT_PrintGui(void)
{
    std::string id, name;
    page_shown(&id, &name);
    CONSOLE_Printf("gui: %s %s\n", id.c_str(), name.c_str());
    print_list(objHEAD, 0);
}
