// Reading and writing a full model: 88 mixers and every section of the file.
#include "config/model.h"
#include "config/tx.h"
#include "core/model.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the model file as text, section by section. The 22 channels with four mixers each give
// the 88 mixers that BM_ReadFullModel checks for, so a change to either loop must keep that
// product.
std::string full_model()
{
    std::string t = "name=Full model\npermanent_timer=1000\nmixermode=Advanced\nicon=heli.bmp\n"
                    "[radio]\nprotocol=DEVO\nnum_channels=12\nfixed_id=12345\ntx_power=10mW\n\n"
                    "[protocol_opts]\nTelemetry=On\n\n";
    const char *sources[] = {"AIL", "ELE", "THR", "RUD", "HOLD1", "FMODE1", "Virt1", "PPM2"};
    int mixer = 0;
    for (int ch = 1; ch <= 22; ch++) {
        // Channels 1 to 12 are outputs and 13 to 22 become virtual channels 1 to 10: ch 15 writes
        // section virtchan3, and its mixers have the destination Virt3.
        bool virt = ch > 12;
        int n = virt ? ch - 12 : ch;
        t += virt ? "[virtchan" + std::to_string(n) + "]\nname=V" + std::to_string(n) + "\n"
                  : "[channel" + std::to_string(n) + "]\nreverse=1\nsafetysw=HOLD1\nfailsafe=-20\n"
                    "safetyval=-100\nmax=120\nmin=-120\nspeed=10\nsubtrim=5\nscalar=90\nscalar-=80\n";
        t += "template=complex\n";
        // mixer runs on across channels while i restarts, so the sources rotate through all eight
        // names: channel 1 takes AIL to RUD, channel 2 HOLD1 to PPM2, and channel 3 starts at AIL
        // again.
        for (int i = 0; i < 4; i++, mixer++) {
            std::string dest = virt ? "Virt" + std::to_string(n) : "Ch" + std::to_string(n);
            t += "[mixer]\nsrc=" + std::string(sources[mixer % 8]) + "\ndest=" + dest +
                 "\nswitch=AIL DR1\nscalar=80\noffset=5\nusetrim=0\nmuxtype=add\ncurvetype=13point\n"
                 "points=-100,-80,-60,-40,-20,-10,0,10,20,40,60,80,100\nsmooth=1\n";
        }
        t += "\n";
    }
    t += "[ppm-in]\nmode=channel\nnum_channels=8\nswitch=HOLD1\ncenterpw=1500\ndeltapw=400\n";
    for (int i = 1; i <= 8; i++)
        t += "map" + std::to_string(i) + "=Ch" + std::to_string(i) + "\n";
    for (int i = 1; i <= 10; i++)
        t += "[trim" + std::to_string(i) + "]\nsrc=LEFT_V\npos=TRIMLV+\nneg=TRIMLV-\nswitch=FMODE\nstep=5\n"
             "value=1,2,3\n";
    t += "[swash]\ntype=120\nele_inv=1\nail_mix=50\n";
    for (int i = 1; i <= 4; i++)
        t += "[timer" + std::to_string(i) + "]\ntype=countdown\nsrc=THR\nresetsrc=HOLD1\ntime=300\n";
    for (int i = 1; i <= 6; i++)
        t += "[telemalarm" + std::to_string(i) + "]\nsource=Volt1\nabove=1\nvalue=100\n";
    t += "[safety]\nAuto=min\nAIL=zero\nELE=zero\nRUD=max\n[gui-128x64]\n";
    // The channel number wraps after 12: box 11 shows Ch12 and box 12 shows Ch1 again.
    for (int i = 0; i < 27; i++)
        t += "Small-box=" + std::to_string(i) + "," + std::to_string(i + 1) + ",Ch" + std::to_string(i % 12 + 1) + "\n";
    for (int i = 1; i <= 4; i++)
        t += "quickpage" + std::to_string(i) + "=Timers\n";
    return t;
}

// A data folder with the full model as model 1, made once.
void enter_data_dir()
{
    static bool made;
    if (made)
        return;
    made = true;
    char dir[] = "/tmp/kestrix-config-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        abort();
    mkdir("models", 0755);
    FILE *fh = fopen("models/model1.ini", "w");
    std::string text = full_model();
    fwrite(text.data(), 1, text.size(), fh);
    // Closing writes out the buffered text, so it has to come before anything reads the model.
    fclose(fh);
    CONFIG_LoadTx();
}

void BM_ReadFullModel(benchmark::State &state)
{
    enter_data_dir();
    for (auto _ : state)
        CONFIG_ReadModel(1);
    // Checked after the timed loop, so it costs the result nothing. The count ends at the first
    // mixer without a source, and the bound is tested first so the array is not read past its end:
    // a gap at index 40 gives 40 and the benchmark reports an error.
    int used = 0;
    while (used < NUM_MIXERS && Model.mixers[used].src)
        used++;
    if (used != NUM_MIXERS)
        state.SkipWithError("the model does not have 88 mixers");
}
BENCHMARK(BM_ReadFullModel);

// The text only (no disk): what the writer itself costs.
void BM_WriteFullModelText(benchmark::State &state)
{
    enter_data_dir();
    // Loaded once outside the timing; the loop then writes the same model in memory again and
    // again.
    CONFIG_ReadModel(1);
    FILE *sink = fopen("/dev/null", "w");
    for (auto _ : state)
        CONFIG_WriteModelTo(sink);
    fclose(sink);
}
BENCHMARK(BM_WriteFullModelText);

// The save as it happens: temporary file, flush to the disk, rename.
void BM_SaveFullModel(benchmark::State &state)
{
    enter_data_dir();
    CONFIG_ReadModel(1);
    // Saves to slot 2, so model1.ini stays as generated for the benchmarks that read it.
    for (auto _ : state)
        CONFIG_WriteModel(2);
}
BENCHMARK(BM_SaveFullModel)->Unit(benchmark::kMillisecond);

}  // namespace
