/*
 * Polls Enter level by level, blocking the caller; the start-up path keeps USB enabled around that
 * wait.
 */
#include "pages/usb.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"

static void wait_enter(int pressed)
{
    CONSOLE_Printf(pressed ? "Wait Press\n" : "Wait Release\n");
    for (;;) {
        CLOCK_ResetWatchdog();
        // Reduced to 0 or 1 so it compares equal to pressed whatever the mask bit.
        int held = (ScanButtons() & CHAN_ButtonMask(BUT_ENTER)) != 0;
        if (held == pressed) {
            CONSOLE_Printf(pressed ? "Pressed\n" : "Released\n");
            return;
        }
        if (PWR_CheckPowerSwitch())
            PWR_Shutdown();
        HOST_Idle();
    }
}

void USB_WaitEnterCycle(void)
{
    // An Enter still held on entry must not count as the press.
    wait_enter(0);
    wait_enter(1);
    wait_enter(0);
}

void USB_Connect(void)
{
    USB_Enable(0, 1);
    USB_WaitEnterCycle();
    USB_Disable();
}
