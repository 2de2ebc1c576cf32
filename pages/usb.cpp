#include "pages/usb.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"

#define ENTER_BUTTON_MASK 0x1000

static void wait_enter(int pressed)
{
    CONSOLE_Printf(pressed ? "Wait Press\n" : "Wait Release\n");
    for (;;) {
        CLOCK_ResetWatchdog();
        int held = (ScanButtons() & ENTER_BUTTON_MASK) != 0;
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
