// Drawing a full screen of text in the regular font and a full-screen BMP. The counter
// "windows" is the number of sink windows opened per screen.
#include "bench/bench_support.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "screen/bmp.h"
#include "screen/font.h"
#include "tests/support/test_host.h"
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <unistd.h>

namespace {


// Runs the body with the shipped data folder as working directory and the counting host.
struct InData {
    BenchInShippedData dir;
    InData()
    {
        TEST_UseVirtualHost(0);
    }
};

// 7 lines of 9 pixels: as many characters as fit the width in the regular font.
void BM_FullScreenText(benchmark::State &state)
{
    InData in;
    LCD_SetFont(FONT_GetFromString("regular"));
    LCD_SetFontColor(0xFFFF);
    const char *line = "Throttle hold 100% ELE DR";
    u16 w, h;
    LCD_GetStringDimensions((const u8 *)line, &w, &h);
    std::string text;
    for (int i = 0; i < 7; i++)
        text += std::string(line) + (i < 6 ? "\n" : "");
    u32 w0 = gui.draw_windows;
    for (auto _ : state)
        LCD_PrintStringXY(0, 0, text.c_str());
    state.counters["windows"] = benchmark::Counter((double)(gui.draw_windows - w0) / state.iterations());
    state.counters["chars"] = (double)(7 * strlen(line));
    state.counters["line_px"] = w;
    LCD_SetFont(0);
}
BENCHMARK(BM_FullScreenText);

// A 128 x 64 opaque RGB565 image, as txt2bmp writes it.
void BM_FullScreenBmp(benchmark::State &state)
{
    InData in;
    const char *path = "/tmp/kestrix-bench-128x64.bmp";
    {
        u8 hdr[122] = {'B', 'M'};
        auto put32 = [&hdr](int at, u32 v) {
            for (int i = 0; i < 4; i++)
                hdr[at + i] = (u8)(v >> (8 * i));
        };
        put32(2, 122 + 128 * 64 * 2);
        put32(10, 122);
        put32(14, 108);
        put32(18, 128);
        put32(22, 64);
        put32(26, 1 | (16 << 16));
        put32(30, 3);
        put32(54, 0xF800);
        put32(58, 0x07E0);
        put32(62, 0x001F);
        FILE *fh = fopen(path, "wb");
        fwrite(hdr, 1, sizeof(hdr), fh);
        for (int i = 0; i < 128 * 64; i++) {
            u16 p = (i * 7) % 3 ? 0xFFFF : 0x0000;
            fwrite(&p, 2, 1, fh);
        }
        fclose(fh);
    }
    u32 w0 = gui.draw_windows;
    for (auto _ : state)
        LCD_DrawImageFromFile(0, 0, path);
    state.counters["windows"] = benchmark::Counter((double)(gui.draw_windows - w0) / state.iterations());
    unlink(path);
}
BENCHMARK(BM_FullScreenBmp);

}  // namespace
