// Backlight dimmer.
#include "services/autodimmer.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "core/model.h"

// Two paths share one idle clock and one dimmed flag: a button press rewinds the clock and undoes
// dimming, the slow pass sets the flag, so the backlight is written only when the level changes.
static u32 last_time;          // ms of the last button press (or start-up)
static u8 auto_dimmer_state;   // 0 normal brightness, 1 dimmed

static int dimmer_on(void)
{
    return Transmitter.auto_dimmer.timer != 0 &&
           Transmitter.brightness > Transmitter.auto_dimmer.backlight_dim_value;
}

void AUTODIMMER_Init(void)
{
    last_time = CLOCK_getms();
    auto_dimmer_state = 0;
}

void AUTODIMMER_Check(void)
{
    last_time = CLOCK_getms();
    if (dimmer_on() && auto_dimmer_state) {
        BACKLIGHT_Brightness(Transmitter.brightness);
        auto_dimmer_state = 0;
    }
}

void AUTODIMMER_Update(void)
{
    u32 now = CLOCK_getms();
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 counts as 32 ms.
    if (!dimmer_on() || auto_dimmer_state || now - last_time < Transmitter.auto_dimmer.timer)
        return;
    last_time = now;
    BACKLIGHT_Brightness(Transmitter.auto_dimmer.backlight_dim_value);
    auto_dimmer_state = 1;
}

u8 AUTODIMMER_IsDimmed(void) { return auto_dimmer_state; }
