// One 5 ms channel pass, on three kinds of model: a worst case built in code (88 mixers
// with smooth 13-point curves, every mux type, 10 trims, a 120 swash on three cyclic
// channels, speed limits everywhere), the limits model of bench/limits_model.ini (read
// as a pilot's model file, trainer override on), and the shipped models.
// Instructions per pass: bench/mixer-instructions (callgrind over 1000 passes).
#include "bench/bench_support.h"
#include "config/model.h"
#include "core/console.h"
#include "emu/emu.h"
#include "mixer/mixer.h"
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
}

// Reads a model file the way the load page does, from a scratch data folder holding only
// that file; the working directory comes back afterwards.
void read_model_file(const char *path)
{
    char old_dir[PATH_MAX];
    char dir[] = "/tmp/kestrix-mixer-bench-XXXXXX";
    if (!getcwd(old_dir, sizeof(old_dir)) || !mkdtemp(dir) || chdir(dir) != 0)
        abort();
    mkdir("models", 0755);
    std::string cmd = std::string("cp -r '" KESTRIX_SOURCE_DIR "/filesystem/devo10/layout' . && cp '") +
                      path + "' models/model1.ini";
    if (system(cmd.c_str()) != 0)
        abort();
    memset(&Transmitter, 0, sizeof(Transmitter));
    // The radio's console lines (no module configured) stay out of the report.
    fflush(stdout);
    int saved = dup(1);
    FILE *sink = fopen("/dev/null", "w");
    dup2(fileno(sink), 1);
    CONFIG_ReadModel(1);
    BENCH_DrainConsole(sink);
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    fclose(sink);
    cmd = std::string("rm -r '") + dir + "'";
    if (chdir(old_dir) != 0 || system(cmd.c_str()) != 0)
        abort();
    MIXER_Init();
}

// The model a benchmark runs on: "worst" (built above), "limits" (bench/limits_model.ini),
// "straight" (the limits model with straight curves) or a shipped model file name.
void load(const char *model)
{
    BENCH_ResetRadio();
    if (!strcmp(model, "worst"))
        worst_case_model();
    else if (!strcmp(model, "limits") || !strcmp(model, "straight"))
        read_model_file(KESTRIX_SOURCE_DIR "/bench/limits_model.ini");
    else
        read_model_file((std::string(KESTRIX_SOURCE_DIR "/filesystem/devo10/models/") + model).c_str());
    if (!strcmp(model, "straight"))  // the same model with straight segments
        for (Mixer &m : Model.mixers)
            m.curve.smooth = 0;
    Transmitter.mode = MODE_2;
    memset(&gui, 0, sizeof(gui));
    for (int i = 0; i < 4; i++)
        gui.axis[i] = 5;
    // A trainer sending frames: only the limits model maps its channels onto inputs.
    ppmSync = 1;
}

// Sticks and trainer channels keep moving so the curves are read in different segments.
void move_sticks(u32 i)
{
    for (int s = 0; s < 4; s++)
        gui.axis[s] = (i * (s + 3) + s) % 11;
    for (int j = 0; j < MAX_PPM_IN_CHANNELS; j++)
        ppmChannels[j] = (s16)((i * 337 * (j + 1) + j * 1111) % 20001 - 10000);
}

// The mixers in use: the limits model must keep all 88 through the loader's checks.
int used_mixers(void)
{
    int n = 0;
    while (n < NUM_MIXERS && SRC_NUM(Model.mixers[n].src))
        n++;
    return n;
}

void BM_MixerPass(benchmark::State &state, const char *model)
{
    load(model);
    if (!strcmp(model, "limits") && used_mixers() != NUM_MIXERS)
        state.SkipWithError("the limits model lost mixers");
    u32 i = 0;
    for (auto _ : state) {
        move_sticks(i++);
        MIXER_CalcChannels();
        benchmark::DoNotOptimize(Channels);
    }
    ppmSync = 0;
}
BENCHMARK_CAPTURE(BM_MixerPass, worst, "worst");
BENCHMARK_CAPTURE(BM_MixerPass, limits, "limits");

// A fixed count of passes, for instruction counts under callgrind (see the header).
void BM_MixerPasses1000(benchmark::State &state, const char *model)
{
    load(model);
    state.counters["mixers"] = used_mixers();
    for (auto _ : state)
        for (u32 i = 0; i < 1000; i++) {
            move_sticks(i);
            MIXER_CalcChannels();
        }
    ppmSync = 0;
}
BENCHMARK_CAPTURE(BM_MixerPasses1000, worst, "worst")->Iterations(1);
BENCHMARK_CAPTURE(BM_MixerPasses1000, limits, "limits")->Iterations(1);
BENCHMARK_CAPTURE(BM_MixerPasses1000, straight, "straight")->Iterations(1);
BENCHMARK_CAPTURE(BM_MixerPasses1000, model1, "model1.ini")->Iterations(1);
BENCHMARK_CAPTURE(BM_MixerPasses1000, model2, "model2.ini")->Iterations(1);
BENCHMARK_CAPTURE(BM_MixerPasses1000, model3, "model3.ini")->Iterations(1);
BENCHMARK_CAPTURE(BM_MixerPasses1000, default, "default.ini")->Iterations(1);
}  // namespace
