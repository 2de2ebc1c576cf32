// Toggle icons and their chooser.
#include "pages/pages.h"
#include "config/display.h"
#include "core/model.h"
#include "core/hardware.h"
#include "mixer/inputs.h"
#include "screen/bmp.h"
#include <string.h>

// Numbers the toggle icons found in the sprite sheets and runs the chooser that gives one to each
// switch position of a main-page element. The sheet widths are measured once into icon_info, and
// lookups and walks over icon numbers rely on those counts. TGLICO_Select must come first: it sets
// tp->elem, which edited() uses, and takes the copy for Revert. After that a pick, a position
// change or a revert rebuilds the whole screen through show_iconsel_page, and picks go straight
// into Model.
static const char *const toggle_files[TOGGLE_FILES] = {
    "media/toggle0.bmp", "media/toggle1.bmp", "media/toggle2.bmp", "media/toggle3.bmp",
};

static u32 icon_info;  // icons of file f in bits 8f..8f+7; read again while 0
static u8 current_toggleicon;  // position being edited

static struct tglico_obj *const gui = &gui_objs.u.tglico;
static struct tglico_page *const tp = &pagemem.tglico_page;

static void get_icon_info(void)
{
    // Zero doubles as "not read yet", so when no sheet can be read the next call tries again. Once
    // one sheet gave icons, a missing one stays at 0 until TGLICO_Reset.
    if (icon_info)
        return;
    for (int f = 0; f < TOGGLE_FILES; f++) {
        u16 w, h;
        if (!LCD_ImageDimensions(toggle_files[f], &w, &h))
            continue;
        // A sheet 44 pixels wide gives 5 icons; the 4 pixels left over are ignored.
        unsigned n = w / TOGGLE_ICON_W;
        if (n > 64)
            n = 64;  // an icon number holds 6 bits of index
        icon_info |= (u32)n << (8 * f);
    }
}

static unsigned icon_count(unsigned file)
{
    get_icon_info();
    return (icon_info >> (8 * file)) & 0xFF;
}

void TGLICO_Reset(void) { icon_info = 0; }

void TGLICO_GetImage(struct ImageMap *map, u8 icon)
{
    unsigned f = TGLICO_FILE(icon), idx = TGLICO_INDEX(icon);
    // Icon 0x42 is file 1, index 2, so x_off is 16; if file 1 has only two icons, the window falls
    // back to file 0 at x_off 0.
    if (idx >= icon_count(f))
        f = idx = 0;
    map->file = toggle_files[f];
    map->width = map->height = 0;
    map->x_off = (u16)(idx * TOGGLE_ICON_W);
    map->y_off = 0;
}

int get_toggle_icon_count(void)
{
    int n = 0;
    for (unsigned f = 0; f < TOGGLE_FILES; f++)
        n += (int)icon_count(f);
    return n;
}

int get_next_icon(u8 icon)
{
    // Icon numbers have gaps where a sheet holds fewer than 64. With counts 3, 0, 5, 0 the icon
    // after 2 is 128, file 2's first, and after 132 comes -1.
    unsigned f = TGLICO_FILE(icon), idx = TGLICO_INDEX(icon);
    if (idx + 1 < icon_count(f))
        return icon + 1;
    for (f++; f < TOGGLE_FILES; f++)
        if (icon_count(f))
            return (int)(f << 6);
    return -1;
}

static int first_icon(void)
{
    for (unsigned f = 0; f < TOGGLE_FILES; f++)
        if (icon_count(f))
            return (int)(f << 6);
    return -1;
}

static void show_iconsel_page(int pos);

static struct Element *edited(void) { return &Model.pagecfg[tp->elem]; }

static int num_positions(void)
{
    int n = (int)INPUT_NumSwitchPos(SRC_NUM(edited()->src));
    // Kept within 2 and 3, since the chooser has widgets, names and saved icons for three
    // positions.
    return n < 2 ? 2 : n > 3 ? 3 : n;
}

static void icon_press_cb(struct GuiObject *obj, s8 press_type, const void *data)
{
    (void)obj;
    if (press_type != -1)
        return;
    // row_cb packed position and icon into data: 0x105 is icon 5 for position 1.
    int v = (int)(intptr_t)data;
    int pos = v >> 8;
    edited()->extra[pos] = (u8)(v & 0xFF);
    show_iconsel_page(pos);
}

static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    int count = get_toggle_icon_count();
    int row = GUI_ScrollableCurrentRow(&gui->scrollable) + relrow;
    // The last row may be short: with 10 icons row 1 has 2, so col -1 gives column 1 and col 2
    // gives NULL.
    int in_row = count - row * TGLICO_COLS;
    if (in_row > TGLICO_COLS)
        in_row = TGLICO_COLS;
    if (in_row <= 0)
        return NULL;
    if (col < 0)
        col = in_row + col;
    if (col < 0 || col >= in_row)
        return NULL;
    return &gui->symbol[relrow][col].header;
}

static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    int icon = first_icon();
    // The gaps between sheets rule out computing the row's first icon, so the walk starts at the
    // beginning: row 2 skips 16 icons.
    for (int k = 0; k < absrow * TGLICO_COLS && icon >= 0; k++)
        icon = get_next_icon((u8)icon);
    u8 n = 0;
    for (int i = 0; i < TGLICO_COLS && icon >= 0; i++, n++) {
        struct ImageMap map;
        TGLICO_GetImage(&map, (u8)icon);
        GUI_CreateImageOffset(&gui->symbol[relrow][i], 22 + 12 * i, y, TOGGLE_ICON_W,
                              TOGGLE_ICON_H, map.x_off, map.y_off, map.file, icon_press_cb,
                              (const void *)(intptr_t)((current_toggleicon << 8) | icon));
        icon = get_next_icon((u8)icon);
    }
    return n;
}

static void revert_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    // All positions go back, not just the one shown; saved stays as TGLICO_Select filled it, so
    // Revert works repeatedly.
    memcpy(edited()->extra, tp->saved, sizeof(tp->saved));
    show_iconsel_page(0);
}

static u8 iconsel_action_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (flags & BUTTON_RELEASE)
        return 1;
    int n = num_positions();
    if (buttons & CHAN_ButtonMask(BUT_EXIT)) {
        PAGE_MainLayoutInit(0);
    } else if (buttons & CHAN_ButtonMask(BUT_UP)) {
        // Going n - 1 forward equals one back and avoids a negative remainder: from 0 of 3, Up
        // gives 2.
        show_iconsel_page((current_toggleicon + n - 1) % n);
    } else if (buttons & CHAN_ButtonMask(BUT_DOWN)) {
        show_iconsel_page((current_toggleicon + 1) % n);
    } else if (buttons & CHAN_ButtonMask(BUT_LEFT)) {
        GUI_SetSelected(GUI_GetPrevSelectable(GUI_GetSelected()));
    } else if (buttons & CHAN_ButtonMask(BUT_RIGHT)) {
        GUI_SetSelected(GUI_GetNextSelectable(GUI_GetSelected()));
    } else {
        return 0;  // Enter: the GUI core presses the selected icon or Revert
    }
    return 1;
}

static void show_iconsel_page(int pos)
{
    // Set before the scrollable is made, because row_cb packs this position into each icon's press
    // data.
    current_toggleicon = (u8)pos;
    INPUT_SourceNameAbbrevSwitch(tp->title, SRC_NUM(edited()->src));
    PAGE_NewScreen(iconsel_action_cb, 0, tp->title);
    labelDesc.style = LABEL_CENTER;
    GUI_CreateButtonPlateText(&gui->revert, 78, 0, 50, 12, &labelDesc, NULL, 0, revert_cb,
                              "Revert");
    // The underline style stays in labelDesc for the labels below, where it marks the position
    // being edited.
    labelDesc.style = LABEL_UNDERLINE;
    GUI_CreateRect(&gui->divider, 20, 12, 1, 52, &labelDesc);
    static const char *const pos_names[3] = {"0:", "1:", "2:"};
    for (int p = 0; p < num_positions(); p++) {
        GUI_CreateLabelBox(&gui->pos[p], 0, 17 + 14 * p, 10, 12,
                           p == pos ? &labelDesc : &Display.styles[STYLE_DEFAULT], NULL,
                           NULL, pos_names[p]);
        struct ImageMap map;
        TGLICO_GetImage(&map, edited()->extra[p]);
        GUI_CreateImageOffset(&gui->current[p], 10, 17 + 14 * p, TOGGLE_ICON_W, TOGGLE_ICON_H,
                              map.x_off, map.y_off, map.file, NULL, NULL);
    }
    // Rounded up: 10 icons need 2 rows, no icons none.
    int rows = (get_toggle_icon_count() + TGLICO_COLS - 1) / TGLICO_COLS;
    GUI_CreateScrollable(&gui->scrollable, 22, 14, 106, 48, 12, (u8)rows, row_cb, getobj_cb,
                         NULL, NULL);
    // Start on the position's current icon, so Enter keeps it and a step moves from it.
    int k = 0;
    for (int icon = first_icon(); icon >= 0 && icon != edited()->extra[pos];
         icon = get_next_icon((u8)icon))
        k++;
    if (k >= get_toggle_icon_count())
        k = 0;  // not in the sheets: drawn as the first icon
    if (rows)
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui->scrollable, k / TGLICO_COLS,
                                                 k % TGLICO_COLS));
}

void TGLICO_Select(struct GuiObject *obj, const void *element)
{
    (void)obj;
    int i = (int)(intptr_t)element;
    if (i < 0 || i >= NUM_ELEMS || Model.pagecfg[i].src == 0)
        return;
    tp->elem = i;
    memcpy(tp->saved, Model.pagecfg[i].extra, sizeof(tp->saved));
    show_iconsel_page(0);
}
