// The model's four timers and the inactivity alarm.
#include "services/timer.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "core/model.h"
#include "mixer/mixer.h"
#include "protocol/protocol.h"
#include "services/music.h"
#include <stdio.h>

#define IDLE_STICK_BAND 999        // a stick within this of its rest counts as untouched
#define POWER_ALARM_REPEAT_MS 2000 // the inactivity alarm repeats this often

static u8 timer_state[NUM_TIMERS];  // 1 while timer i runs
static s32 timer_val[NUM_TIMERS];   // ms; a countdown goes below 0 after time-up
static u32 last_time[NUM_TIMERS];   // CLOCK_getms of the last update of a running timer

static u32 power_timer;     // ms when the inactivity alarm is due; 0 before the first check
static u16 power_throttle;  // 0..10000, throttle stick magnitude at the previous check

static int is_proportional(u8 i)
{
    return Model.timer[i].type == TIMER_STOPWATCH_PROP || Model.timer[i].type == TIMER_COUNTDOWN_PROP;
}

static int is_countdown(u8 i)
{
    return Model.timer[i].type == TIMER_COUNTDOWN || Model.timer[i].type == TIMER_COUNTDOWN_PROP;
}

// Inputs straight from raw, channels through the safety override only; bit 7 negates.
static s32 source_value(u8 src)
{
    u8 n = SRC_NUM(src);
    s32 v = n < SRC_CH1 ? raw[n] : MIXER_GetChannel(n - SRC_CH1, APPLY_SAFETY);
    return SRC_IS_INV(src) ? -v : v;
}

static int source_on(u8 src) { return source_value(src) > TIMER_ON_THRESHOLD; }

void TIMER_Reset(u8 i)
{
    if (i >= NUM_TIMERS)
        return;
    timer_state[i] = is_proportional(i) ? 1 : 0;
    if (timer_state[i])
        last_time[i] = CLOCK_getms();
    switch (Model.timer[i].type) {
    case TIMER_COUNTDOWN:
    case TIMER_COUNTDOWN_PROP: timer_val[i] = Model.timer[i].timer * 1000; break;
    case TIMER_PERMANENT: timer_val[i] = (s32)Model.timer[i].val; break;
    default: timer_val[i] = 0; break;
    }
}

void TIMER_Init(void)
{
    for (u8 i = 0; i < NUM_TIMERS; i++)
        TIMER_Reset(i);
}

void TIMER_StartStop(u8 i)
{
    if (i >= NUM_TIMERS || is_proportional(i))
        return;
    timer_state[i] = !timer_state[i];
    if (timer_state[i])
        last_time[i] = CLOCK_getms();
}

s32 TIMER_GetValue(u8 i) { return i < NUM_TIMERS ? timer_val[i] : 0; }

// Whether the step from t down to t - delta reaches or passes a multiple m of interval
// (m computed by the caller, rounded toward zero).
static int step_reaches(s32 t, s32 delta, s32 m) { return t > m && m >= t - delta; }

static void countdown_step(u8 i, s32 delta)
{
    const struct CountDownTimerSettings *cs = &Transmitter.countdown_timer_settings;
    s32 t = timer_val[i];
    s32 pre = cs->prealert_interval, up = cs->timeup_interval;
    if (cs->prealert_time && pre && t > pre && (s64)t < (s64)cs->prealert_time + 1000 &&
        step_reaches(t, delta, t / pre * pre))
        MUSIC_Play(MUSIC_TIMER_WARNING);
    if (t < 0 && up && step_reaches(t, delta, (t - up) / up * up))
        MUSIC_Play(MUSIC_ALARM1 + i);
    if (t >= 0 && t < delta)
        MUSIC_Play(MUSIC_ALARM1 + i);
    timer_val[i] = t - delta;
}

static void run_step(u8 i, u32 now, s32 rate)
{
    u32 elapsed = now - last_time[i];
    s32 delta = (s32)(is_proportional(i) ? (u64)elapsed * (u32)rate / 100 : elapsed);
    struct Timer *t = &Model.timer[i];
    if (t->type == TIMER_PERMANENT) {
        timer_val[i] += delta;
        if ((u32)timer_val[i] > TIMER_PERMANENT_MAX)
            timer_val[i] = 0;
        t->val = (u32)timer_val[i];
    } else if (is_countdown(i)) {
        countdown_step(i, delta);
    } else {
        timer_val[i] += delta;
    }
    last_time[i] = now;
}

static void update_timer(u8 i, u32 now)
{
    const struct Timer *t = &Model.timer[i];
    s32 rate = 100;  // a proportional timer without a source runs at full speed
    if (t->src) {
        s32 v = source_value(t->src);
        if (is_proportional(i)) {
            rate = (v < 0 ? -v : v) / 100;
            if (rate > 100)
                rate = 100;
        } else {
            u8 on = v > TIMER_ON_THRESHOLD;
            if (on != timer_state[i]) {
                timer_state[i] = on;
                if (on)
                    last_time[i] = now;  // time spent off never counts
            }
        }
    }
    if (timer_state[i])
        run_step(i, now, rate);
    if (t->resetsrc && source_on(t->resetsrc))
        TIMER_Reset(i);
}

void TIMER_Update(void)
{
    u32 now = CLOCK_getms();
    if (PROTOCOL_WaitingForSafe()) {
        // While the safety check holds the start nothing counts, also not afterwards.
        for (u8 i = 0; i < NUM_TIMERS; i++)
            last_time[i] = now;
        power_timer = 0;
        return;
    }
    if (Transmitter.power_alarm)
        TIMER_Power();
    for (u8 i = 0; i < NUM_TIMERS; i++)
        update_timer(i, now);
}

static u16 magnitude(s16 v) { return (u16)(v < 0 ? -v : v); }

void TIMER_Power(void)
{
    u32 now = CLOCK_getms();
    u32 alarm = Transmitter.power_alarm * 60000u;
    int left_throttle = Transmitter.mode == MODE_2 || Transmitter.mode == MODE_4;
    int throttle_stick = left_throttle ? 2 : 3;
    int elevator_stick = left_throttle ? 3 : 2;
    if (power_timer == 0)
        power_timer = now + alarm;
    u16 throttle = magnitude(CHAN_ReadInput(throttle_stick));
    int moved = throttle > power_throttle ? throttle - power_throttle : power_throttle - throttle;
    int idle = magnitude(CHAN_ReadInput(elevator_stick)) <= IDLE_STICK_BAND &&
               magnitude(CHAN_ReadInput(1)) <= IDLE_STICK_BAND &&
               magnitude(CHAN_ReadInput(4)) <= IDLE_STICK_BAND && moved <= IDLE_STICK_BAND &&
               ScanButtons() == 0;
    if (!idle) {
        power_timer = now + alarm;
    } else if ((s32)(now - power_timer) > 0) {
        power_timer = now + POWER_ALARM_REPEAT_MS;
        MUSIC_Play(MUSIC_SHUTDOWN);
    }
    power_throttle = throttle;
}

void TIMER_ResetPower(void)
{
    power_timer = 0;
    power_throttle = 0;
}

const char *TIMER_SetString(char *buf, s32 ms)
{
    s64 s = (ms < 0 ? -(s64)ms : ms) / 1000;
    int h = (int)(s / 3600), m = (int)((s - (s64)h * 3600) / 60), sec = (int)(s % 60);
    const char *sign = ms < 0 ? "-" : "";
    if (h)
        snprintf(buf, TIMER_STRING_SIZE, "%s%02d:%02d:%02d", sign, h, m, sec);
    else
        snprintf(buf, TIMER_STRING_SIZE, "%s%02d:%02d", sign, m, sec);
    return buf;
}

const char *TIMER_Name(char *buf, u8 i)
{
    snprintf(buf, TIMER_STRING_SIZE, "%s%d", "Timer", i + 1);
    return buf;
}
