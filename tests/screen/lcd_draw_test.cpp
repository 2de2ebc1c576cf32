/*
 * Draws lines, circles, rectangles, triangles and run-length pictures on the emulated LCD and
 * reads the pixels back. Whole shapes are compared with fixture pictures through screen_matches,
 * which also rejects dark pixels outside the picture; clipping, window placement and coverage are
 * checked on regions of text. The screen outlives a single drawing, so each test sets a known
 * background before it draws.
 */
#include "screen/lcd_draw.h"
#include "core/hardware.h"
#include "tests/screen/screen_support.h"
#include "tests/support/test_base.h"
#include <functional>
#include <gtest/gtest.h>

// Every shape against a picture drawn by hand from the algorithm's steps.
namespace {
class LcdDraw : public TestBase {};
}  // namespace

TEST_F(LcdDraw, ShapesMatchHandDrawnPictures)
{
    // Two cases may share a fixture: a line drawn from either end must give the same pixels.
    // Colours 1 and 0xFFFF both count as dark.
    struct Case {
        const char *fixture;
        std::function<void()> draw;
    } cases[] = {
        {"line_point", [] { LCD_DrawLine(1, 1, 1, 1, 1); }},
        {"line_shallow", [] { LCD_DrawLine(0, 0, 6, 2, 1); }},
        {"line_shallow", [] { LCD_DrawLine(6, 2, 0, 0, 1); }},
        {"line_45", [] { LCD_DrawLine(0, 0, 4, 4, 1); }},
        {"line_45", [] { LCD_DrawLine(4, 4, 0, 0, 1); }},
        {"line_steep", [] { LCD_DrawLine(1, 4, 0, 0, 1); }},
        {"circle_r0", [] { LCD_DrawCircle(2, 2, 0, 1); }},
        {"circle_r1", [] { LCD_DrawCircle(1, 1, 1, 1); }},
        {"circle_r5", [] { LCD_DrawCircle(5, 5, 5, 0xFFFF); }},
        {"roundrect", [] { LCD_DrawRoundRect(0, 0, 10, 7, 2, 1); }},
        {"roundrect_fill", [] { LCD_FillRoundRect(0, 0, 10, 7, 2, 1); }},
        {"triangle_flat", [] { LCD_FillTriangle(5, 0, 0, 0, 3, 0, 1); }},
        {"triangle_y1_eq_y2", [] { LCD_FillTriangle(6, 3, 3, 0, 0, 3, 1); }},
        // Both parts; the lower part's -4/3 truncates toward zero (row 3 ends at x = 5).
        {"triangle", [] { LCD_FillTriangle(2, 5, 0, 0, 6, 2, 1); }},
        {"circle_fill_r2", [] { LCD_FillCircle(2, 2, 2, 1); }},
        {"rect_w1", [] { LCD_DrawRect(0, 0, 1, 4, 1); }},
        {"dashed",
         [] {
             LCD_DrawDashedHLine(0, 0, 10, 2, 1);
             // Row 2 is filled first, because dashes in colour 0 would leave no trace on a clear
             // screen.
             LCD_FillRect(0, 2, 10, 1, 1);
             LCD_DrawDashedHLine(0, 2, 10, 2, 0);  // only the dashes change
             LCD_DrawDashedVLine(12, 0, 4, 1, 1);
         }},
    };
    for (const auto &c : cases) {
        screen_clear();
        c.draw();
        EXPECT_EQ(screen_matches(c.fixture), "") << c.fixture;
    }
}

TEST_F(LcdDraw, FilledCircleCoversItsOutline)
{
    // A filled circle is its outline plus the inside: no outline pixel may be missing.
    screen_clear();
    LCD_DrawCircle(30, 30, 9, 1);
    // The circle spans 21 to 39 both ways, so this region holds it with a margin of one pixel.
    // Both strings use the same region, so an index means the same pixel in each.
    std::string outline = screen_region(20, 20, 21, 21);
    screen_clear();
    LCD_FillCircle(30, 30, 9, 1);
    std::string filled = screen_region(20, 20, 21, 21);
    for (size_t i = 0; i < outline.size(); i++)
        if (outline[i] == '#') {
            ASSERT_EQ(filled[i], '#') << i;
        }
    EXPECT_EQ(screen_dark_outside(20, 20, 21, 21), 0);
}

TEST_F(LcdDraw, OffScreenShapesDropOnlyTheirStrayPixels)
{
    screen_clear();
    // On the 128 x 64 screen only 8 columns and 4 rows of this 20 x 20 rectangle are visible.
    LCD_FillRect(120, 60, 20, 20, 1);
    LCD_DrawCircle(0, 0, 3, 1);
    LCD_DrawLine(0, 63, 200, 63, 1);
    EXPECT_EQ(screen_region(120, 60, 8, 4), "########\n########\n########\n########\n");
    // Radius 3 steps: (0,3) (3,0), then (1,3) (3,1), then (2,2).
    EXPECT_EQ(screen_region(0, 0, 4, 4), "...#\n...#\n..#.\n##..\n");
    EXPECT_EQ(screen_region(0, 63, 128, 1), std::string(128, '#') + "\n");
}

TEST_F(LcdDraw, UsbLogoIsCentredAndAddsUp)
{
    // The picture starts with six bytes: width, height and data length, each as two bytes with the
    // high one first.
    int w = (usb_logo[0] << 8) | usb_logo[1], h = (usb_logo[2] << 8) | usb_logo[3];
    int len = (usb_logo[4] << 8) | usb_logo[5];
    ASSERT_EQ(w, 119);
    ASSERT_EQ(h, 53);
    // The low seven bits of a data byte are its run length. Together the runs must fill the window
    // exactly: 119 * 53 = 6307.
    int pixels = 0;
    for (int i = 0; i < len; i++)
        pixels += usb_logo[6 + i] & 0x7f;
    EXPECT_EQ(pixels, 6307);
    // On a dark screen the clear pixels of the logo show too, so the edges of its window can be
    // found.
    screen_fill();
    LCD_DrawUSBLogo(128, 64);
    // The logo's window starts at (4, 5): outside it the screen keeps what it had.
    std::string column;
    for (int i = 0; i < 53; i++)
        column += "#\n";
    // Half the spare space, rounded down, gives the start: (128 - 119) / 2 = 4 and (64 - 53) / 2 =
    // 5. The window thus covers columns 4 to 122, and columns 3 and 123 are its neighbours.
    EXPECT_EQ(screen_region(3, 5, 1, 53), column);
    EXPECT_EQ(screen_region(123, 5, 1, 53), column);
    EXPECT_EQ(screen_region(4, 4, 119, 1), std::string(119, '#') + "\n");
    EXPECT_EQ(screen_region(4, 5, 119, 1), std::string(119, '.') + "\n");  // clear top row
}

TEST_F(LcdDraw, RunLengthDataStreamsRunsIntoTheWindow)
{
    screen_clear();
    // The high bit makes a run dark. These are 2 dark, an empty run, 1 clear, 3 dark and 2 clear,
    // 8 pixels for the 4 x 2 window. The run of 3 starts at the end of the first row and goes on
    // in the second.
    const u8 runs[] = {0x82, 0x00, 0x01, 0x83, 0x7f & 2};
    LCD_DrawStart(0, 0, 3, 1, 0);
    LCD_DrawRLE(runs, sizeof(runs), 1);
    LCD_DrawStop();
    EXPECT_EQ(screen_region(0, 0, 4, 2), "##.#\n##..\n");
}
