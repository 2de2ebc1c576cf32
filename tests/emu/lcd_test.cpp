// The LCD sink's row fill: LCD_DrawPixels(c, n) leaves the picture, the cursor and the
// repaint box exactly as n LCD_DrawPixel(c) calls do, in ordinary and odd draw windows.
#include "core/hardware.h"
#include "emu/emu.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {
class LcdSink : public TestBase {};

struct Window {
    const char *what;
    u16 x0, y0, x1, y1;
    int dir;
    u32 count;
};

// A grey picture with a dark diagonal, so a fill that writes the wrong colour or misses
// a pixel shows; no repaint pending.
void start_picture(void)
{
    LCD_Clear(0);
    for (int i = 0; i < LCD_HEIGHT; i++)
        LCD_DrawPixelXY(i * 2, i, 1);
    gui.dirty = 0;
}

void expect_same_state(const EmuGui &want, const char *what)
{
    EXPECT_EQ(memcmp(want.pixels, gui.pixels, sizeof(gui.pixels)), 0) << what;
    EXPECT_EQ(want.xpos, gui.xpos) << what;
    EXPECT_EQ(want.ypos, gui.ypos) << what;
    EXPECT_EQ(want.dirty, gui.dirty) << what;
    if (want.dirty && gui.dirty) {
        EXPECT_EQ(want.dirty_x0, gui.dirty_x0) << what;
        EXPECT_EQ(want.dirty_y0, gui.dirty_y0) << what;
        EXPECT_EQ(want.dirty_x1, gui.dirty_x1) << what;
        EXPECT_EQ(want.dirty_y1, gui.dirty_y1) << what;
    }
}
}  // namespace

TEST_F(LcdSink, RowFillEqualsPixelByPixel)
{
    const u16 neg3 = (u16)-3;
    const Window windows[] = {
        {"whole rectangle", 10, 5, 29, 14, 0, 20 * 10},
        {"partial last row", 10, 5, 29, 14, 0, 20 * 3 + 7},
        {"past the window's bottom", 100, 60, 127, 63, 0, 28 * 8},
        {"bottom-up", 0, 20, 15, 30, 1, 16 * 11},
        {"bottom-up past the top", 0, 0, 15, 2, 1, 16 * 6},
        {"right edge off-screen", 120, 0, 139, 3, 0, 20 * 4},
        {"wholly off-screen", 130, 70, 140, 75, 0, 11 * 6},
        {"left edge off-screen (wrapped)", neg3, 8, 9, 12, 0, 13 * 5},
        {"end column 65535", 125, 1, 0xFFFF, 2, 0, 300},
        {"start right of the end", 50, 3, 40, 6, 0, 12},
        {"one column", 64, 0, 64, 63, 0, 64},
        {"full screen", 0, 0, 127, 63, 0, 128 * 64},
        {"nothing", 5, 5, 9, 9, 0, 0},
    };
    for (const auto &w : windows) {
        for (unsigned colour : {0u, 1u, 0xFFFFu}) {
            start_picture();
            LCD_DrawStart(w.x0, w.y0, w.x1, w.y1, w.dir);
            for (u32 i = 0; i < w.count; i++)
                LCD_DrawPixel(colour);
            static EmuGui want;
            want = gui;

            start_picture();
            LCD_DrawStart(w.x0, w.y0, w.x1, w.y1, w.dir);
            LCD_DrawPixels(colour, w.count);
            expect_same_state(want, w.what);
        }
    }
}
