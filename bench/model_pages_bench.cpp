// The mixer editor's refresh while a stick moves (the 100 ms page event and the screen
// refresh: the live graph and the output bar redrawn each time), and a model load from
// the load page (save of the changed model, read of the other, protocol restart, the
// Model setup page rebuilt). Instruction counts:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter=ModelPages
// and read the inclusive cost of GUI_RefreshScreen or of the list's longpress callback.
#include "config/display.h"
#include "config/model.h"
#include "config/tx.h"
#include "core/console.h"
#include "core/model.h"
#include "gui/gui.h"
#include "pages/pages.h"
#include "protocol/protocol.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

// A private copy of the shipped data folder as working directory, made once.
void enter_data_copy()
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/kestrix-pages-bench-XXXXXX";
        if (!mkdtemp(tmpl))
            abort();
        dir = tmpl;
        std::string cmd = "cp -r '" KESTRIX_SOURCE_DIR "/filesystem/devo10/.' '" + dir + "'";
        if (system(cmd.c_str()) != 0)
            abort();
    }
    if (chdir(dir.c_str()) != 0)
        abort();
}

// Console lines (the radio's) go to a scratch file, not into the benchmark's report.
struct QuietConsole {
    FILE *sink = tmpfile();
    int saved = dup(1);
    QuietConsole()
    {
        fflush(stdout);
        dup2(fileno(sink), 1);
    }
    ~QuietConsole()
    {
        CONSOLE_Drain();
        fflush(stdout);
        dup2(saved, 1);
        close(saved);
        fclose(sink);
    }
};

void start(int model)
{
    TEST_UseVirtualHost();
    enter_data_copy();
    CONFIG_LoadTx();
    CONFIG_ReadDisplay();
    CONFIG_ReadModel((u8)model);
    Transmitter.splash_delay = 0;
    GUI_HandleButtons(1);
    PAGE_Init();
    GUI_RefreshScreen();
}

void BM_ModelPagesMixerEditorRefreshWhileStickMoves(benchmark::State &state)
{
    QuietConsole quiet;
    start(3);  // the quad: Ch3 is complex, so the graph and the output bar both move
    PAGE_ChangeByID(PAGEID_MIXER, -1);
    MIXPAGE_EditMixers(2);
    GUI_RefreshScreen();
    s16 thr = 0;
    int redrawn = 0;
    for (auto _ : state) {
        thr = thr >= 9000 ? -9000 : (s16)(thr + 500);  // more than the 100 threshold each time
        raw[3] = thr;
        PAGE_MixerEvent();
        redrawn += GUI_ObjectNeedsRedraw((struct GuiObject *)&gui_objs.u.mixpage.u.edit.graph);
        GUI_RefreshScreen();
    }
    state.counters["graph_redraws"] = benchmark::Counter((double)redrawn / state.iterations());
    PAGE_Reset();
    GUI_Reset();
}
BENCHMARK(BM_ModelPagesMixerEditorRefreshWhileStickMoves);

void BM_ModelPagesLoadFromLoadPage(benchmark::State &state)
{
    QuietConsole quiet;
    start(1);
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    int next = 1;  // list entry: model 2, then model 1, ...
    for (auto _ : state) {
        state.PauseTiming();
        MODELPage_ShowLoadSave(LOADSAVE_LOAD, PAGE_Reopen);
        Model.name[0] ^= 1;  // a change, so the model being left is saved
        struct guiListbox *list = &gui_objs.u.loadsave.listbox;
        state.ResumeTiming();
        list->longpress_cb(&list->header, (u16)next, list->cb_data);
        next ^= 1;
    }
    PAGE_Reset();
    GUI_Reset();
    PROTOCOL_DeInit();
}
BENCHMARK(BM_ModelPagesLoadFromLoadPage)->Unit(benchmark::kMicrosecond);

}  // namespace
