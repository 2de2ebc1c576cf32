// The services' slow-pass work: one TIMER_Update with all four timers running and the
// inactivity alarm on, one TELEMETRY_Alarm with six alarms watching fresh values, and
// MUSIC_Play reading the shipped sound.ini (the main loop waits for it).
#include "emu/host.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/sound.h"
#include "core/hardware.h"
#include "services/music.h"
#include "services/telemetry.h"
#include "services/timer.h"
#include <benchmark/benchmark.h>
#include <string.h>
#include <time.h>
#include <unistd.h>


namespace {
u32 clock_ms = 1000000000u;

void fresh_records(void)
{
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    Transmitter.mode = MODE_2;
    Transmitter.volume = 10;
    Transmitter.countdown_timer_settings = {30000, 10000, 10000};
    memset(raw, 0, sizeof(raw));
    memset(&gui, 0, sizeof(gui));
    set_stick_positions();
}

// Every kind of timer on a source, long enough never to reach an alert while measured.
void BM_TimerUpdate(benchmark::State &state)
{
    fresh_records();
    Transmitter.power_alarm = 10;
    const struct { TimerType type; u8 src; u16 seconds; } timers[NUM_TIMERS] = {
        {TIMER_COUNTDOWN, SRC_CH1 + 2, 5940}, {TIMER_STOPWATCH_PROP, 3, 0},
        {TIMER_COUNTDOWN_PROP, SRC_VIRT1, 5940}, {TIMER_PERMANENT, SRC_SWITCH1, 0}};
    for (int i = 0; i < NUM_TIMERS; i++) {
        Model.timer[i].type = timers[i].type;
        Model.timer[i].src = timers[i].src;
        Model.timer[i].resetsrc = SRC_SWITCH1 + 1;
        Model.timer[i].timer = timers[i].seconds;
    }
    raw[SRC_CH1 + 2] = 5000;
    raw[SRC_SWITCH1] = 10000;
    raw[SRC_SWITCH1 + 1] = -10000;
    TIMER_Init();
    TIMER_ResetPower();
    int n = 0;
    for (auto _ : state) {
        clock_ms += 100;
        HEADLESS_SetClock(clock_ms);
        TIMER_Update();
        if (++n == 1000) {  // start again before any alert or the inactivity alarm is due
            n = 0;
            TIMER_Init();
            TIMER_ResetPower();
        }
    }
    benchmark::DoNotOptimize(TIMER_GetValue(0));
}
BENCHMARK(BM_TimerUpdate);

void BM_TelemetryAlarm(benchmark::State &state)
{
    fresh_records();
    memset(&Telemetry, 0, sizeof(Telemetry));
    TELEMETRY_SetType(TELEM_DEVO);
    for (int i = 0; i < NUM_TELEM_ALARMS; i++) {
        Model.telem_alarm[i] = (u8)(TELEM_DEVO_VOLT1 + i);
        Model.telem_alarm_val[i] = 10;  // never reached: no tune while measured
        Model.telem_flags |= 1 << i;
        TELEMETRY_SetValue(TELEM_DEVO_VOLT1 + i, 100);
    }
    for (auto _ : state) {
        clock_ms += 100;
        HEADLESS_SetClock(clock_ms);
        memset(Telemetry.updated, 0xFF, sizeof(Telemetry.updated));
        TELEMETRY_Alarm();
    }
}
BENCHMARK(BM_TelemetryAlarm);

// Wall time of one MUSIC_Play of the longest shipped tune; max_us is the worst call seen.
void BM_MusicPlay(benchmark::State &state)
{
    fresh_records();
    if (chdir(KESTRIX_SOURCE_DIR "/filesystem/devo10") != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    SOUND_Init();
    double worst = 0;
    for (auto _ : state) {
        struct timespec a, b;
        clock_gettime(CLOCK_MONOTONIC, &a);
        MUSIC_Play(MUSIC_TELEMALARM1 + 5);
        clock_gettime(CLOCK_MONOTONIC, &b);
        double us = (b.tv_sec - a.tv_sec) * 1e6 + (b.tv_nsec - a.tv_nsec) / 1e3;
        if (us > worst)
            worst = us;
    }
    SOUND_Stop();
    state.counters["max_us"] = worst;
}
BENCHMARK(BM_MusicPlay);
}  // namespace
