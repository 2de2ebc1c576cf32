// Screen refresh of a page of 20 objects: a full redraw against a refresh with one dirty
// selector, on the headless LCD and in the real window (DISPLAY set, e.g. xvfb-run), where
// each refresh ends with the event pass of the main loop that shows it. The counter
// "windows" is the number of sink windows opened per refresh.
#include "bench/bench_support.h"
#include "config/display.h"
#include "core/hardware.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "gui/gui.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

struct Page {
    guiLabel title, names[5];
    guiTextSelect values[5];
    guiButton buttons[3];
    guiBarGraph bars[3];
    guiRect frame;
    guiXYGraph curve;
    guiImage icon;
    int v[5];
} page;

const char *value_cb(struct GuiObject *, int dir, void *data)
{
    static char buf[5][12];
    int *v = (int *)data;
    *v = GUI_TextSelectHelper(*v, -100, 100, (s8)dir, 1, 10, NULL);
    int i = (int)(v - page.v);
    snprintf(buf[i], sizeof(buf[i]), "%d%%", *v);
    return buf[i];
}
s32 bar_cb(void *data) { return *(int *)data; }
s16 expo(s16 x, void *) { return (s16)(x * x / 100 * x / 100); }

// 20 objects: title, five label + selector rows, three buttons, three bars, a frame, a
// curve and a picture.
void build_page(void)
{
    GUI_RemoveAllObjects();
    const LabelDesc *d = &Display.styles[STYLE_DEFAULT];
    GUI_CreateLabelBox(&page.title, 0, 0, 128, 9, &Display.styles[STYLE_TITLE], NULL, NULL,
                       "Mixer setup");
    static const char *names[5] = {"Scale", "Offset", "Expo", "Trim", "Curve"};
    for (int i = 0; i < 5; i++) {
        page.v[i] = 20 * i - 40;
        GUI_CreateLabelBox(&page.names[i], 0, 11 + 10 * i, 30, 9, d, NULL, NULL, names[i]);
        GUI_CreateTextSelectPlate(&page.values[i], 30, 11 + 10 * i, 44, 9,
                                  &Display.styles[STYLE_TEXTSEL], NULL, value_cb, &page.v[i]);
    }
    for (int i = 0; i < 3; i++)
        GUI_CreateButtonPlateText(&page.buttons[i], 76 + 17 * i, 52, 16, 11, d, NULL, 0, NULL,
                                  i == 0 ? "A" : i == 1 ? "B" : "C");
    for (int i = 0; i < 3; i++)
        GUI_CreateBarGraph(&page.bars[i], 76 + 6 * i, 11, 5, 38, -100, 100, BAR_VERTICAL,
                           bar_cb, &page.v[i]);
    GUI_CreateRect(&page.frame, 94, 11, 34, 38, d);
    GUI_CreateXYGraph(&page.curve, 95, 12, 32, 36, -100, -100, 100, 100, 50, 50, expo, NULL,
                      NULL, NULL);
    GUI_CreateImageOffset(&page.icon, 0, 61, 20, 3, 0, 0, "media/toggle0.bmp", NULL, NULL);
    GUI_SetSelected(&page.values[2].header);
    GUI_DrawScreen();
}

struct InData {
    BenchInShippedData dir;
    explicit InData(bool window)
    {
        CONFIG_ReadDisplay();
        if (window) {
            static bool open;
            if (!open)
                HOST_Window.open_window();
            open = true;
            host = &HOST_Window;
        } else {
            TEST_UseVirtualHost(0);
        }
        GUI_Reset();
        build_page();
    }
    ~InData()
    {
        GUI_RemoveAllObjects();
        GUI_Reset();
    }
};

void full_redraw(void)
{
    GUI_RedrawAllObjects();
    GUI_RefreshScreen();
}

void one_selector(void)
{
    GUI_Redraw(&page.values[2]);
    GUI_RefreshScreen();
}

// Pixels of the window's LCD picture that differ from the LCD (xwininfo and ImageMagick's
// import read the window back), after the pending drawing was shown; -1 if unreadable.
double window_mismatch(void)
{
    host->process_events();
    host->flush();
    usleep(200000);
    host->process_events();
    host->flush();
    // the emulator's window: the top-level window of 576 x 218
    FILE *p = popen("import -window \"$(xwininfo -root -children | grep 576x218 | "
                    "awk '{print $1}' | head -1)\" -crop 256x128+0+45 -depth 8 rgb:- 2>/dev/null",
                    "r");
    if (!p)
        return -1;
    std::string img;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        img.append(buf, n);
    pclose(p);
    if (img.size() != sizeof(gui.pixels))
        return -1;
    int differ = 0;
    for (size_t i = 0; i < img.size(); i++)
        differ += (u8)img[i] != gui.pixels[i];
    return differ;
}

void run(benchmark::State &state, bool window, void (*refresh)(void))
{
    if (window && !getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    InData in(window);
    u32 w0 = gui.draw_windows;
    for (auto _ : state) {
        refresh();
        if (window)
            host->process_events();
    }
    if (!window) {
        state.counters["windows"] = (double)(gui.draw_windows - w0) / state.iterations();
        return;
    }
    // Change a value between refreshes, then compare what the window shows.
    for (int i = 0; i < 3; i++) {
        page.v[i] += 7;
        GUI_Redraw(&page.values[i]);
        GUI_Redraw(&page.bars[i]);
        GUI_RefreshScreen();
    }
    state.counters["pixels_differ"] = window_mismatch();
}

void BM_GuiFullRedraw(benchmark::State &state) { run(state, false, full_redraw); }
void BM_GuiRefreshOneSelector(benchmark::State &state) { run(state, false, one_selector); }
void BM_GuiWindowFullRedraw(benchmark::State &state) { run(state, true, full_redraw); }
void BM_GuiWindowRefreshOneSelector(benchmark::State &state) { run(state, true, one_selector); }
}  // namespace

BENCHMARK(BM_GuiFullRedraw);
BENCHMARK(BM_GuiRefreshOneSelector);
BENCHMARK(BM_GuiWindowFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuiWindowRefreshOneSelector)->Unit(benchmark::kMicrosecond);
