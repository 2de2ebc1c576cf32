// Random button sequences over the whole firmware: from start-up through the menus, every
// page, the dialogs and editors. Each input byte is one press: the low nibble picks the
// button (0 = none), the high nibble how long it is held and how long the pause after it
// is. Low nibble 15 opens a dialog instead, from outside the pages as the firmware does:
// a bind (bit 5 clear) or the low-battery warning (set); with bit 4 Enter is held from
// that moment on, as when a pilot's press meets a dialog that opens. The firmware runs as in the program, on virtual time, from a
// private copy of the shipped data folder; a sequence that keeps it from coming back to
// the main loop within a few seconds after its last press counts as a hang.
#include "config/display.h"
#include "config/model.h"
#include "config/tx.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "core/model.h"
#include "core/startup.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "gui/gui.h"
#include "mixer/mixer.h"
#include "pages/pages.h"
#include "protocol/protocol.h"
#include "screen/font.h"
#include "services/battery.h"
#include "services/buttons.h"
#include "services/telemetry.h"
#include "services/timer.h"
#include <filesystem>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

// 0: the model tx.ini names; a variant target sets another (see pages_std_buttons_fuzz.cpp).
#ifndef FUZZ_MODEL
#define FUZZ_MODEL 0
#endif

namespace {
const size_t max_presses = 256;
const u32 settle_ms = 5000;  // after the last press: time to return to the main loop

enum Event { NO_EVENT, BIND, WARNING };

struct Press {
    u32 start, end;  // ms of the virtual clock
    u32 mask;        // buttons held
    u8 event;        // at start
    bool fired;
};
Press schedule[max_presses];
size_t presses;
u32 finished;  // ms after the last press
fs::path data;

// The selection must be an object of the screen: one kept from a page that is gone points
// into records another page uses now.
bool on_screen(const struct GuiObject *obj)
{
    for (const struct GuiObject *o = objHEAD; o; o = o->next) {
        if (o == obj)
            return true;
        if (o->type == TYPE_SCROLLABLE)
            for (const struct GuiObject *r = ((const guiScrollable *)o)->head; r; r = r->next)
                if (r == obj)
                    return true;
    }
    return false;
}

void drive(void)
{
    if (objSELECTED && !on_screen(objSELECTED)) {
        fprintf(stderr, "the selection is not an object of the screen\n");
        abort();
    }
    u32 now = CLOCK_getms();
    u32 held = 0;
    for (size_t i = 0; i < presses; i++) {
        Press *p = &schedule[i];
        if ((s32)(now - p->start) >= 0 && (s32)(now - p->end) < 0)
            held = p->mask;
        if ((s32)(now - p->start) >= 0 && !p->fired) {
            p->fired = true;
            if (p->event == BIND)
                PROTOCOL_BindPressed();
            else if (p->event == WARNING)
                PAGE_ShowLowBattDialog();
        }
    }
    // After the sequence, Enter and Exit in turn end whatever waits for them.
    if ((s32)(now - finished) >= 0) {
        u32 phase = (now - finished) / 100;
        held = phase % 4 == 1 ? CHAN_ButtonMask(BUT_ENTER)
               : phase % 4 == 3 ? CHAN_ButtonMask(BUT_EXIT) : 0;
        if ((s32)(now - finished) > (s32)settle_ms) {
            fprintf(stderr, "hang: the firmware did not return to its main loop\n");
            abort();
        }
    }
    gui.buttons = held;
}
const HeadlessDriver driver = {drive, NULL, NULL};

void copy_data(void)
{
    fs::path shipped = fs::path(KESTRIX_SOURCE_DIR) / "filesystem" / "devo10";
    fs::path dest = data / "filesystem" / "devo10";
    fs::remove_all(dest);
    fs::create_directories(dest);
    fs::copy(shipped, dest, fs::copy_options::recursive);
}

void start_once(void)
{
    static bool started;
    if (started)
        return;
    started = true;
    if (!freopen("/dev/null", "w", stdout))
        abort();
    data = fs::temp_directory_path() / ("kestrix_pages_fuzz_" + std::to_string(getpid()));
    copy_data();
    atexit([] { std::error_code ec; fs::remove_all(data, ec); });
    if (chdir(data.c_str()) != 0 || !FS_Mount())
        abort();
    host = &HOST_Headless;
    host_tick = ALARMhandler;
    HEADLESS_SetDriver(&driver);
    Init();
    CONFIG_ReadDisplay();
    LCD_SetFont(Display.styles[STYLE_DEFAULT].font);
    LCD_SetFontColor(Display.styles[STYLE_DEFAULT].font_color);
}

// Start-up from the transmitter file on, as the program does it.
void power_on(void)
{
    PROTOCOL_DeInit();
    BUTTON_Reset();
    GUI_Reset();
    PAGE_Reset();
    BATTERY_Reset();
    TELEMETRY_ResetAlarms();
    fs::path models = data / "filesystem" / "devo10" / "models";
    fs::copy(fs::path(KESTRIX_SOURCE_DIR) / "filesystem" / "devo10" / "models", models,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(KESTRIX_SOURCE_DIR) / "filesystem" / "devo10" / "tx.ini",
                  data / "filesystem" / "devo10" / "tx.ini",
                  fs::copy_options::overwrite_existing);
    CONFIG_LoadTx();
    if (FUZZ_MODEL)
        Transmitter.current_model = FUZZ_MODEL;
    CONFIG_ReadModel(CONFIG_GetCurrentModel());
    GUI_HandleButtons(1);
    MIXER_Init();
    PAGE_Init();
    STARTUP_WaitFirstPeriod();
    PROTOCOL_Init(0);
    GUI_DrawScreen();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    start_once();
    static const u16 hold_ms[4] = {30, 80, 200, 650};  // 650: long presses
    static const u16 gap_ms[4] = {20, 60, 150, 400};
    presses = 0;
    u32 t = CLOCK_getms() + 200;  // after the first 100 ms period of start-up
    for (size_t i = 0; i < size && presses < max_presses; i++) {
        unsigned button = bytes[i] & 0x0F;
        u32 hold = hold_ms[(bytes[i] >> 4) & 3], gap = gap_ms[bytes[i] >> 6];
        Press p = {t, t + hold, button >= 1 && button <= 14 ? CHAN_ButtonMask(button) : 0,
                   NO_EVENT, false};
        if (button == 15) {
            p.event = (bytes[i] & 0x20) ? WARNING : BIND;
            p.mask = (bytes[i] & 0x10) ? CHAN_ButtonMask(BUT_ENTER) : 0;
            p.end = t + 50;
            hold = 50;
        }
        schedule[presses++] = p;
        t += hold + gap;
    }
    finished = t;
    power_on();
    // The main loop until the sequence is done and the firmware is back on it.
    while ((s32)(CLOCK_getms() - finished) < 0 || gui.buttons) {
        if (priority_ready)
            EventLoop();
        HOST_Idle();
    }
    return 0;
}
