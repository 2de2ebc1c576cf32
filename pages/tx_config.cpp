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
#include "pages/dialogs.h"
#include "pages/value_rows.h"
#include <stddef.h>
#include <stdio.h>
#include <string.h>

// Shows the Transmitter record as one scrolling list driven by the rows table, and runs the stick
// calibration as a modal loop of its own. value_cb steps a row directly in Transmitter and formats
// it through the value-row functions, so the list has no separate save step. The Calibrate button
// only leaves a request, which PAGE_TxConfigureEvent turns into calibrate_sticks. Inside that loop
// button presses drive calibrate_state through calibrate_action_cb and calibrate_enter until it
// reaches keep or restore, and the page is then opened anew.
static struct txconfig_page *const cp = &pagemem.txconfig_page;
static struct txconfig_obj *const gp = &gui_objs.u.txconfig;

enum { CAL_CENTER = 0, CAL_SWEEP, CAL_DONE, CAL_KEEP, CAL_RESTORE };
// Moves from CENTER through SWEEP and DONE to KEEP; a refused sweep goes back to CENTER. KEEP and
// RESTORE end the loop in calibrate_sticks.
static s32 calibrate_state;
// Lives outside cp, so reopening the page at an unchanged volume stays silent.
static u8 mem;                // the volume last announced

#define DEFAULT_STYLE (&Display.styles[STYLE_DEFAULT])

enum { ROW_MODE, ROW_STICKS, ROW_VOLUME, ROW_VIBRATION, ROW_PWRON, ROW_BATT, ROW_INTVL,
       ROW_PWRDN, ROW_BACKLIGHT, ROW_CONTRAST, ROW_DIM_TIME, ROW_DIM_TARGET, ROW_PREALERT,
       ROW_PREALERT_INTVL, ROW_TIMEUP_INTVL, ROW_TEMP, ROW_LENGTH, NUM_ROWS };

static void set_backlight(int v) { BACKLIGHT_Brightness((u8)v); }
static void set_contrast(int v) { LCD_Contrast((u8)v); }
static void dimmer_time_changed(int v);

static const char *const off_on[] = {"Off", "On"};
static const char *const temp_units[] = {"Celsius", "Fahren"};
static const char *const length_units[] = {"Meter", "Foot"};

static_assert(sizeof(enum StickMode) == sizeof(u32), "the mode row steps 32 bits");
// The closing 0 is the row's negated field: these rows show their values with the stored sign.
#define TX(f, w) (u16) offsetof(struct Transmitter, f), w, 0
#define OFF 1  // 0 reads "Off"

// Rows after a section title take two row heights.
static const struct {
    const char *title;  // section title above the row, or NULL
    const char *label;
    // A scale of 1000 shows 30 for a stored 30000. The two telemetry rows share the byte
    // telem_flags, and each changes only the bits of its own mask.
    struct ValueRow value;  // none for the Calibrate button
} rows[NUM_ROWS] = {
    {NULL, "Stick mode", {TX(mode, VW_U32), 1, 4, 1, 1, VF_PLAIN, 0, 1, 0, NULL, "Mode %d"}},
    {NULL, "Sticks", {}},
    {"Buzz settings", "Buzz volume", {TX(volume, VW_U8), 0, 10, 1, 1, VF_PLAIN, OFF}},
    {NULL, "Vibration", {TX(vibration, VW_U8), 0, 1, 1, 1, VF_NAMES, 0, 1, 0, off_on}},
    {NULL, "PwrOn alarm",
     {TX(power_alarm, VW_U8), 0, 60, 1, 5, VF_PLAIN, OFF, 1, 0, NULL, "%2dmn"}},
    {NULL, "Batt alarm", {TX(batt_alarm, VW_U16), 3300, 12000, 10, 500, VF_VOLTS}},
    {NULL, "Alarm intvl", {TX(batt_warning_interval, VW_U16), 0, 60, 5, 30, VF_TIME, OFF}},
    {NULL, "PwrDn alert", {TX(music_shutdown, VW_U8), 0, 1, 1, 1, VF_NAMES, 0, 1, 0, off_on}},
    {"LCD settings", "Backlight",
     {TX(brightness, VW_U8), 0, 10, 1, 1, VF_PLAIN, OFF, 1, 0, NULL, NULL, set_backlight}},
    {NULL, "Contrast",
     {TX(contrast, VW_U8), 0, 10, 1, 1, VF_PLAIN, OFF, 1, 0, NULL, NULL, set_contrast}},
    {NULL, "Dimmer time",
     {TX(auto_dimmer.timer, VW_U32), 0, 120, 5, 10, VF_TIME, OFF, 1000, 0, NULL, NULL,
      dimmer_time_changed}},
    {NULL, "Dimmer target",
     {TX(auto_dimmer.backlight_dim_value, VW_U8), 0, 10, 1, 1, VF_PLAIN, OFF}},
    {"Timer settings", "Prealert time",
     {TX(countdown_timer_settings.prealert_time, VW_U32), 0, 60, 5, 10, VF_TIME, OFF, 1000}},
    {NULL, "Prealert intvl",
     {TX(countdown_timer_settings.prealert_interval, VW_U16), 0, 60, 1, 5, VF_PLAIN, OFF, 1000}},
    {NULL, "Timeup intvl",
     {TX(countdown_timer_settings.timeup_interval, VW_U16), 0, 60, 1, 5, VF_PLAIN, OFF, 1000}},
    {"Telemetry settings", "Temperature",
     {TX(telem_flags, VW_U8), 0, 1, 1, 1, VF_NAMES, 0, 1, TELEMUNIT_FAREN, temp_units}},
    {NULL, "Length",
     {TX(telem_flags, VW_U8), 0, 1, 1, 1, VF_NAMES, 0, 1, TELEMUNIT_FEET, length_units}},
};

static struct GuiObject *row_value_obj(int row)
{
    return GUI_GetScrollableObj(&gp->scrollable, row, 0);
}

static void dimmer_time_changed(int v)
{
    // NULL while the target row is scrolled away; row_cb then sets its state when it comes into
    // view.
    struct GuiObject *target = row_value_obj(ROW_DIM_TARGET);
    if (target)
        GUI_TextSelectEnable((struct guiTextSelect *)target, v != 0);
}

static const char *value_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int row = (int)(intptr_t)data;
    const struct ValueRow *r = &rows[row].value;
    if (row != ROW_DIM_TARGET || Transmitter.auto_dimmer.timer)
        VALROW_Step(r, &Transmitter, dir);
    int v = VALROW_Get(r, &Transmitter);
    // Compared with the last one announced because this callback also supplies the text for plain
    // redraws, which must not play the sound again.
    if (row == ROW_VOLUME && (u8)v != mem) {
        mem = (u8)v;
        MUSIC_Play(MUSIC_VOLUME);
    }
    return VALROW_Text(r, &Transmitter, cp->tmpstr, sizeof(cp->tmpstr));
}

static void calibrate_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    // Only asks: calibrate_sticks removes this very button and runs its own loop, so it waits for
    // the page event instead of running inside the button's callback.
    cp->calibrate_request = 2;
    // An earlier run left KEEP or RESTORE here, and the loop would end at once.
    calibrate_state = CAL_CENTER;
}

static int row_size_cb(int absrow, void *data)
{
    (void)data;
    // The extra row height holds the title; row_cb moves the row's label and value down by the
    // same 13 pixels.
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
    const auto *r = &rows[absrow];
    if (r->title) {
        enum LabelStyle old = labelDesc.style;
        // labelDesc is shared, so its style is put back after the title.
        labelDesc.style = LABEL_UNDERLINE;
        GUI_CreateLabelBox(&gp->title[relrow], 0, y, 0, 12, &labelDesc, NULL, NULL, r->title);
        labelDesc.style = old;
        y += 13;
    }
    // Long captions take space from the value, while the right edge stays at 123: 68 + 55, 78 +
    // 45, 83 + 40.
    int x = 68, w = 55;
    if (absrow >= ROW_DIM_TIME && absrow <= ROW_PREALERT)
        x = 78, w = 45;
    else if (absrow == ROW_PREALERT_INTVL || absrow == ROW_TIMEUP_INTVL)
        x = 83, w = 40;
    GUI_CreateLabelBox(&gp->label[relrow], 0, y, x - 1, 12, PAGE_CaptionStyle(), NULL, NULL,
                       r->label);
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
    // A request left at 2 would make the next page event start another calibration after
    // calibrate_sticks has reopened the page.
    cp->calibrate_request = 0;
    GUI_CreateScrollable(&gp->scrollable, 0, 13, 128, 51, 13, NUM_ROWS, row_cb, getobj_cb,
                         row_size_cb, NULL);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&gp->scrollable, 0));  // opens at its first row
}

// --- stick calibration ---

static void show_prompt(const char *text)
{
    // The msg label shows cp->tmpstr itself, so new text needs only a copy and a redraw.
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
        // Holds the first unmoved input, numbered from 1, so 0 means that all moved; if inputs 2
        // and 4 stayed still, the message names 2.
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
    // Releases and long-press repeats are swallowed, so one hold of Enter advances a single state
    // and cannot skip the sweep.
    if (!(flags & BUTTON_PRESS) || (flags & BUTTON_LONGPRESS))
        return 1;
    if ((button & CHAN_ButtonMask(BUT_EXIT))) {
        // After a finished sweep Exit keeps the result as Enter does; before that it brings back
        // the old calibration.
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
    // The safety dialog and the protocol stay off for the whole loop and are brought back in
    // reverse order at the end.
    PAGE_DisableSafetyDialog(1);
    PROTOCOL_DeInit();
    PAGE_SetModal(1);
    PAGE_RemoveAllObjects();
    PAGE_SetActionCB(calibrate_action_cb);
    show_prompt("Center all \nsticks and knobs\nthen press ENT");
    GUI_CreateLabelBox(&gp->msg, 1, 10, 127, 54, DEFAULT_STYLE, NULL, NULL, cp->tmpstr);
    // The backup must precede the loop, since calibrate_enter overwrites Transmitter.calibration
    // in place; both Exit and a refused sweep copy it back.
    memcpy(cp->calibration, Transmitter.calibration, sizeof(cp->calibration));
    // The main loop is held up here, so this one serves the watchdog, power switch, buttons and
    // screen itself. The state changes through BUTTON_Handler, by way of calibrate_action_cb.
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
    // CAL_KEEP needs no copy, as the new values are already in place; the protocol restarts only
    // once the calibration is settled.
    if (calibrate_state == CAL_RESTORE)
        memcpy(Transmitter.calibration, cp->calibration, sizeof(cp->calibration));
    PROTOCOL_Init(0);
    PAGE_SetModal(0);
    PAGE_ChangeByID(PAGEID_TXCFG, 0);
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
    // With mem at 0, the next nonzero volume shown is announced.
    mem = 0;
}
