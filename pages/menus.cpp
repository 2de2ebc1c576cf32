// The menu page: main menu, model menu and transmitter menu from one table.
#include "pages/pages.h"
#include "config/display.h"
#include "core/model.h"
#include "core/hardware.h"
#include <stdio.h>

// Runs three menus from this one table, with menu_type_flag choosing which entries are listed.
// PAGE_MenuInit counts the listed entries and builds the scrollable, row_cb turns a row number
// into an entry, and a press opens that entry's page with its argument. PAGE_MenuExit saves the
// position for the next PAGE_MenuInit. The two sub-menu entries must stay first and in this order,
// because MENU_Title takes their names by index.
const struct menu_entry menus[MENU_ENTRIES] = {
    {PAGEID_MENU, "Model menu", 0, 0, 2, 1},
    {PAGEID_MENU, "Transmitter menu", 0, 1, 2, 17},
    {PAGEID_USB, NULL, 0, 0, 2, 0},
    {PAGEID_ABOUT, NULL, 0, 1, 2, -1},
    {PAGEID_MIXER, NULL, 1, 0, 0, 0},
    {PAGEID_MODELCFG, NULL, 1, 0, 2, -1},
    {PAGEID_REVERSE, NULL, 1, 0, 1, -1},
    {PAGEID_DREXP, NULL, 1, 0, 1, -1},
    {PAGEID_SUBTRIM, NULL, 1, 0, 1, -1},
    {PAGEID_TRAVELADJ, NULL, 1, 0, 1, -1},
    {PAGEID_THROCURVES, NULL, 1, 0, 1, -1},
    {PAGEID_PITCURVES, NULL, 1, 0, 1, -1},
    {PAGEID_THROHOLD, NULL, 1, 0, 1, -1},
    {PAGEID_GYROSENSE, NULL, 1, 0, 1, -1},
    {PAGEID_SWASH, NULL, 1, 0, 1, -1},
    {PAGEID_FAILSAFE, NULL, 1, 0, 1, -1},
    {PAGEID_SWITCHASSIGN, NULL, 1, 0, 1, -1},
    {PAGEID_TIMER, NULL, 1, 0, 2, -1},
    {PAGEID_TELEMCFG, NULL, 1, 0, 2, -1},
    {PAGEID_TRIM, NULL, 1, 0, 0, -1},
    {PAGEID_MAINCFG, NULL, 1, 0, 2, -1},
    {PAGEID_TXCFG, NULL, 1, 1, 2, -1},
    {PAGEID_CHANMON, NULL, 1, 1, 2, -1},
    {PAGEID_TELEMMON, NULL, 1, 1, 2, -1},
};

static u8 menu_type_flag;        // low nibble: menu 0 or 1; high nibble: sub-menu
static u16 current_selected[3];  // saved positions: main, model, transmitter menu
// The entry selected when each menu was left, -1 none: a mixer-mode change lists other
// entries, and the saved position alone would then select another one.
static s8 entry_left[3] = {-1, -1, -1};

static struct menu_obj *const gui = &gui_objs.u.menu;
static struct menu_page *const menumem = &pagemem.menu_page;

// The main menu ignores sub and lists both kinds; a sub-menu lists just the entries whose sub
// equals the high nibble. Entries tied to another mixer mode drop out, so row numbers are not
// table indexes.
static int is_listed(const struct menu_entry *e)
{
    u8 menu = menu_type_flag & 0x0F;
    if (e->menu != menu)
        return 0;
    if (e->valid != 2 && e->valid != (s32)Model.mixer_mode)
        return 0;
    return menu == 0 || e->sub == (menu_type_flag >> 4);
}

// The r-th listed entry, or NULL.
static const struct menu_entry *listed_entry(int r)
{
    // r counts down on listed entries alone, thanks to the order of the && test. Past the last one
    // the result is NULL, which ends the counting loop in PAGE_MenuInit.
    for (int i = 0; i < MENU_ENTRIES; i++)
        if (is_listed(&menus[i]) && r-- == 0)
            return &menus[i];
    return NULL;
}

static const char *entry_name(const struct menu_entry *e)
{
    return e->name ? e->name : pages[e->page].pageName;
}

static void menu_press_cb(struct GuiObject *obj, s8 press_type, const void *data)
{
    (void)obj;
    if (press_type != -1)
        return;
    const struct menu_entry *e = &menus[(intptr_t)data];
    // Remembers the menu the entry belongs to, so a later PAGE_MenuInit(-1) shows it again.
    // PAGE_MenuExit goes by menumem, not by this flag, so the position is still saved under the
    // menu on screen.
    menu_type_flag = (u8)((e->sub << 4) | e->menu);
    PAGE_ChangeByID((enum PageID)e->page, e->argument);
}

static const char *idx_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    static char buf[16];  // printed at once by the caller
    snprintf(buf, sizeof(buf), "%d.", (int)(intptr_t)data + 1);
    return buf;
}

static const char *name_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    return entry_name(&menus[(intptr_t)data]);
}

// The name label is the selectable object of a row; the number beside it has no press callback.
static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &gui->name[relrow].header;
}

static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    const struct menu_entry *e = listed_entry(absrow);
    if (!e)
        return 0;
    labelDesc.style = LABEL_LEFT_ROW;
    // The number label gets the row number, whereas the name label gets the table index, which the
    // press callback and PAGE_MenuExit need to identify the entry.
    GUI_CreateLabelBox(&gui->idx[relrow], 0, y, 16, 12, &Display.styles[STYLE_TINY], idx_cb,
                       NULL, (const void *)(intptr_t)absrow);
    // Width 0: drawn without a box, inverted when selected.
    GUI_CreateLabelBox(&gui->name[relrow], 17, y, 0, 12, &labelDesc, name_cb,
                       menu_press_cb, (const void *)(intptr_t)(e - menus));
    return 1;
}

u8 PAGE_MenuAction(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (flags & BUTTON_RELEASE)
        return 1;
    if (!(buttons & CHAN_ButtonMask(BUT_EXIT)))
        return 0;
    // From a sub-menu Exit goes up to the main menu: clearing the low nibble turns 0x11 into 0x10.
    // From the main menu it goes to the main page.
    if (menu_type_flag & 0x0F)
        PAGE_ChangeByID(PAGEID_MENU, menu_type_flag & 0xF0);
    else
        PAGE_ChangeByID(PAGEID_MAIN, 0);
    return 1;
}

void PAGE_MenuInit(int page)
{
    // -1 keeps the menu shown before. Otherwise the argument is the flag itself: 1 is the model
    // menu, and 17, or 0x11, the transmitter menu.
    if (page != -1)
        menu_type_flag = (u8)page;
    PAGE_ShowHeader(MENU_Title());
    u8 sub = menu_type_flag >> 4;
    // Picks the slot for saved positions: 0 for the main menu, 0x01 gives 1 and 0x11 gives 2. A
    // larger sub counts as 1, which keeps the index within three slots.
    menumem->menu = (menu_type_flag & 0x0F) ? 1 + (sub > 1 ? 1 : sub) : 0;
    menumem->current_selected = &current_selected[menumem->menu];
    // One pass both counts the rows and finds where the entry selected last time is listed now;
    // left_row stays -1 if it is gone.
    int count = 0, left_row = -1;
    for (const struct menu_entry *e; (e = listed_entry(count)); count++)
        if (e - menus == entry_left[menumem->menu])
            left_row = count;
    GUI_CreateScrollable(&gui->scrollable, 0, 13, LCD_WIDTH, 51, 13, count, row_cb, getobj_cb,
                         NULL, NULL);
    // one selectable object per row: the saved position's row is its first row plus index
    const u16 saved = *menumem->current_selected;
    // A saved 0x0302 means first row 3 plus index 2, so row 5. If the remembered entry now sits in
    // another row, that row is selected; otherwise the saved offset restores the scroll position
    // as well.
    if (left_row >= 0 && left_row != (saved >> 8) + (saved & 0xFF))
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui->scrollable, left_row, 0));
    else
        GUI_SetSelected(GUI_ShowScrollableRowOffset(&gui->scrollable, saved));
}

void PAGE_MenuExit(void)
{
    struct GuiObject *selected = GUI_GetSelected();
    *menumem->current_selected = (u16)GUI_ScrollableGetObjRowOffset(&gui->scrollable, selected);
    // Stays -1 unless the selection is a name label in use, whose cb_data holds its table index.
    entry_left[menumem->menu] = -1;
    for (int r = 0; r < MENU_ROWS; r++)
        if (selected == &gui->name[r].header && (gui->name[r].header.flags & OBJ_IN_USE))
            entry_left[menumem->menu] = (s8)(intptr_t)gui->name[r].cb_data;
}

const char *MENU_Title(void)
{
    u8 sub = menu_type_flag >> 4;
    // Sub-menu titles reuse the names of the first two table entries.
    return (menu_type_flag & 0x0F) ? menus[sub > 1 ? 1 : sub].name : "Main menu";
}

void MENU_Reset(void)
{
    menu_type_flag = 0;
    current_selected[0] = current_selected[1] = current_selected[2] = 0;
    entry_left[0] = entry_left[1] = entry_left[2] = -1;
}
