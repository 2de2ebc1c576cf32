// One 5 ms channel pass on a worst-case model: 88 mixers with smooth 13-point curves,
// every mux type, 10 trims, a 120 swash on three cyclic channels, speed limits everywhere.
#include "emu/emu.h"
#include "mixer/mixer.h"
#include <benchmark/benchmark.h>
#include <string.h>

namespace {
void worst_case_model(void)
{
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    Transmitter.mode = MODE_2;
    Model.swash_type = SWASH_TYPE_120;
    for (int d = 0; d < NUM_CHANNELS; d++)
        Model.templates[d] = d < 3 ? MIXERTEMPLATE_CYC1 + d : MIXERTEMPLATE_COMPLEX;
    // Groups of 4 or 5 mixers for destinations 3..21 (Virt1..Virt3 feed the swash),
    // each group: replace, then multiply, add, max, min, delay in turn.
    static const u8 mux_after_first[] = {MUX_MULTIPLY, MUX_ADD, MUX_MAX, MUX_MIN, MUX_DELAY};
    int slot = 0;
    for (int d = 3; d < NUM_CHANNELS; d++) {
        int count = d < 3 + NUM_MIXERS % 19 ? 5 : 4;  // 88 in all
        for (int k = 0; k < count; k++, slot++) {
            Mixer &m = Model.mixers[slot];
            m.dest = d;
            // Sticks, switches, and channels computed earlier in the list.
            m.src = k == 0 ? 1 + d % 4 : k == 1 ? 5 + d % 8 : 13 + (d + k) % (d > 3 ? d - 3 : 1);
            if (k == 2)
                m.src |= SRC_INVERT;
            m.sw = k == 3 ? 11 : 0;  // FMODE0: on
            m.scalar = 90 - k * 7;
            m.offset = k - 2;
            m.muxtype = k == 0 ? (u8)MUX_REPLACE : mux_after_first[(d + k) % 5];
            m.usetrim = 1;
            m.curve.type = CURVE_13POINT;
            m.curve.smooth = 1;
            for (int p = 0; p < MAX_POINTS; p++)
                m.curve.points[p] = (s8)(((p * 17 + d * 5 + k * 11) % 41) * 5 - 100);
        }
    }
    for (int t = 0; t < NUM_TRIMS; t++) {
        Trim &tr = Model.trims[t];
        tr.src = t < 4 ? t + 1 : 13 + 2 * t;  // sticks, then channels
        tr.neg = 1 + 2 * (t % 4);
        tr.pos = 2 + 2 * (t % 4);
        tr.step = t < 5 ? 1 + t : 10 * t;
        tr.sw = t % 2 ? 11 : 0;
        tr.value[0] = tr.value[1] = (s8)(t * 7 - 30);
    }
    for (int c = 0; c < NUM_OUT_CHANNELS; c++) {
        Limit &l = Model.limits[c];
        l.speed = 20 + c;
        l.safetysw = 6;  // HOLD1: off, so the speed limit runs
        l.safetyval = -100;
        l.servoscale_neg = 90;
        l.subtrim = c * 3 - 10;
        l.flags = c % 2 ? CH_REVERSE : 0;
        l.max = 120;
        l.min = 120;
    }
    MIXER_Init();
    memset(&gui, 0, sizeof(gui));
    for (int i = 0; i < 4; i++)
        gui.axis[i] = 5;
}

// Sticks keep moving so the curves are read in different segments.
void move_sticks(u32 i)
{
    for (int s = 0; s < 4; s++)
        gui.axis[s] = (i * (s + 3) + s) % 11;
}

void BM_MixerCalcChannels(benchmark::State &state)
{
    worst_case_model();
    u32 i = 0;
    for (auto _ : state) {
        move_sticks(i++);
        MIXER_CalcChannels();
        benchmark::DoNotOptimize(Channels);
    }
}
BENCHMARK(BM_MixerCalcChannels);

// A fixed count of passes, for instruction counts under callgrind:
//   valgrind --tool=callgrind --toggle-collect=MIXER_CalcChannels
//     build/kestrix_bench --benchmark_filter=MixerCalcChannels1000
void BM_MixerCalcChannels1000(benchmark::State &state)
{
    worst_case_model();
    for (auto _ : state)
        for (u32 i = 0; i < 1000; i++) {
            move_sticks(i);
            MIXER_CalcChannels();
        }
}
BENCHMARK(BM_MixerCalcChannels1000)->Iterations(1);
}  // namespace
