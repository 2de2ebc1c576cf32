// main's start-up order and the main loop.
#include "core/startup.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "core/model.h"
#include "pages/pages.h"
#include "gui/gui.h"
#include "config/model.h"
#include "config/tx.h"
#include "config/ini.h"
#include "mixer/mixer.h"
#include "services/buttons.h"
#include "config/display.h"
#include "pages/usb.h"
#include "screen/font.h"
#include "screen/lcd_draw.h"
#include "protocol/protocol.h"
#include "services/autodimmer.h"
#include "services/battery.h"
#include "services/music.h"
#include "services/telemetry.h"
#include "services/timer.h"

void Init(void)
{
    PWR_Init();
    CLOCK_Init();
    UART_Initialize();
    Initialize_ButtonMatrix();
    SPIFlash_Init();
    LCD_Init();
    CHAN_Init();
    SPITouch_Init();
    SOUND_Init();
    BACKLIGHT_Init();
    // A fixed level until FW_Main has loaded Transmitter and can apply the stored brightness.
    BACKLIGHT_Brightness(1);
    AUTODIMMER_Init();
    SPI_FlashBlockWriteEnable(1);
    PPMin_TIM_Init();
}

// Does not return: PWR_Shutdown ends the program.
static void power_off(void)
{
    // With the battery critical, neither the model nor the transmitter settings are saved.
    if (!(BATTERY_Check() & BATTERY_CRITICAL)) {
        CONFIG_SaveModelIfNeeded();
        CONFIG_SaveTxIfNeeded();
    }
    if (Transmitter.music_shutdown) {
        MUSIC_Play(MUSIC_SHUTDOWN);
        u32 started = CLOCK_getms();
        // Leaves the shutdown tune 700 ms. The unsigned difference stays right when the clock
        // wraps: from 0xFFFFFF00 to 0x100 is 512 ms.
        while ((u32)(CLOCK_getms() - started) < 700)
            HOST_Idle();
    }
    PWR_Shutdown();
}

void EventLoop(void)
{
    CLOCK_ResetWatchdog();
    // Cleared before the work, so a 5 ms tick that arrives during this pass sets it again and
    // FW_Main starts another pass.
    priority_ready &= ~PRIORITY_MEDIUM_DONE;
    if (PWR_CheckPowerSwitch())
        power_off();
    BUTTON_Handler();
    TOUCH_Handler();
    MUSIC_PlayQueued();
    // Everything above runs on every pass, everything below once per 100 ms flag.
    if (!(priority_ready & PRIORITY_LOW_DUE))
        return;
    priority_ready &= ~PRIORITY_LOW_DUE;
    PAGE_Event();
    PROTOCOL_CheckDialogs();
    TIMER_Update();
    TELEMETRY_Alarm();
    BATTERY_Check();
    AUTODIMMER_Update();
    GUI_RefreshScreen();
}

// The 5 ms slot runs about 20 times during the wait. The low-priority bit is still set on return,
// so it is left for EventLoop to consume.
void STARTUP_WaitFirstPeriod(void)
{
    priority_ready = 0;
    CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    while (!(priority_ready & PRIORITY_LOW_DUE))
        HOST_Idle();
}

void FW_Main(void)
{
    Init();
    // Nothing has been loaded yet, so this goes straight to shutdown without the saving done in
    // power_off.
    if (PWR_CheckPowerSwitch())
        PWR_Shutdown();
    LCD_Clear(0);
    // With ENTER held, the short circuit skips FS_Mount here; the call after the USB session does
    // the mounting.
    if ((ScanButtons() & CHAN_ButtonMask(BUT_ENTER)) || !FS_Mount()) {
        LCD_DrawUSBLogo(LCD_WIDTH, LCD_HEIGHT);
        USB_Connect();
        LCD_Clear(0);
        FS_Mount();
    }
    // Must come before the lines below that take language, brightness and contrast from
    // Transmitter; likewise CONFIG_ReadDisplay must precede the use of Display.styles.
    CONFIG_LoadTx();
    SPI_ProtoInit();
    CONFIG_ReadDisplay();
    CONFIG_ReadModel(CONFIG_GetCurrentModel());
    CONFIG_ReadLang(Transmitter.language);
    BACKLIGHT_Brightness(Transmitter.brightness);
    LCD_Contrast(Transmitter.contrast);
    LCD_SetFont(Display.styles[STYLE_DEFAULT].font);
    LCD_SetFontColor(Display.styles[STYLE_DEFAULT].font_color);
    MUSIC_Play(MUSIC_STARTUP);
    GUI_HandleButtons(1);
    // Must precede STARTUP_WaitFirstPeriod, which arms the slot that calls MIXER_CalcChannels.
    MIXER_Init();
    PAGE_Init();
    CLOCK_StartWatchdog();
    STARTUP_WaitFirstPeriod();
    PROTOCOL_Init(0);
    GUI_DrawScreen();
    for (;;) {
        if (priority_ready)
            EventLoop();
        HOST_Idle();
    }
}
