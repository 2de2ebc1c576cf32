// One 100 ms pass of the two monitor pages: the page event and the screen refresh it
// causes. The channel monitor shows a 12-channel model whose every channel moved by more
// than 1 %; the telemetry monitor's DEVO sub-page has every value changed.
#include "bench/bench_support.h"
#include "emu/host.h"
#include "config/display.h"
#include "core/model.h"
#include "gui/gui.h"
#include "protocol/protocol.h"
#include "emu/emu.h"
#include "pages/pages.h"
#include "services/telemetry.h"
#include <benchmark/benchmark.h>
#include <string.h>

namespace {

u32 zero_ms(void) { return 0; }
void noop(void) {}
int no_sound(void) { return 0; }
const HostOps count_host = {"bench", noop, zero_ms, noop, noop, noop, noop, noop,
                            no_sound, no_sound, noop};

struct InData {
    BenchInShippedData dir;
    InData()
    {
        host = &count_host;
        CONFIG_ReadDisplay();
    }
    ~InData() { PAGE_RemoveAllObjects(); }
};

void BM_ChannelMonitorRefresh(benchmark::State &state)
{
    InData in;
    clear_model(1);
    Model.num_channels = NUM_OUT_CHANNELS;
    PAGE_ChantestInit(0);
    GUI_DrawScreen();
    s16 step = 0;
    u32 w0 = gui.draw_windows;
    for (auto _ : state) {
        step = (s16)(step == 0 ? 2000 : -step);  // every channel moves 20 % each pass
        for (int i = 0; i < NUM_OUT_CHANNELS; i++)
            Channels[i] = (s16)(step + i * 300);
        PAGE_ChantestEvent();
        GUI_RefreshScreen();
    }
    state.counters["windows"] = benchmark::Counter((double)(gui.draw_windows - w0) / state.iterations());
}
BENCHMARK(BM_ChannelMonitorRefresh);

void BM_TelemetryMonitorRefresh(benchmark::State &state)
{
    InData in;
    clear_model(1);
    Model.protocol = PROTOCOL_DEVO;
    Transmitter.module_enable[MODULE_CYRF6936].port = PORT_B;
    PROTOCOL_Load();  // its telemetry option is on by default
    memset(&Telemetry, 0, sizeof(Telemetry));
    TELEMETRY_SetType(TELEM_DEVO);
    PAGE_TelemtestInit(0);
    GUI_DrawScreen();
    s32 v = 0;
    u32 w0 = gui.draw_windows;
    for (auto _ : state) {
        v = (v + 7) % 200;
        for (int n = 1; n <= TELEM_DEVO_LAST; n++) {
            TELEMETRY_SetValue(n, v + n);
            TELEMETRY_SetUpdated(n);
        }
        PAGE_TelemtestEvent();
        GUI_RefreshScreen();
    }
    state.counters["windows"] = benchmark::Counter((double)(gui.draw_windows - w0) / state.iterations());
}
BENCHMARK(BM_TelemetryMonitorRefresh);

}  // namespace
