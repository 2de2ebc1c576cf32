// Battery watch.
#include "services/battery.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"
#include "config/model.h"
#include "config/tx.h"
#include "services/dialog_hook.h"
#include "services/music.h"

// Turns each voltage reading into two independent states, warning and critical, kept as bits in
// one shared byte. Each state starts below its threshold and ends only above threshold plus
// hysteresis; in between it holds, so a wavering voltage does not retrigger it. The warning check
// runs first and times the alarm, then the critical check handles saving and the write block.
static u8 warned;                // BATTERY_CRITICAL, BATTERY_WARNING
static u32 next_battery_warning; // ms when the alarm sounds next
static u8 alarm_given;           // the alarm of this warning has sounded (interval 0)

static void check_warning(u16 v, u32 now)
{
    if (v < Transmitter.batt_alarm && !(warned & BATTERY_WARNING)) {
        warned |= BATTERY_WARNING;
        // Makes the alarm due in this same call.
        next_battery_warning = now;
        alarm_given = 0;
    } else if (v > Transmitter.batt_alarm + BATTERY_HYSTERESIS_MV) {
        warned &= ~BATTERY_WARNING;
    }
    // The signed difference keeps the comparison right across a wrap of the millisecond clock.
    if (!(warned & BATTERY_WARNING) || (s32)(now - next_battery_warning) < 0)
        return;
    // An interval of 0 ("Off") means no repeats: the pilot hears the alarm once.
    if (Transmitter.batt_warning_interval == 0 && alarm_given)
        return;
    MUSIC_Play(MUSIC_BATT_ALARM);
    alarm_given = 1;
    next_battery_warning = now + Transmitter.batt_warning_interval * 1000u;
}

static void check_critical(u16 v)
{
    if (v < Transmitter.batt_critical && !(warned & BATTERY_CRITICAL)) {
        // Saving must come before the block, which stops further writes.
        CONFIG_SaveModelIfNeeded();
        CONFIG_SaveTxIfNeeded();
        SPI_FlashBlockWriteEnable(0);
        warned |= BATTERY_CRITICAL;
        SYSDLG_LowBattery();
    } else if (v > Transmitter.batt_critical + BATTERY_HYSTERESIS_MV &&
               (warned & BATTERY_CRITICAL)) {
        warned &= ~BATTERY_CRITICAL;
        SPI_FlashBlockWriteEnable(1);
    }
}

u8 BATTERY_Check(void)
{
    u16 v = PWR_ReadVoltage();
    check_warning(v, CLOCK_getms());
    check_critical(v);
    return warned;
}

void BATTERY_Reset(void)
{
    warned = 0;
    next_battery_warning = 0;
    alarm_given = 0;
}
