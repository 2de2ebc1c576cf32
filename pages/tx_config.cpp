// "Transmitter config": the Transmitter record as one list, and the modal stick calibration.
#include "pages/tx_config.h"
#include "pages/pages.h"
#include "pages/calibration.h"
#include "gui/gui.h"
#include "config/display.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"
#include "protocol/protocol.h"
#include "services/buttons.h"
#include "services/music.h"
#include "services/timer.h"
#include "pages/dialogs.h"
#include <stdio.h>
#include <string.h>

static struct txconfig_page *const cp = &pagemem.txconfig_page;
static struct txconfig_obj *const gp = &gui_objs.u.txconfig;

enum { CAL_CENTER = 0, CAL_SWEEP, CAL_DONE, CAL_KEEP, CAL_RESTORE };
static s32 calibrate_state;
static u8 mem;                // the volume last announced

#define DEFAULT_STYLE (&Display.styles[STYLE_DEFAULT])

// Captions stand left in their 12-pixel row, centred up and down like the values beside them.
static const struct LabelDesc *caption_style(void)
{
    static struct LabelDesc desc;
    desc = Display.styles[STYLE_DEFAULT];
    desc.style = LABEL_LEFT;
    return &desc;
}

enum Fmt { FMT_MODE, FMT_BUTTON, FMT_OFF_NUM, FMT_OFF_ON, FMT_MINUTES, FMT_VOLTS,
           FMT_OFF_TIME, FMT_OFF_SECS, FMT_TEMP, FMT_LENGTH };

struct TxRow {
    const char *title;  // section title above the row, or NULL
    const char *label;
    s16 min, max;
    u16 step, big;
    u8 fmt;
};

enum { ROW_MODE, ROW_STICKS, ROW_VOLUME, ROW_VIBRATION, ROW_PWRON, ROW_BATT, ROW_INTVL,
       ROW_PWRDN, ROW_BACKLIGHT, ROW_CONTRAST, ROW_DIM_TIME, ROW_DIM_TARGET, ROW_PREALERT,
       ROW_PREALERT_INTVL, ROW_TIMEUP_INTVL, ROW_TEMP, ROW_LENGTH, NUM_ROWS };

static const struct TxRow rows[NUM_ROWS] = {
    {NULL, "Stick mode", 1, 4, 1, 1, FMT_MODE},
    {NULL, "Sticks", 0, 0, 0, 0, FMT_BUTTON},
    {"Buzz settings", "Buzz volume", 0, 10, 1, 1, FMT_OFF_NUM},
    {NULL, "Vibration", 0, 1, 1, 1, FMT_OFF_ON},
    {NULL, "PwrOn alarm", 0, 60, 1, 5, FMT_MINUTES},
    {NULL, "Batt alarm", 3300, 12000, 10, 500, FMT_VOLTS},
    {NULL, "Alarm intvl", 0, 60, 5, 30, FMT_OFF_TIME},
    {NULL, "PwrDn alert", 0, 1, 1, 1, FMT_OFF_ON},
    {"LCD settings", "Backlight", 0, 10, 1, 1, FMT_OFF_NUM},
    {NULL, "Contrast", 0, 10, 1, 1, FMT_OFF_NUM},
    {NULL, "Dimmer time", 0, 120, 5, 10, FMT_OFF_TIME},
    {NULL, "Dimmer target", 0, 10, 1, 1, FMT_OFF_NUM},
    {"Timer settings", "Prealert time", 0, 60, 5, 10, FMT_OFF_TIME},
    {NULL, "Prealert intvl", 0, 60, 1, 5, FMT_OFF_SECS},
    {NULL, "Timeup intvl", 0, 60, 1, 5, FMT_OFF_SECS},
    {"Telemetry settings", "Temperature", 0, 1, 1, 1, FMT_TEMP},
    {NULL, "Length", 0, 1, 1, 1, FMT_LENGTH},
};

// Millisecond fields are shown and stepped in whole seconds.
static s32 get_value(int row)
{
    struct Transmitter *t = &Transmitter;
    switch (row) {
    case ROW_MODE: return t->mode;
    case ROW_VOLUME: return t->volume;
    case ROW_VIBRATION: return t->vibration;
    case ROW_PWRON: return t->power_alarm;
    case ROW_BATT: return t->batt_alarm;
    case ROW_INTVL: return t->batt_warning_interval;
    case ROW_PWRDN: return t->music_shutdown;
    case ROW_BACKLIGHT: return t->brightness;
    case ROW_CONTRAST: return t->contrast;
    case ROW_DIM_TIME: return (s32)(t->auto_dimmer.timer / 1000);
    case ROW_DIM_TARGET: return t->auto_dimmer.backlight_dim_value;
    case ROW_PREALERT: return (s32)(t->countdown_timer_settings.prealert_time / 1000);
    case ROW_PREALERT_INTVL: return t->countdown_timer_settings.prealert_interval / 1000;
    case ROW_TIMEUP_INTVL: return t->countdown_timer_settings.timeup_interval / 1000;
    case ROW_TEMP: return (t->telem_flags & TELEMUNIT_FAREN) ? 1 : 0;
    case ROW_LENGTH: return (t->telem_flags & TELEMUNIT_FEET) ? 1 : 0;
    }
    return 0;
}

static void set_flag(u8 *flags, u8 bit, s32 on) { *flags = on ? (*flags | bit) : (*flags & ~bit); }

static void set_value(int row, s32 v)
{
    struct Transmitter *t = &Transmitter;
    switch (row) {
    case ROW_MODE: t->mode = (enum StickMode)v; break;
    case ROW_VOLUME: t->volume = (u8)v; break;
    case ROW_VIBRATION: t->vibration = (u8)v; break;
    case ROW_PWRON: t->power_alarm = (u8)v; break;
    case ROW_BATT: t->batt_alarm = (u16)v; break;
    case ROW_INTVL: t->batt_warning_interval = (u16)v; break;
    case ROW_PWRDN: t->music_shutdown = (u8)v; break;
    case ROW_BACKLIGHT: t->brightness = (u8)v; BACKLIGHT_Brightness((u8)v); break;
    case ROW_CONTRAST: t->contrast = (u8)v; LCD_Contrast((u8)v); break;
    case ROW_DIM_TIME: t->auto_dimmer.timer = (u32)v * 1000; break;
    case ROW_DIM_TARGET: t->auto_dimmer.backlight_dim_value = (u8)v; break;
    case ROW_PREALERT: t->countdown_timer_settings.prealert_time = (u32)v * 1000; break;
    case ROW_PREALERT_INTVL: t->countdown_timer_settings.prealert_interval = (u16)(v * 1000); break;
    case ROW_TIMEUP_INTVL: t->countdown_timer_settings.timeup_interval = (u16)(v * 1000); break;
    case ROW_TEMP: set_flag(&t->telem_flags, TELEMUNIT_FAREN, v); break;
    case ROW_LENGTH: set_flag(&t->telem_flags, TELEMUNIT_FEET, v); break;
    }
}

static const char *format_value(int row, s32 v)
{
    char *s = cp->tmpstr;
    const int n = sizeof(cp->tmpstr);
    u8 fmt = rows[row].fmt;
    if (v == 0 && (fmt == FMT_OFF_NUM || fmt == FMT_OFF_ON || fmt == FMT_MINUTES ||
                   fmt == FMT_OFF_TIME || fmt == FMT_OFF_SECS))
        return "Off";
    switch (fmt) {
    case FMT_MODE: snprintf(s, n, "Mode %d", (int)v); break;
    case FMT_OFF_ON: return "On";
    case FMT_MINUTES: snprintf(s, n, "%2dmn", (int)v); break;
    case FMT_VOLTS: snprintf(s, n, "%2d.%02dV", (int)(v / 1000), (int)(v % 1000 / 10)); break;
    case FMT_OFF_TIME: TIMER_SetString(s, v * 1000); break;
    case FMT_TEMP: return v ? "Fahren" : "Celsius";
    case FMT_LENGTH: return v ? "Foot" : "Meter";
    default: snprintf(s, n, "%d", (int)v); break;
    }
    return s;
}

static struct GuiObject *row_value_obj(int row)
{
    return GUI_GetScrollableObj(&gp->scrollable, row, 0);
}

static const char *value_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int row = (int)(intptr_t)data;
    const struct TxRow *r = &rows[row];
    s32 old = get_value(row);
    u8 changed = 0;
    s32 v = old;
    if (row != ROW_DIM_TARGET || Transmitter.auto_dimmer.timer)
        v = GUI_TextSelectHelper(old, r->min, r->max, (s8)dir, r->step, r->big, &changed);
    if (changed)
        set_value(row, v);
    if (row == ROW_VOLUME && (u8)v != mem) {
        mem = (u8)v;
        MUSIC_Play(MUSIC_VOLUME);
    }
    if (row == ROW_DIM_TIME && changed && (old == 0) != (v == 0)) {
        struct GuiObject *target = row_value_obj(ROW_DIM_TARGET);
        if (target)
            GUI_TextSelectEnable((struct guiTextSelect *)target, v != 0);
    }
    return format_value(row, v);
}

static void calibrate_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    cp->calibrate_request = 2;
    calibrate_state = CAL_CENTER;
}

static int row_size_cb(int absrow, void *data)
{
    (void)data;
    return rows[absrow].title ? 2 : 1;
}

static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return (struct GuiObject *)&gp->value[relrow];
}

static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    const struct TxRow *r = &rows[absrow];
    if (r->title) {
        enum LabelStyle old = labelDesc.style;
        labelDesc.style = LABEL_UNDERLINE;
        GUI_CreateLabelBox(&gp->title[relrow], 0, y, 0, 12, &labelDesc, NULL, NULL, r->title);
        labelDesc.style = old;
        y += 13;
    }
    int x = 68, w = 55;
    if (absrow >= ROW_DIM_TIME && absrow <= ROW_PREALERT)
        x = 78, w = 45;
    else if (absrow == ROW_PREALERT_INTVL || absrow == ROW_TIMEUP_INTVL)
        x = 83, w = 40;
    GUI_CreateLabelBox(&gp->label[relrow], 0, y, x - 1, 12, caption_style(), NULL, NULL, r->label);
    if (absrow == ROW_STICKS) {
        GUI_CreateButtonPlateText(&gp->value[relrow].but, x, y, w, 12, DEFAULT_STYLE, NULL, 0,
                                  calibrate_press_cb, "Calibrate");
        return 1;
    }
    GUI_CreateTextSelectPlate(&gp->value[relrow].ts, x, y, w, 12, DEFAULT_STYLE, NULL, value_cb,
                              (void *)(intptr_t)absrow);
    if (absrow == ROW_DIM_TARGET && !Transmitter.auto_dimmer.timer)
        GUI_TextSelectEnable(&gp->value[relrow].ts, 0);
    return 1;
}

void PAGE_TxConfigureInit(int page)
{
    (void)page;
    cp->calibrate_request = 0;
    PAGE_SetActionCB(PAGE_ExitToMenuCB);
    PAGE_SetModal(0);
    PAGE_RemoveAllObjects();
    PAGE_ShowHeader("Configure");
    GUI_CreateScrollable(&gp->scrollable, 0, 13, 128, 51, 13, NUM_ROWS, row_cb, getobj_cb,
                         row_size_cb, NULL);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&gp->scrollable, 0));  // opens at its first row
}

// --- stick calibration ---

static void show_prompt(const char *text)
{
    snprintf(cp->tmpstr, sizeof(cp->tmpstr), "%s", text);
    _GUI_Redraw((struct GuiObject *)&gp->msg);
}

static void calibrate_enter(void)
{
    struct StickCalibration *cal = Transmitter.calibration;
    switch (calibrate_state) {
    case CAL_CENTER:
        for (int i = 0; i < NUM_STICKS; i++)
            CALIB_Start(&cal[i], CHAN_ReadRawInput(i + 1));
        show_prompt("Move sticks and knobs\nto max & min positions\nthen press ENT");
        calibrate_state = CAL_SWEEP;
        break;
    case CAL_SWEEP: {
        int unmoved = 0;
        for (int i = 0; i < NUM_STICKS; i++) {
            if (CALIB_Moved(&cal[i]))
                CALIB_Finish(&cal[i]);
            else if (!unmoved)
                unmoved = i + 1;
            CONSOLE_Printf("Input %d: Max: %d Min: %d Zero: %d\n", i + 1, cal[i].max, cal[i].min,
                           cal[i].zero);
        }
        if (!unmoved) {
            show_prompt("Calibration done.");
            calibrate_state = CAL_DONE;
            break;
        }
        // A stick without travel would divide by zero when scaled: keep the old
        // calibration and start again from the centre.
        memcpy(cal, cp->calibration, sizeof(cp->calibration));
        CONSOLE_Printf("Calibration refused: input %d did not move\n", unmoved);
        snprintf(cp->tmpstr, sizeof(cp->tmpstr),
                 "Input %d did not move:\ncalibration refused.\nCenter, then press ENT", unmoved);
        _GUI_Redraw((struct GuiObject *)&gp->msg);
        calibrate_state = CAL_CENTER;
        break;
    }
    case CAL_DONE:
        calibrate_state = CAL_KEEP;
        break;
    }
}

static u8 calibrate_action_cb(u32 button, u8 flags, void *data)
{
    (void)data;
    if (!(flags & BUTTON_PRESS) || (flags & BUTTON_LONGPRESS))
        return 1;
    if ((button & CHAN_ButtonMask(BUT_EXIT))) {
        calibrate_state = calibrate_state == CAL_DONE ? CAL_KEEP : CAL_RESTORE;
        return 1;
    }
    if ((button & CHAN_ButtonMask(BUT_ENTER))) {
        calibrate_enter();
        return 1;
    }
    return 0;
}

static void calibrate_sticks(void)
{
    PAGE_DisableSafetyDialog(1);
    PROTOCOL_DeInit();
    PAGE_SetModal(1);
    PAGE_RemoveAllObjects();
    PAGE_SetActionCB(calibrate_action_cb);
    show_prompt("Center all \nsticks and knobs\nthen press ENT");
    GUI_CreateLabelBox(&gp->msg, 1, 10, 127, 54, DEFAULT_STYLE, NULL, NULL, cp->tmpstr);
    memcpy(cp->calibration, Transmitter.calibration, sizeof(cp->calibration));
    while (calibrate_state != CAL_KEEP && calibrate_state != CAL_RESTORE) {
        CLOCK_ResetWatchdog();
        if (PWR_CheckPowerSwitch())
            PWR_Shutdown();  // nothing is saved
        if (priority_ready & PRIORITY_MEDIUM_DONE) {
            BUTTON_Handler();
            priority_ready &= ~PRIORITY_MEDIUM_DONE;
        }
        if (priority_ready & PRIORITY_LOW_DUE) {
            GUI_RefreshScreen();
            priority_ready = 0;
        }
        // Only the sweep records the ends, so the values printed at its end are kept.
        if (calibrate_state == CAL_SWEEP)
            for (int i = 0; i < NUM_STICKS; i++)
                CALIB_Sample(&Transmitter.calibration[i], CHAN_ReadRawInput(i + 1));
        HOST_Idle();
    }
    if (calibrate_state == CAL_RESTORE)
        memcpy(Transmitter.calibration, cp->calibration, sizeof(cp->calibration));
    PAGE_SetActionCB(NULL);
    PROTOCOL_Init(0);
    PAGE_TxConfigureInit(0);
    PAGE_DisableSafetyDialog(0);
}

void PAGE_TxConfigureEvent(void)
{
    if (cp->calibrate_request == 2)
        calibrate_sticks();
}

void TXCONFIG_Reset(void)
{
    calibrate_state = CAL_CENTER;
    mem = 0;
}
