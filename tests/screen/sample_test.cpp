// The text and shapes sample of the README, in the shipped fonts and theme.
#include "config/display.h"
#include "core/hardware.h"
#include "host/script.h"
#include "screen/font.h"
#include "screen/lcd_draw.h"
#include "tests/screen/screen_support.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Draws with the fonts named by Display.styles, so the display configuration must have been read
// before the call. The result is compared pixel by pixel with a fixture, and a change to any
// coordinate or text here needs a new picture.
static void draw_sample()
{
    LCD_SetFontColor(0xFFFF);
    LCD_SetFont(Display.styles[STYLE_TITLE].font);
    LCD_PrintStringXY(1, 0, "Kestrix 128x64");
    LCD_DrawFastHLine(0, 9, 128, 1);
    LCD_SetFont(Display.styles[STYLE_DEFAULT].font);
    LCD_PrintStringXY(1, 11, "Regular: Élevator 25°\nThrottle hold ÅÖÜ ß");
    LCD_SetFont(Display.styles[STYLE_SMALL].font);
    LCD_PrintStringXY(1, 30, "Small: Ch1 +100% Timer");
    LCD_SetFont(Display.styles[STYLE_TINY].font);
    LCD_PrintStringXY(1, 38, "Tiny: v1.0 12.34V 100mW");
    LCD_FillRoundRect(1, 45, 56, 18, 3, 1);
    LCD_SetFont(FONT_GetFromString("big"));  // no shipped style uses it any more
    // Colour 0 cuts the digits out of the filled box drawn just before; in the opposite order the
    // box would cover them.
    LCD_SetFontColor(0);
    LCD_PrintStringXY(5, 47, "-12:34");
    LCD_SetFontColor(0xFFFF);
    LCD_DrawRoundRect(60, 45, 30, 18, 3, 1);
    LCD_DrawCircle(75, 53, 6, 1);
    LCD_DrawLine(69, 59, 81, 47, 1);
    LCD_FillTriangle(94, 62, 110, 46, 126, 62, 1);
    LCD_DrawDashedHLine(92, 44, 36, 2, 1);
}

namespace {
class ScreenSample : public TestBase {};
}  // namespace

TEST_F(ScreenSample, TextAndShapesInTheShippedTheme)
{
    char old[PATH_MAX];
    ASSERT_TRUE(getcwd(old, sizeof(old)));
    ASSERT_EQ(chdir(KESTRIX_SOURCE_DIR "/filesystem/devo10"), 0);
    // The names are emptied before the configuration is read, not after, because the ids in
    // Display.styles stand for slots of this table.
    memset(FontNames, 0, sizeof(FontNames));
    CONFIG_ReadDisplay();
    screen_clear();
    draw_sample();
    LCD_SetFont(0);
    ASSERT_EQ(chdir(old), 0);
    // The old working directory is back by now, so a relative path in the variable counts from
    // where the test was started.
    if (const char *png = getenv("KESTRIX_SAMPLE_PNG"))
        SCRIPT_WriteScreenshot(png);
    EXPECT_EQ(screen_matches("sample"), "");
}
