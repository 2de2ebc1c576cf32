// Page manager and menus.
#include "pages/pages.h"
#include "core/hardware.h"
#include "config/display.h"
#include "core/model.h"
#include "mixer/mixer_config.h"
#include "protocol/protocol.h"
#include "core/version.h"
#include "core/console.h"
#include <stdio.h>
#include <string.h>

// Keeps one page on the screen at a time and steers buttons and the periodic event to it. A page
// change runs the old page's exit, records the new id and builds the page from its table row:
// handler, cleared screen, title, then init. PAGE_NewScreen is the step that pages and sub-screens
// have in common, and PAGE_Reopen leads a sub-screen back to its page. The pages share the storage
// in gui_objs and pagemem, so a record holds good only while its page is shown.
struct gui_objs_t gui_objs;
union pagemem_t pagemem;

const struct page pages[PAGEID_LAST] = {
#define PAGE_ROW(id, ...) {__VA_ARGS__},
    PAGE_TABLE(PAGE_ROW)
#undef PAGE_ROW
};

static u8 cur_page;            // PageID shown
static u8 started;             // PAGE_Init has run
static u8 modal;               // nonzero: no page changes
static ButtonCallback ActionCB;  // the current page's button handler, or NULL
static u8 quick_page_enabled;  // long Up/Down cycles the quick pages
static struct ButtonAction page_action;
static struct guiLabel headerLabel;
static u16 remembered_row[PAGEID_LAST];  // selected row of each page's remembered list

#define NAV_BUTTONS (CHAN_ButtonMask(BUT_LEFT) | CHAN_ButtonMask(BUT_RIGHT) | \
                     CHAN_ButtonMask(BUT_DOWN) | CHAN_ButtonMask(BUT_UP) | \
                     CHAN_ButtonMask(BUT_ENTER) | CHAN_ButtonMask(BUT_EXIT))

static u8 page_dispatch(u32 buttons, u8 flags, void *data)
{
    // With a dialog open the event goes on untaken, so neither the quick pages nor the page behind
    // the dialog react.
    if (GUI_IsModal())
        return 0;
    if (quick_page_enabled && PAGE_QuickPage(buttons, flags, data))
        return 1;
    return ActionCB ? ActionCB(buttons, flags, data) : 0;
}

void PAGE_Init(void)
{
    started = 1;
    // The main page has no exit operation and no remembered list, so the PAGE_Exit inside the
    // first page change finds nothing to do.
    cur_page = PAGEID_MAIN;
    modal = 0;
    PAGE_RemoveAllObjects();
    ActionCB = NULL;
    DIALOG_Init();
    BUTTON_RegisterCallback(&page_action, NAV_BUTTONS,
                            BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS | BUTTON_PRIORITY,
                            page_dispatch, NULL);
    PAGE_ChangeByID(PAGEID_SPLASH, 0);
    labelDesc.font = Display.styles[STYLE_DEFAULT].font;
    labelDesc.font_color = labelDesc.fill_color = labelDesc.outline_color = 0xFFFF;
    labelDesc.style = LABEL_LEFT;
}

void PAGE_ChangeByID(enum PageID id, int argument)
{
    if (modal || GUI_IsModal() || (unsigned)id >= PAGEID_LAST)
        return;
    // Exit comes before cur_page changes and before the objects go, because it reads the old
    // page's table row and its selected list row.
    PAGE_Exit();
    cur_page = (u8)id;
    BUTTON_InterruptLongPress();
    // Other pages leave the setting as it was. A page reached from the main page by a long Up
    // therefore cycles on, while the same page opened from the menu does not.
    if (pages[id].init == PAGE_MainInit)
        quick_page_enabled = 1;
    else if (pages[id].init == PAGE_MenuInit)
        quick_page_enabled = 0;
    PAGE_Reopen(argument);
}

void PAGE_NewScreen(ButtonCallback action, int modal_screen, const char *title)
{
    ActionCB = action;
    modal = (u8)modal_screen;
    PAGE_RemoveAllObjects();
    if (title)
        PAGE_ShowHeader(title);
}

void PAGE_Reopen(int argument)
{
    u8 id = cur_page;
    const struct page *p = &pages[id];
    // Modal 0 ends the modal state a sub-screen may have set. The row is not saved here, so that
    // must happen before a sub-screen replaces the list.
    PAGE_NewScreen(p->action, 0, p->title);
    // The check after init also skips a list that init did not create, as when a page shows just a
    // message.
    p->init(argument);
    // the splash page may have passed straight on to the main page
    if (p->remember && cur_page == id && (p->remember->header.flags & OBJ_IN_USE))
        GUI_SetSelected(GUI_ShowScrollableRowOffset(p->remember, remembered_row[id]));
}

void PAGE_SaveRow(void)
{
    struct guiScrollable *list = pages[cur_page].remember;
    if (list && (list->header.flags & OBJ_IN_USE))
        remembered_row[cur_page] = (u16)GUI_ScrollableGetObjRowOffset(list, GUI_GetSelected());
}

void PAGE_Event(void)
{
    if (pages[cur_page].event)
        pages[cur_page].event();
}

void PAGE_Exit(void)
{
    // The row is read before the page's own exit can alter the objects.
    PAGE_SaveRow();
    if (pages[cur_page].exit)
        pages[cur_page].exit();
}

int PAGE_SetModal(int value)
{
    int old = modal;
    modal = (u8)value;
    return old;
}

int PAGE_GetModal(void) { return modal; }

u8 PAGE_ExitToMenuCB(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & CHAN_ButtonMask(BUT_EXIT)) {
        PAGE_ChangeByID(PAGEID_MENU, -1);
        return 1;
    }
    return 0;
}

enum PageID PAGE_GetID(void) { return (enum PageID)cur_page; }
u8 PAGE_Started(void) { return started; }

const char *PAGE_ShownName(void)
{
    return cur_page == PAGEID_MENU ? MENU_Title() : pages[cur_page].pageName;
}

void PAGE_ShowHeaderWithHeight(const char *title, u8 font, u8 width, u8 height)
{
    struct LabelDesc desc = {font, 0xFFFF, 0, 1, LABEL_UNDERLINE};
    GUI_CreateLabelBox(&headerLabel, 0, 0, width, height, &desc, NULL, NULL, title);
}

void PAGE_ShowHeader(const char *title)
{
    PAGE_ShowHeaderWithHeight(title, Display.styles[STYLE_DEFAULT].font, LCD_WIDTH, 12);
}

const struct LabelDesc *PAGE_CaptionStyle(void)
{
    static struct LabelDesc desc;
    desc = Display.styles[STYLE_DEFAULT];
    desc.style = LABEL_LEFT;
    return &desc;
}

void PAGE_RemoveAllObjects(void)
{
    if (GUI_IsEmpty())
        return;
    GUI_RemoveAllObjects();
    memset(&gui_objs, 0, sizeof(gui_objs));
    BUTTON_InterruptLongPress();
}

// Quick pages: position 0 is the main page, 1..4 the model's slots (0 and 1 are empty).
void PAGE_ChangeQuick(int direction)
{
    // A page in no slot counts as position 0, so cycling from it starts as from the main page.
    int pos = 0;
    for (int i = 0; i < NUM_QUICKPAGES; i++) {
        if (Model.quickpage[i] > 1 && Model.quickpage[i] == cur_page) {
            pos = i + 1;
            break;
        }
    }
    // Adding NUM_QUICKPAGES modulo NUM_QUICKPAGES + 1 steps back by one without going negative.
    // With four slots, down from 0 gives (0 + 4) % 5 = 4, and up from 4 gives 5 % 5 = 0. Empty
    // slots are passed over, and reaching position 0 always ends the loop.
    do {
        pos = (pos + (direction > 0 ? 1 : NUM_QUICKPAGES)) % (NUM_QUICKPAGES + 1);
    } while (pos != 0 && Model.quickpage[pos - 1] <= 1);
    int id = pos ? Model.quickpage[pos - 1] : (int)PAGEID_MAIN;
    PAGE_ChangeByID(id < PAGEID_LAST ? (enum PageID)id : PAGEID_MAIN, 0);
}

u8 PAGE_QuickPage(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & BUTTON_LONGPRESS) || (flags & BUTTON_RELEASE))
        return 0;
    if (buttons & CHAN_ButtonMask(BUT_UP)) {
        PAGE_ChangeQuick(1);
        return 1;
    }
    if (buttons & CHAN_ButtonMask(BUT_DOWN)) {
        PAGE_ChangeQuick(-1);
        return 1;
    }
    return 0;
}

const char *PAGE_GetName(int id)
{
    if (id <= PAGEID_MENU || id >= PAGEID_LAST)
        return "None";
    return pages[id].pageName;
}

int PAGE_GetStartPage(void) { return PAGEID_MENU; }

int PAGE_GetNumPages(void) { return PAGEID_LAST; }

int PAGE_IsValid(int id)
{
    if (id == PAGEID_SPLASH)
        return 0;
    // Standard mode leaves out just the mixer page; otherwise the block from REVERSE to
    // SWITCHASSIGN is left out. The range test depends on the row order of PAGE_TABLE.
    if (Model.mixer_mode == MIXER_STANDARD)
        return id != PAGEID_MIXER;
    return id < PAGEID_REVERSE || id > PAGEID_SWITCHASSIGN;
}

int PAGE_TelemStateCheck(char *str, int size)
{
    u8 state = PROTOCOL_GetTelemetryState();
    if (state == 255) {
        snprintf(str, (size_t)size, "%s\n%s", "Telemetry", "is not supported");
        return 0;
    }
    if (state == 0) {
        snprintf(str, (size_t)size, "%s\n%s", "Telemetry", "is turned off");
        return 0;
    }
    return 1;
}

// Text of a label or button, or NULL.
static const char *object_text(struct GuiObject *obj)
{
    if (obj && obj->type == TYPE_LABEL) {
        struct guiLabel *l = (struct guiLabel *)obj;
        // Without a callback, cb_data is the text itself.
        return l->strCallback ? l->strCallback(obj, l->cb_data) : (const char *)l->cb_data;
    }
    if (obj && obj->type == TYPE_BUTTON) {
        struct guiButton *b = (struct guiButton *)obj;
        return b->strCallback ? b->strCallback(obj, b->cb_data) : (const char *)b->cb_data;
    }
    return NULL;
}

void PAGE_PrintState(void)
{
    CONSOLE_Printf("page: %d %s%s\n", cur_page, PAGE_ShownName(), modal ? " (modal)" : "");
    const char *sel = object_text(GUI_GetSelected());
    if (sel)
        CONSOLE_Printf("selected: %s\n", sel);
    const char *text = PAGE_DialogText();
    if (!text)
        return;
    char line[DIALOG_TEXT_LEN];
    size_t i = 0;
    // The copy stops at DIALOG_TEXT_LEN - 1 characters to keep room for the ending zero.
    for (; text[i] && i < sizeof(line) - 1; i++)
        line[i] = text[i] == '\n' ? ' ' : text[i];
    line[i] = 0;
    CONSOLE_Printf("dialog: %s\n", line);
}

void PAGE_Reset(void)
{
    BUTTON_UnregisterCallback(&page_action);
    started = 0;
    cur_page = PAGEID_MAIN;
    modal = 0;
    ActionCB = NULL;
    quick_page_enabled = 0;
    memset(&gui_objs, 0, sizeof(gui_objs));
    memset(&pagemem, 0, sizeof(pagemem));
    memset(remembered_row, 0, sizeof(remembered_row));
    MENU_Reset();
    DIALOG_Reset();
    SPLASH_Reset();
    TGLICO_Reset();
    MODELPAGE_Reset();
    MIXPAGE_Reset();
    TXCONFIG_Reset();
    TELEMPAGE_Reset();
    LAYOUTPAGE_Reset();
    STDPAGE_Reset();
}
