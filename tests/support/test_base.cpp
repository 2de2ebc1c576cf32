#include "tests/support/test_base.h"
#include "config/display.h"
#include "config/tx.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"
#include "pages/dialogs.h"
#include "pages/pages.h"
#include "core/util.h"
#include "emu/devices.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "emu/joystick.h"
#include "emu/settings.h"
#include "host/log_columns.h"
#include "host/log_writer.h"
#include "host/replay.h"
#include "emu/sound.h"
#include "emu/usb_joystick.h"
#include "gui/gui.h"
#include "mixer/mixer.h"
#include "mixer/trims.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "screen/font.h"
#include "services/autodimmer.h"
#include "services/battery.h"
#include "services/buttons.h"
#include "services/telemetry.h"
#include "services/timer.h"
#include <stdio.h>
#include <string.h>

namespace {
void reset_hardware(void)
{
    host = &HOST_Headless;
    host_tick = ALARMhandler;  // as the program connects it
    host_tick_flags = &priority_ready;
    EMU_StickOfFunction = MIXER_MapChannel;
    HEADLESS_SetDriver(NULL);
    HEADLESS_SetClock(1000000000u);
    CLOCK_Reset();
    RADIO_SetWriteHook(NULL);
    memset(&gui, 0, sizeof(gui));
    EMU_SetBatteryVoltage(5100);
    CYRF_ResetEmulation();
    A7105_ResetEmulation();
    CC2500_ResetEmulation();
    NRF24L01_ResetEmulation();
    usb_xfer_complete = 1;
    PWM_Stop();
    USB_Disable();
    SOUND_Stop();
    SOUND_Init();
    static RecordedNote notes[SOUND_MAX_RECORDED];
    while (SOUND_TakeRecorded(notes, SOUND_MAX_RECORDED) > 0) {
    }
}

void reset_records(void)
{
    CONFIG_SetTxDefaults();
    clear_model(1);
    memset(raw, 0, sizeof(raw));
    memset(Channels, 0, sizeof(Channels));
    memset(&Telemetry, 0, sizeof(Telemetry));
    memset(ppmChannels, 0, sizeof(ppmChannels));
    ppmSync = 0;
    rand32_seed(0);
    memset(&Display, 0, sizeof(Display));
    LCD_SetFont(0);
    LCD_SetFontColor(0);
    memset(FontNames, 0, sizeof(FontNames));
    set_stick_positions();
}

void reset_services(void)
{
    // First: the object and handler lists may still point into a finished test's records.
    BUTTON_Reset();
    GUI_Reset();
    for (int p = 0; p < PROTOCOL_COUNT; p++)
        PROTOCOL_SetTestEntry(p, NULL);
    PROTOCOL_DeInit();
    PROTOCOL_Load();  // "None": no entry loaded, as at power-on
    PAGE_CloseBindingDialog();
    PAGE_DisableSafetyDialog(0);
    BUTTON_Reset();
    MIXER_ResetTrimBeep();
    MIXER_Init();
    TELEMETRY_ResetAlarms();
    TIMER_Init();
    BATTERY_Reset();
    AUTODIMMER_Init();
}

// Modules added later put the reset of their global records here, one line each
// (the GUI pool gui_objs, page memory pagemem, a protocol's state).
void reset_later_modules(void)
{
    GUI_Reset();
    PAGE_Reset();  // page manager, gui_objs and pagemem
    SETTINGS_UseFile("");  // the data folder's emulator.ini, read again on next use
    JOY_Reset();
    USBJOY_Reset();  // the console form again
    REPLAY_Reset();
    LOGWRITE_Reset();
    logcol_extra.clear();  // the pilot's column names
    FS_ForgetUnreadable();
}
}  // namespace

void TEST_ResetGlobals(void)
{
    CONSOLE_Drain();
    reset_hardware();
    reset_records();
    // The button handlers, the screen list and the dialog slot may still point into
    // records of the test before: forget them first, so nothing below walks freed storage.
    BUTTON_Reset();
    GUI_Reset();
    DIALOG_Reset();
    reset_services();
    reset_later_modules();
    CONSOLE_Drain();
}

void TestBase::SetUp()
{
    if (!set_up) {  // a test may set up again between its cases
        saved_host = host;
        set_up = true;
    }
    TEST_ResetGlobals();
}

void TestBase::TearDown()
{
    if (capturing)
        Output();
    // Widget records and their registrations may live in the fixture: no list keeps
    // pointing at them once it is gone.
    BUTTON_Reset();
    GUI_Reset();
    RADIO_SetWriteHook(NULL);
    CLOCK_Reset();
    PROTOCOL_DeInit();
    for (int p = 0; p < PROTOCOL_COUNT; p++)
        PROTOCOL_SetTestEntry(p, NULL);
    host = saved_host;
    set_up = false;
}

void TestBase::Capture()
{
    CONSOLE_Drain();
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    capturing = true;
}

std::string TestBase::Output()
{
    CONSOLE_Drain();
    fflush(stdout);
    capturing = false;
    return ::testing::internal::GetCapturedStdout();
}
