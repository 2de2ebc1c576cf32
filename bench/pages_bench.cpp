// The main page's 100 ms refresh with a full layout: every element changed (the worst
// pass), and an idle pass in which nothing changed, which must draw nothing. The counter
// "windows" is the number of LCD sink windows opened per pass.
#include "bench/bench_support.h"
#include "config/display.h"
#include "config/model.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "gui/gui.h"
#include "pages/pages.h"
#include "screen/font.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <string.h>

namespace {

// 27 elements: value boxes of timers, telemetry and channels, toggles, four trim bars and
// the picture, as a crowded layout would place them.
void full_layout(void)
{
    memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    struct E {
        u8 type, src;
        u16 x, y;
    } elems[NUM_ELEMS] = {
        {ELEM_VTRIM, 1, 2, 14},    {ELEM_VTRIM, 2, 122, 14},  {ELEM_HTRIM, 3, 8, 59},
        {ELEM_HTRIM, 4, 71, 59},   {ELEM_MODELICO, 0, 10, 12}, {ELEM_SMALLBOX, 1, 68, 22},
        {ELEM_SMALLBOX, 2, 68, 33}, {ELEM_SMALLBOX, 5, 10, 22}, {ELEM_SMALLBOX, 6, 10, 33},
        {ELEM_SMALLBOX, 14, 10, 44}, {ELEM_SMALLBOX, 15, 68, 44}, {ELEM_SMALLBOX, 16, 20, 12},
    };
    for (int i = 12; i < NUM_ELEMS; i++)  // toggles across the free rows
        elems[i] = {ELEM_TOGGLE, (u8)(SRC_SWITCH1 + (i % 8)), (u16)(8 + 8 * (i - 12)), 48};
    for (int i = 0; i < NUM_ELEMS; i++) {
        struct Element &e = Model.pagecfg[i];
        e.type = elems[i].type;
        e.src = elems[i].src;
        e.x = elems[i].x;
        e.y = elems[i].y;
        e.extra[0] = 1;
        e.extra[1] = 2;
    }
}

struct OnMainPage {
    BenchInShippedData dir;
    OnMainPage()
    {
        TEST_UseVirtualHost();
        CONFIG_ReadDisplay();
        clear_model(1);
        full_layout();
        GUI_Reset();
        PAGE_Reset();
        PAGE_ChangeByID(PAGEID_MAIN, 0);
        GUI_DrawScreen();
        PAGE_MainEvent();
        GUI_RefreshScreen();
    }
    ~OnMainPage()
    {
        GUI_Reset();
        PAGE_Reset();
    }
};

void BM_MainPageRefreshEverythingChanged(benchmark::State &state)
{
    OnMainPage page;
    u32 w0 = gui.draw_windows;
    for (auto _ : state) {
        for (int i = 0; i < NUM_ELEMS; i++)
            pagemem.main_page.elem[i] = 0x7FFF0000;  // every value differs from what is drawn
        for (int i = 12; i < NUM_ELEMS; i++)
            GUI_Redraw(&gui_objs.u.mainpage.elem[i].obj);  // toggles redraw on an icon change
        PAGE_MainEvent();
        GUI_RefreshScreen();
    }
    state.counters["windows"] = (double)(gui.draw_windows - w0) / state.iterations();
}
BENCHMARK(BM_MainPageRefreshEverythingChanged);

void BM_MainPageIdleRefresh(benchmark::State &state)
{
    OnMainPage page;
    u32 w0 = gui.draw_windows;
    for (auto _ : state) {
        PAGE_MainEvent();
        GUI_RefreshScreen();
    }
    state.counters["windows"] = (double)(gui.draw_windows - w0) / state.iterations();
}
BENCHMARK(BM_MainPageIdleRefresh);
}  // namespace
