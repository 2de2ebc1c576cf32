// The main page: model name, battery, power and the model's layout of value boxes,
// toggles, trim bars and the picture. Only what changed is redrawn.
#include "pages/pages.h"
#include "config/display.h"
#include "config/model.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "mixer/mixer.h"
#include "mixer/trims.h"
#include "protocol/protocol.h"
#include "screen/font.h"
#include "services/telemetry.h"
#include "services/timer.h"
#include <stdio.h>
#include <string.h>

// Draws the main screen and then polls for changes. PAGE_MainInit clears the page records, creates
// the objects and stores the first values in mainmem; PAGE_MainEvent reads the sources again,
// compares them with mainmem and asks for a redraw where they differ. The text callbacks for value
// boxes and voltage mostly format those stored values, so a value has to be stored before its
// object is drawn. One index i ties Model.pagecfg[i], gui->elem[i] and mainmem->elem[i] together.
static struct mainpage_obj *const gui = &gui_objs.u.mainpage;
static struct main_page *const mainmem = &pagemem.main_page;
static u32 next_scan;  // ms: next battery check

#define BATTERY_SCAN_MS 2000
#define NAME_WIDTH 86  // the name stops short of the voltage at x 88

// Width and height in pixels, indexed by element type; 0 by 0 stands for a type this screen does
// not draw.
static const u8 elem_size[ELEM_LAST][2] = {
    {48, 9}, {0, 0}, {8, 11}, {0, 0}, {4, 49}, {49, 4}, {52, 36},
};

// A type beyond the table gives 0 by 0 instead of reading past its end.
void GetElementSize(unsigned type, u16 *w, u16 *h)
{
    *w = type < ELEM_LAST ? elem_size[type][0] : 0;
    *h = type < ELEM_LAST ? elem_size[type][1] : 0;
}

int GetWidgetLoc(const struct Element *elem, u16 *x, u16 *y, u16 *w, u16 *h)
{
    // On this return the four outputs stay unwritten, so callers must test the result before using
    // them.
    if (elem->y == 0 || elem->type >= ELEM_LAST)
        return 0;
    *x = elem->x;
    *y = elem->y;
    GetElementSize(elem->type, w, h);
    return 1;
}

// Folds the horizontal trim onto the vertical one, so a search for either kind finds both.
unsigned map_type(unsigned type) { return type == ELEM_HTRIM ? (unsigned)ELEM_VTRIM : type; }

int MAINPAGE_FindNextElem(unsigned type, int start)
{
    for (int i = start < 0 ? 0 : start; i < NUM_ELEMS; i++) {
        const struct Element *e = &Model.pagecfg[i];
        // Used elements lie packed at the front of the list, so the first y of 0 ends the search
        // rather than being skipped.
        if (e->y == 0)
            break;
        if (map_type(e->type) == map_type(type))
            return i;
    }
    return -1;
}

void set_selected_for_move(int idx) { (void)idx; }

static int is_timer(u8 src) { return src >= 1 && src <= NUM_TIMERS; }
static int is_telemetry(u8 src) { return src >= 5 && src <= 13; }

// The source number picks the service: the timers come first, 5 to 13 are telemetry values 1 to 9,
// and the rest count as mixer channels from 14 on, so 14 is channel 0 and 16 is channel 2.
static s32 get_boxval(u8 src)
{
    if (is_timer(src))
        return TIMER_GetValue(src - 1);
    if (is_telemetry(src))
        return TELEMETRY_GetValue(src - 4);
    return RANGE_TO_PCT(MIXER_GetChannel(src - 14, APPLY_SAFETY | APPLY_SCALAR));
}

// Cuts text until it fits width pixels in font: long telemetry texts stay in their box.
static void fit_text(char *text, u16 width, u8 font)
{
    // Text has to be measured in the font it will be drawn with, so that font is set for the loop
    // and the previous one put back afterwards. Font 0 means the default style's font.
    u8 old = LCD_SetFont(font ? font : Display.styles[STYLE_DEFAULT].font);
    // Drops one character from the end per pass until the text fits; if nothing fits, the string
    // ends up empty.
    for (size_t n = strlen(text); n > 0; text[--n] = 0) {
        u16 w, h;
        LCD_GetStringDimensions((const u8 *)text, &w, &h);
        if (w <= width)
            break;
    }
    LCD_SetFont(old);
}

// data carries the element index, not a pointer. Timer and channel texts come from the stored
// value, telemetry text is fetched from the service. The result sits in tmpstr, which the voltage
// and power callbacks overwrite too, so it must be used before the next of them runs.
static const char *show_box_cb(struct GuiObject *obj, const void *data)
{
    int i = (int)(intptr_t)data;
    u8 src = Model.pagecfg[i].src;
    char text[24] = "";  // the services' text functions need 24 bytes
    if (is_timer(src))
        TIMER_SetString(text, mainmem->elem[i]);
    else if (is_telemetry(src))
        TELEMETRY_GetValueStr(text, src - 4);
    else
        snprintf(text, sizeof(text), "%3d%%", (int)mainmem->elem[i]);
    snprintf(mainmem->tmpstr, sizeof(mainmem->tmpstr), "%s", text);
    // Leaves 2 pixels of the box free, so a 48 pixel box holds 46 pixels of text. The test keeps a
    // very narrow box from wrapping the unsigned width.
    fit_text(mainmem->tmpstr, obj->box.width > 2 ? obj->box.width - 2 : 0,
             ((struct guiLabel *)obj)->desc.font);
    return mainmem->tmpstr;
}

static const char *name_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    // A buffer of its own, so the cut shortens this copy and neither Model.name nor tmpstr.
    static char name[sizeof(Model.name)];
    snprintf(name, sizeof(name), "%s", Model.name);
    fit_text(name, NAME_WIDTH, Display.styles[STYLE_SMALL].font);
    return name;
}

static const char *voltage_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    s16 v = mainmem->battery;
    // A reading of 1000 mV or less shows as blank. Otherwise 7435 gives 7 and 435 / 10 = 43, drawn
    // as " 7.43V"; the last digit is cut, not rounded.
    if (v <= 1000)
        mainmem->tmpstr[0] = 0;
    else
        snprintf(mainmem->tmpstr, sizeof(mainmem->tmpstr), "%2d.%02dV", v / 1000, (v % 1000) / 10);
    return mainmem->tmpstr;
}

static const char *power_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    // An out-of-range power setting shows the last table entry instead of indexing past it.
    unsigned p = Model.tx_power < TXPOWER_LAST ? Model.tx_power : TXPOWER_LAST - 1;
    snprintf(mainmem->tmpstr, sizeof(mainmem->tmpstr), "%s", RADIO_TX_POWER_VAL[p]);
    return mainmem->tmpstr;
}

// Reads the trim itself at drawing time, not the stored copy. The factor 100 brings trim steps to
// the channel scale that the bar's limits use.
static s32 trim_cb(void *data)
{
    return *MIXER_GetTrim((unsigned)(intptr_t)data) * 100;
}

static const struct LabelDesc *box_style(int negative)
{
    return &Display.styles[negative ? STYLE_BIGBOXNEG : STYLE_BIGBOX];
}

// The icon a toggle shows now, or -1 for none.
static int toggle_icon(const struct Element *e)
{
    // A switch takes up to three consecutive sources, one per position, and the first active one
    // with an icon wins. Other sources have two icons: extra[1] above zero, extra[0] at zero or
    // below.
    unsigned s = SRC_NUM(e->src);
    if (s >= SRC_SWITCH1 && s < SRC_SWITCH1 + NUM_INPUTS - NUM_STICKS) {
        for (unsigned p = 0; p < 3; p++)
            if (e->extra[p] && s + p <= NUM_SOURCES && raw[s + p] > 0)
                return e->extra[p];
        return -1;
    }
    u8 icon = e->extra[raw[s] > 0 ? 1 : 0];
    return icon ? icon : -1;
}

static void update_toggle(int i)
{
    int icon = toggle_icon(&Model.pagecfg[i]);
    struct guiImage *img = &gui->elem[i].img;
    if (icon < 0) {
        GUI_SetHidden((struct GuiObject *)img, 1);
        return;
    }
    struct ImageMap map;
    TGLICO_GetImage(&map, (u8)icon);
    GUI_ChangeImage(img, map.file, map.x_off, map.y_off);
    GUI_SetHidden((struct GuiObject *)img, 0);
}

// Creates one object per drawable element. The loop ends at the first element GetWidgetLoc
// refuses, the same test that ends the loop in PAGE_MainEvent.
static void show_elements(void)
{
    u16 x, y, w, h;
    for (int i = 0; i < NUM_ELEMS && GetWidgetLoc(&Model.pagecfg[i], &x, &y, &w, &h); i++) {
        const struct Element *e = &Model.pagecfg[i];
        union mainpage_elem *o = &gui->elem[i];
        const void *data = (const void *)(intptr_t)i;
        switch (e->type) {
        case ELEM_SMALLBOX:
            // Without a source no object is made; its cleared flags then make PAGE_MainEvent pass
            // over it.
            if (!e->src)
                break;
            // Stored before the box is created, because both the style chosen here and show_box_cb
            // read it.
            mainmem->elem[i] = get_boxval(e->src);
            GUI_CreateLabelBox(&o->box, x, y, w, h,
                               box_style(is_timer(e->src) && mainmem->elem[i] < 0), show_box_cb,
                               NULL, data);
            break;
        case ELEM_TOGGLE: {
            struct ImageMap map;
            TGLICO_GetImage(&map, e->extra[0]);
            GUI_CreateImageOffset(&o->img, x, y, w, h, map.x_off, map.y_off, map.file, NULL,
                                  NULL);
            // The image was created with the first icon; this sets the one for the present switch
            // position, or hides it.
            update_toggle(i);
            break;
        }
        case ELEM_VTRIM:
        case ELEM_HTRIM:
            if (!e->src)
                break;
            // Trim sources count from 1 while MIXER_GetTrim counts from 0.
            mainmem->elem[i] = *MIXER_GetTrim(e->src - 1);
            GUI_CreateBarGraph(&o->bar, x, y, w, h, CHAN_MIN_VALUE, CHAN_MAX_VALUE,
                               e->type == ELEM_VTRIM ? 4 : 3, trim_cb,
                               (void *)(intptr_t)(e->src - 1));
            break;
        case ELEM_MODELICO:
            GUI_CreateImageOffset(&o->img, x, y, w, h, 0, 0, CONFIG_GetCurrentIcon(), NULL,
                                  NULL);
            break;
        default:  // Big-box, Bargraph: nothing on this screen
            break;
        }
    }
}

u8 PAGE_MainAction(u32 buttons, u8 flags, void *data)
{
    // flags must equal BUTTON_PRESS exactly, so long presses and releases of these buttons fall
    // through to the quick pages, and to the trims if no quick page takes them.
    if (flags == BUTTON_PRESS && (buttons & CHAN_ButtonMask(BUT_ENTER))) {
        PAGE_ChangeByID(PAGEID_MENU, 0);
    } else if (flags == BUTTON_PRESS && (buttons & CHAN_ButtonMask(BUT_RIGHT))) {
        for (u8 i = 0; i < NUM_TIMERS; i++)
            TIMER_StartStop(i);
    } else if (flags == BUTTON_PRESS && (buttons & CHAN_ButtonMask(BUT_LEFT))) {
        for (u8 i = 0; i < NUM_TIMERS; i++)
            TIMER_Reset(i);
    } else if (!PAGE_QuickPage(buttons, flags, data)) {
        MIXER_UpdateTrim(buttons, flags, data);
    }
    return 1;
}

void PAGE_MainInit(int page)
{
    (void)page;
    // Clearing first matters: elements that get no object must not show OBJ_IN_USE left from
    // earlier contents.
    memset(mainmem, 0, sizeof(*mainmem));
    memset(gui, 0, sizeof(*gui));
    next_scan = CLOCK_getms() + BATTERY_SCAN_MS;
    GUI_CreateLabelBox(&gui->name, 0, 1, 0, 0, &Display.styles[STYLE_SMALL], name_cb, NULL,
                       NULL);
    show_elements();
    mainmem->battery = (s16)PWR_ReadVoltage();
    GUI_CreateLabelBox(&gui->battery, 88, 1, 40, 7, &Display.styles[STYLE_TINY], voltage_cb,
                       NULL, NULL);
    GUI_CreateLabelBox(&gui->power, 88, 12, 40, 8, &Display.styles[STYLE_TINY], power_cb,
                       NULL, NULL);
}

static void refresh_box(int i, const struct Element *e)
{
    struct guiLabel *box = &gui->elem[i].box;
    s32 v = get_boxval(e->src);
    if (is_timer(e->src)) {
        // The sign is tested apart from the seconds because division truncates toward zero: 500 ms
        // and -500 ms both give 0, yet the style has to change. Within one sign only a new whole
        // second redraws, so 61200 to 61900 does nothing and 62000 does.
        if ((v < 0) != (mainmem->elem[i] < 0)) {
            GUI_SetLabelDesc(box, box_style(v < 0));
            mainmem->elem[i] = v;
            GUI_Redraw((struct GuiObject *)box);
        } else if (v / 1000 != mainmem->elem[i] / 1000) {
            mainmem->elem[i] = v;
            GUI_Redraw((struct GuiObject *)box);
        }
    } else if (is_telemetry(e->src)) {
        int n = e->src - 4;
        if (TELEMETRY_HasAlarm(n) || !TELEMETRY_IsUpdated(TELEM_UPDATED_ANY)) {
            GUI_SetLabelDesc(box, box_style(1));
        } else if (v != mainmem->elem[i]) {
            GUI_SetLabelDesc(box, box_style(0));
            mainmem->elem[i] = v;
            GUI_Redraw((struct GuiObject *)box);
        }
    } else if (v != mainmem->elem[i]) {
        mainmem->elem[i] = v;
        GUI_Redraw((struct GuiObject *)box);
    }
}

static void check_voltage(void)
{
    u32 now = CLOCK_getms();
    // The signed difference keeps working when the millisecond counter wraps: with next_scan
    // 0xFFFFFF00 and now 0x10 it is 272, so the check is due.
    if ((s32)(now - next_scan) <= 0)
        return;
    next_scan = now + BATTERY_SCAN_MS;
    s16 v = (s16)PWR_ReadVoltage();
    if (v < (s32)Transmitter.batt_alarm) {
        struct LabelDesc blink = Display.styles[STYLE_TINY];
        blink.style = LABEL_BLINK;
        GUI_SetLabelDesc(&gui->battery, &blink);
        GUI_Redraw((struct GuiObject *)&gui->battery);
    }
    // Compares in steps of 10 mV, the last digit shown, and ignores a rise of one step to stop
    // flicker. With 7430 shown, 7445 changes nothing, while 7450 or 7429 redraws.
    if (v / 10 == mainmem->battery / 10 || v / 10 == mainmem->battery / 10 + 1)
        return;
    mainmem->battery = v;
    GUI_Redraw((struct GuiObject *)&gui->battery);
}

void PAGE_MainEvent(void)
{
    for (int i = 0; i < NUM_ELEMS; i++) {
        const struct Element *e = &Model.pagecfg[i];
        if (e->y == 0 || e->type >= ELEM_LAST)
            break;
        // Elements without a source and types this screen does not draw have no object to refresh.
        if (!(gui->elem[i].obj.flags & OBJ_IN_USE))
            continue;
        switch (e->type) {
        case ELEM_SMALLBOX:
            refresh_box(i, e);
            break;
        case ELEM_TOGGLE:
            update_toggle(i);
            break;
        case ELEM_VTRIM:
        case ELEM_HTRIM: {
            // src cannot be 0 here, since show_elements creates no bar without a source and the
            // test above skipped such elements.
            s32 v = *MIXER_GetTrim(e->src - 1);
            if (v != mainmem->elem[i]) {
                mainmem->elem[i] = v;
                GUI_Redraw((struct GuiObject *)&gui->elem[i].bar);
            }
            break;
        }
        default:
            break;
        }
    }
    check_voltage();
}


