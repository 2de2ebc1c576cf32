#include "protocol/a7105_setup.h"
#include "core/hardware.h"
#include "protocol/interface.h"

u8 A7105_AwaitCalibration(void)
{
    A7105_ReadReg(A7105_CALIBRATION_REG);
    CLOCK_ResetWatchdog();
    u32 start = CLOCK_getms();
    while (A7105_ReadReg(A7105_CALIBRATION_REG)) {
        if (CLOCK_getms() - start >= A7105_CALIBRATION_TIMEOUT_MS)
            return 0;
        HOST_Idle();
    }
    return 1;
}

u8 A7105_SetUpWithRetries(u8 (*set_up)(void))
{
    // A chip that never calibrates would otherwise keep the main loop here for good.
    for (int i = 0; i < A7105_SETUP_ATTEMPTS; i++) {
        A7105_Reset();
        CLOCK_ResetWatchdog();
        if (set_up())
            return 1;
    }
    CONSOLE_Printf("A7105 set-up failed\n");
    return 0;
}
