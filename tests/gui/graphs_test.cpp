// Bar graphs, trim indicators and the XY graph.
#include "tests/gui/gui_fixture.h"
#include "emu/emu.h"
#include "tests/screen/screen_support.h"
#include "tests/support/golden.h"
#include <vector>

namespace {
s32 value_of(void *data) { return *(s32 *)data; }

// Dark pixels of one row (or column) inside a range.
int dark_in_row(int y, int x0, int x1)
{
    // The range is half open: x1 itself is not counted, so 11 to 61 covers 50 columns.
    int n = 0;
    for (int x = x0; x < x1; x++)
        n += EMU_PixelDark(x, y);
    return n;
}

class GuiGraphs : public GuiTest {
protected:
    guiBarGraph bars[6];
    // The bars are given pointers to these values and read them through value_of, so a value must
    // be set before the drawing that should show it.
    s32 values[6] = {};
};

TEST_F(GuiGraphs, HorizontalBarFillsItsShareAndClampsOutOfRange)
{
    // A 52 wide bar has 50 columns inside its frame. The value 50 lies 150 into a range of 200,
    // and 150 * 50 / 200 gives 37; values beyond an end count as that end.
    struct Case {
        s32 value;
        int filled;
    } cases[] = {{0, 25}, {-100, 0}, {100, 50}, {50, 37}, {250, 50}, {-300, 0}};
    for (const Case &c : cases) {
        // The same record is used in each pass, so the list is emptied and the screen wiped, or
        // ink from the last case would be counted too.
        GUI_RemoveAllObjects();
        LCD_Clear(0);
        values[0] = c.value;
        GUI_CreateBarGraph(&bars[0], 10, 10, 52, 8, -100, 100, BAR_HORIZONTAL, value_of,
                           &values[0]);
        draw();
        EXPECT_EQ(c.filled, dark_in_row(13, 11, 61)) << c.value;
    }
}

TEST_F(GuiGraphs, VerticalBarFillsFromTheBottom)
{
    values[0] = 0;
    GUI_CreateBarGraph(&bars[0], 10, 10, 8, 42, -100, 100, BAR_VERTICAL, value_of, &values[0]);
    draw();
    // The inside runs from row 11 to row 50. Zero is the middle of the range, so the lower 20
    // rows, 31 to 50, are filled and the rows above stay empty.
    EXPECT_FALSE(EMU_PixelDark(13, 11));
    EXPECT_FALSE(EMU_PixelDark(13, 30));
    EXPECT_TRUE(EMU_PixelDark(13, 31));
    EXPECT_TRUE(EMU_PixelDark(13, 50));
}

TEST_F(GuiGraphs, TrimTicksAtHundredOnlyForAnExtendedRange)
{
    // The centre tick is there in each case. Of these four ranges only -150 to 150 adds ticks at
    // -100 and 100, which makes three.
    struct Case {
        s16 min, max;
        int ticks;  // dark pixels in the row above the box
    } cases[] = {{-10000, 10000, 1}, {-150, 150, 3}, {-100, 100, 1}, {-250, 250, 1}};
    for (const Case &c : cases) {
        GUI_RemoveAllObjects();
        LCD_Clear(0);
        values[0] = c.max;  // the marker away from the centre ticks
        GUI_CreateBarGraph(&bars[0], 10, 20, 61, 6, c.min, c.max, TRIM_HORIZONTAL, value_of,
                           &values[0]);
        draw();
        EXPECT_EQ(c.ticks, dark_in_row(19, 0, 128)) << c.max;
    }
}

TEST_F(GuiGraphs, TrimMarkerIsThreeWideAtTheCentreAndOneOffIt)
{
    struct Case {
        s32 value;
        int width;
    } cases[] = {{0, 3}, {1, 1}, {-1, 1}};
    for (const Case &c : cases) {
        GUI_RemoveAllObjects();
        LCD_Clear(0);
        values[0] = c.value;
        GUI_CreateBarGraph(&bars[0], 10, 20, 61, 8, -100, 100, TRIM_HORIZONTAL, value_of,
                           &values[0]);
        draw();
        // Row 23 crosses the marker, and columns 11 to 69 leave out the frame at 10 and 70, so
        // only the marker's width is counted.
        EXPECT_EQ(c.width, dark_in_row(23, 11, 70)) << c.value;
    }
}

TEST_F(GuiGraphs, TransparentBarsShowThePageBeneath)
{
    guiRect back;
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    d.style = LABEL_FILL;
    d.fill_color = 0xFFFF;
    values[0] = -100;  // all empty
    GUI_CreateBarGraph(&bars[0], 10, 10, 52, 8, -100, 100, BAR_HORIZONTAL, value_of,
                       &values[0]);
    // Set after the bar was created and still effective, because the colour is looked up when the
    // bar is drawn.
    Display.bargraph.bg_color = 0xFFFF;  // an inked empty part, unless transparent
    draw();
    EXPECT_EQ(50, dark_in_row(13, 11, 61));
    Display.flags |= BAR_TRANSPARENT;
    GUI_RemoveAllObjects();
    LCD_Clear(0);
    GUI_CreateRect(&back, 0, 0, 128, 64, &d);  // the page: a patterned background below
    GUI_CreateBarGraph(&bars[0], 10, 10, 52, 8, -100, 100, BAR_HORIZONTAL, value_of,
                       &values[0]);
    draw();
    // Marks only the bar, so the refresh takes the path for a single dirty object and not the
    // drawing of the whole screen that draw does.
    GUI_Redraw(&bars[0]);
    GUI_RefreshScreen();  // incremental: the empty part is cleared, not inked
    EXPECT_EQ(0, dark_in_row(13, 11, 61));
}

TEST_F(GuiGraphs, BarsAtTheEndsAndCentreAndATrimBar)
{
    values[0] = -100;
    values[1] = 0;
    values[2] = 100;
    values[3] = 40;
    values[4] = 0;
    values[5] = -60;
    // Rows 12 apart for bars 9 high: they start at 4, 16 and 28 and show the empty, the half and
    // the full state.
    for (int i = 0; i < 3; i++)
        GUI_CreateBarGraph(&bars[i], 4, 4 + 12 * i, 60, 9, -100, 100, BAR_HORIZONTAL,
                           value_of, &values[i]);
    GUI_CreateBarGraph(&bars[3], 4, 44, 60, 6, -150, 150, TRIM_HORIZONTAL, value_of,
                       &values[3]);
    GUI_CreateBarGraph(&bars[4], 4, 55, 60, 6, -100, 100, TRIM_INVHORIZONTAL, value_of,
                       &values[4]);
    GUI_CreateBarGraph(&bars[5], 80, 4, 8, 56, -100, 100, TRIM_VERTICAL, value_of,
                       &values[5]);
    draw();
    EXPECT_TRUE(golden_screen("bargraphs"));
}

// The product is an int and the division drops the fraction: 50 gives 125000 / 10000 = 12, and -50
// gives -12. It fits for x up to 1290.
s16 expo(s16 x, void *) { return (s16)(x * x * x / 10000); }
// Hands out one point for each index and returns 0 from index 5 on, which ends the series. The
// points lie on the expo curve, so both can be compared in one picture.
u8 points(s16 *x, s16 *y, u8 idx, void *)
{
    static const s16 px[] = {-100, -50, 0, 50, 100};
    if (idx >= 5)
        return 0;
    *x = px[idx];
    *y = expo(px[idx], NULL);
    return 1;
}

TEST_F(GuiGraphs, XYGraphAxesThroughTheCentreNoGridLineAtZero)
{
    // At width 100 a grid line at 0 would stand one column left of the axis (100 * 100 /
    // 201 against 100 * 100 / 200), so it would show as a fourth line.
    guiXYGraph g;  // outlives the loop: each pass removes the one before
    for (int w : {61, 100}) {
        GUI_RemoveAllObjects();
        LCD_Clear(0);
        const int x0 = 20;
        GUI_CreateXYGraph(&g, x0, 2, (u16)w, 61, -100, -100, 100, 100, 50, 50, NULL, NULL,
                          NULL, NULL);
        draw();
        // columns of the grid at -50 and 50, the axis at 0: three full-height inner lines
        std::vector<int> full;
        // Leaves out the first and last column, where the frame would count as full lines.
        for (int x = x0 + 1; x < x0 + w - 1; x++) {
            int n = 0;
            for (int y = 3; y < 62; y++)
                n += EMU_PixelDark(x, y);
            // Rows 3 to 61 are 59 rows, so only a line over the whole inner height counts; the
            // horizontal axis adds just one pixel to a column.
            if (n == 59)
                full.push_back(x);
        }
        // For width 61 the columns are 20 + 15, 20 + 30 and 20 + 45; for width 100 they are 20 +
        // 24, 20 + 50 and 20 + 74.
        EXPECT_EQ((std::vector<int>{x0 + 50 * w / 201, x0 + w * 100 / 200, x0 + 150 * w / 201}),
                  full)
            << w;
        // and the horizontal axis through the middle row
        EXPECT_TRUE(EMU_PixelDark(x0 + 2, 2 + 61 - 61 * 100 / 200)) << w;
    }
}

TEST_F(GuiGraphs, XYGraphWithCurveAndPoints)
{
    guiXYGraph g;
    GUI_CreateXYGraph(&g, 30, 2, 61, 61, -100, -100, 100, 100, 25, 25, expo, points, NULL,
                      NULL);
    draw();
    EXPECT_TRUE(golden_screen("xygraph_points"));
}

// The data must point to two s16, which receive the values at the pressed point.
u8 touched(s16 x, s16 y, void *data)
{
    s16 *out = (s16 *)data;
    out[0] = x;
    out[1] = y;
    return 1;
}

TEST_F(GuiGraphs, XYGraphPressGivesValues)
{
    guiXYGraph g;
    s16 at[2] = {};
    GUI_CreateXYGraph(&g, 0, 0, 100, 100, -100, -100, 100, 100, 0, 0, NULL, NULL, touched,
                      at);
    // Column 50 is half of the width, and row 49 is 50 above the last row, 99, since values grow
    // upwards. Half of the 200 wide range from -100 is 0 on both axes.
    guiPoint p = {50, 49};
    // Clears the mark left by creation, so the redraw expected at the end is due to the press.
    draw();
    EXPECT_TRUE(GUI_CheckTouch(&p, 0));
    EXPECT_EQ(0, at[0]);
    EXPECT_EQ(0, at[1]);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&g.header));
}
}  // namespace
