// The trainer-port pulse output: the emulator prints each PPM frame.
#include "protocol/interface.h"
#include <stdio.h>

static u8 pwm_on;  // trainer port switched to pulse output

void PWM_Initialize(void) { pwm_on = 1; }
void PWM_Stop(void) { pwm_on = 0; }
u8 PWM_OutputOn(void) { return pwm_on; }

void PPM_Enable(u16 low_time, const u16 *pulses)
{
    char line[16 + PPM_MAX_PULSES * 8];
    int len = snprintf(line, sizeof(line), "PPM: low=%d ", low_time);
    for (int i = 0; i < PPM_MAX_PULSES && pulses[i]; i++)
        len += snprintf(line + len, sizeof(line) - len, "%04d ", pulses[i]);
    CONSOLE_RadioPrintf("%s\n", line);
}
