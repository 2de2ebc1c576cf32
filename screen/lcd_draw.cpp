// Shape primitives. Straight runs and fills go through one sink window each, streamed by
// rows; the rest place pixels.
#include "screen/lcd_draw.h"
#include "core/hardware.h"

// Draws outlines, fills and run-length pictures by opening a sink window, sending pixels and
// closing it again. Fast lines and filled rectangles stream one colour through a window of exactly
// their size, while sloped lines and circle outlines open the whole screen and address pixels
// singly. Discs and triangle fills are built from fast lines, which open their own windows.
// Circles and rounded corners share one integer stepping through a single octant, whose points the
// callers mirror.
void LCD_DrawFastVLine(s16 x, s16 y, s16 h, u16 color)
{
    // A negative h would turn into a huge unsigned pixel count in the cast below.
    if (h <= 0)
        return;
    // The window's end corner is inclusive, hence the - 1: y 10 with h 5 covers rows 10 to 14,
    // matching the 5 pixels streamed.
    LCD_DrawStart(x, y, x, y + h - 1, 0);
    LCD_DrawPixels(color, (u32)h);
    LCD_DrawStop();
}

void LCD_DrawFastHLine(s16 x, s16 y, s16 w, u16 color)
{
    if (w <= 0)
        return;
    LCD_DrawStart(x, y, x + w - 1, y, 0);
    LCD_DrawPixels(color, (u32)w);
    LCD_DrawStop();
}

// A space of 0 or less has no pattern to repeat: nothing is drawn.
static void dashed_line(s16 x, s16 y, s16 len, s16 space, u16 color, int vertical)
{
    if (len <= 0 || space <= 0)
        return;
    LCD_DrawStart(x, y, vertical ? x : x + len - 1, vertical ? y + len - 1 : y, 0);
    for (s16 i = 0; i < len; i++) {
        // With len 10 and space 3, offsets 3 to 5 and 9 are set; the last dash is simply cut off
        // at len.
        if ((i / space) & 1)
            LCD_DrawPixelXY(vertical ? x : x + i, vertical ? y + i : y, color);
    }
    LCD_DrawStop();
}

void LCD_DrawDashedHLine(s16 x, s16 y, s16 w, s16 space, u16 color)
{
    dashed_line(x, y, w, space, color, 0);
}

void LCD_DrawDashedVLine(s16 x, s16 y, s16 h, s16 space, u16 color)
{
    dashed_line(x, y, h, space, color, 1);
}

static void swap_u16(u16 *a, u16 *b)
{
    u16 t = *a;
    *a = *b;
    *b = t;
}

static int abs_diff(u16 a, u16 b) { return a > b ? a - b : b - a; }

void LCD_DrawLine(u16 x0, u16 y0, u16 x1, u16 y1, u16 color)
{
    int steep = abs_diff(y1, y0) > abs_diff(x1, x0);
    // Swapping x and y for a steep line makes the loop advance along the longer axis, so the line
    // has no gaps; the plot call swaps them back.
    if (steep) {
        swap_u16(&x0, &y0);
        swap_u16(&x1, &y1);
    }
    // The loop only counts upwards, so the ends are ordered first and ystep carries the vertical
    // direction.
    if (x0 > x1) {
        swap_u16(&x0, &x1);
        swap_u16(&y0, &y1);
    }
    s16 dx = x1 - x0;
    s16 dy = abs_diff(y1, y0);
    // Starting at half of dx centres the steps. From (0,0) to (4,2), err starts at 2, loses 2 per
    // column and regains 4 when negative, so y runs 0, 0, 1, 1, 2.
    s16 err = dx / 2;
    s16 ystep = y0 < y1 ? 1 : -1;
    u16 y = y0;
    LCD_DrawStart(0, 0, LCD_WIDTH - 1, LCD_HEIGHT - 1, 0);
    for (u32 x = x0; x <= x1; x++) {
        if (steep)
            LCD_DrawPixelXY(y, x, color);
        else
            LCD_DrawPixelXY(x, y, color);
        err -= dy;
        if (err < 0) {
            y += ystep;
            err += dx;
        }
    }
    LCD_DrawStop();
}

void LCD_DrawRect(s16 x, s16 y, s16 w, s16 h, u16 color)
{
    LCD_DrawFastHLine(x, y, w, color);
    LCD_DrawFastHLine(x, y + h - 1, w, color);
    LCD_DrawFastVLine(x, y, h, color);
    LCD_DrawFastVLine(x + w - 1, y, h, color);
}

void LCD_FillRect(s16 x, s16 y, s16 w, s16 h, u16 color)
{
    if (w <= 0 || h <= 0)
        return;
    LCD_DrawStart(x, y, x + w - 1, y + h - 1, 0);
    LCD_DrawPixels(color, (u32)w * (u32)h);
    LCD_DrawStop();
}

// The midpoint circle's stepping, shared by the circle and the corner helpers: calls
// step(x, y) for every octant point after the four cardinal ones.
struct CircleStep {
    // The sign of f decides whether y shrinks at the next step; ddF_x and ddF_y are its running
    // increments, so no squares are needed.
    s16 f, ddF_x, ddF_y, x, y;
};

static void circle_begin(struct CircleStep *c, s16 r)
{
    c->f = 1 - r;
    c->ddF_x = 1;
    c->ddF_y = -2 * r;
    c->x = 0;
    c->y = r;
}

// Steps before returning, so (0, r) is not reported and callers must cover it themselves. Radius 3
// gives (1, 3), then (2, 2), then ends because x has reached y.
static int circle_next(struct CircleStep *c)
{
    if (c->x >= c->y)
        return 0;
    if (c->f >= 0) {
        c->y--;
        c->ddF_y += 2;
        c->f += c->ddF_y;
    }
    c->x++;
    c->ddF_x += 2;
    c->f += c->ddF_x;
    return 1;
}

static void put(s16 x, s16 y, u16 color) { LCD_DrawPixelXY(x, y, color); }

void LCD_DrawCircle(u16 x0, u16 y0, u16 r, u16 color)
{
    LCD_DrawStart(0, 0, LCD_WIDTH - 1, LCD_HEIGHT - 1, 0);
    put(x0, y0 + r, color);
    put(x0, y0 - r, color);
    put(x0 + r, y0, color);
    put(x0 - r, y0, color);
    struct CircleStep c;
    circle_begin(&c, r);
    while (circle_next(&c)) {
        put(x0 + c.x, y0 + c.y, color);
        put(x0 - c.x, y0 + c.y, color);
        put(x0 + c.x, y0 - c.y, color);
        put(x0 - c.x, y0 - c.y, color);
        put(x0 + c.y, y0 + c.x, color);
        put(x0 - c.y, y0 + c.x, color);
        put(x0 + c.y, y0 - c.x, color);
        put(x0 - c.y, y0 - c.x, color);
    }
    LCD_DrawStop();
}

// Corner arcs of a rounded outline: bit 1 upper left, 2 upper right, 4 lower right,
// 8 lower left.
static void drawCircleHelper(s16 x0, s16 y0, s16 r, u8 corners, u16 color)
{
    LCD_DrawStart(0, 0, LCD_WIDTH - 1, LCD_HEIGHT - 1, 0);
    struct CircleStep c;
    circle_begin(&c, r);
    // The arcs leave out their end points on the axes; the straight edges of the rounded rectangle
    // supply them.
    while (circle_next(&c)) {
        if (corners & 0x1) {
            put(x0 - c.y, y0 - c.x, color);
            put(x0 - c.x, y0 - c.y, color);
        }
        if (corners & 0x2) {
            put(x0 + c.x, y0 - c.y, color);
            put(x0 + c.y, y0 - c.x, color);
        }
        if (corners & 0x4) {
            put(x0 + c.x, y0 + c.y, color);
            put(x0 + c.y, y0 + c.x, color);
        }
        if (corners & 0x8) {
            put(x0 - c.y, y0 + c.x, color);
            put(x0 - c.x, y0 + c.y, color);
        }
    }
    LCD_DrawStop();
}

// Half discs as vertical lines: bit 1 right half, bit 2 left half; delta stretches them.
static void fillCircleHelper(s16 x0, s16 y0, s16 r, u8 corners, s16 delta, u16 color)
{
    struct CircleStep c;
    circle_begin(&c, r);
    // The centre column is left to the caller. Each point gives two columns: (1, 3) with delta 0
    // fills column 1 with 7 pixels and column 3 with 3.
    while (circle_next(&c)) {
        if (corners & 0x1) {
            LCD_DrawFastVLine(x0 + c.x, y0 - c.y, 2 * c.y + 1 + delta, color);
            LCD_DrawFastVLine(x0 + c.y, y0 - c.x, 2 * c.x + 1 + delta, color);
        }
        if (corners & 0x2) {
            LCD_DrawFastVLine(x0 - c.x, y0 - c.y, 2 * c.y + 1 + delta, color);
            LCD_DrawFastVLine(x0 - c.y, y0 - c.x, 2 * c.x + 1 + delta, color);
        }
    }
}

void LCD_FillCircle(u16 x0, u16 y0, u16 r, u16 color)
{
    LCD_DrawFastVLine(x0, y0 - r, 2 * r + 1, color);
    fillCircleHelper(x0, y0, r, 3, 0, color);
}

void LCD_DrawRoundRect(s16 x, s16 y, s16 w, s16 h, s16 r, u16 color)
{
    // Edges stop r short of each corner. With w 20 and r 4 this one covers x + 4 to x + 15, the
    // columns of the two upper arc centres.
    LCD_DrawFastHLine(x + r, y, w - 2 * r, color);
    LCD_DrawFastHLine(x + r, y + h - 1, w - 2 * r, color);
    LCD_DrawFastVLine(x, y + r, h - 2 * r, color);
    LCD_DrawFastVLine(x + w - 1, y + r, h - 2 * r, color);
    drawCircleHelper(x + r, y + r, r, 1, color);
    drawCircleHelper(x + w - r - 1, y + r, r, 2, color);
    drawCircleHelper(x + w - r - 1, y + h - r - 1, r, 4, color);
    drawCircleHelper(x + r, y + h - r - 1, r, 8, color);
}

void LCD_FillRoundRect(s16 x, s16 y, s16 w, s16 h, s16 r, u16 color)
{
    LCD_FillRect(x + r, y, w - 2 * r, h, color);
    // This delta makes the column at c.y = r exactly h tall: for h 20 and r 4, 2 * 4 + 1 + 11 =
    // 20. The arc centres lie on the rectangle's outermost columns, so no gap remains.
    fillCircleHelper(x + w - r - 1, y + r, r, 1, h - 2 * r - 1, color);
    fillCircleHelper(x + r, y + r, r, 2, h - 2 * r - 1, color);
}

void LCD_DrawTriangle(u16 x0, u16 y0, u16 x1, u16 y1, u16 x2, u16 y2, u16 color)
{
    LCD_DrawLine(x0, y0, x1, y1, color);
    LCD_DrawLine(x1, y1, x2, y2, color);
    LCD_DrawLine(x2, y2, x0, y0, color);
}

// Takes the ends in either order, since the fill does not track which edge is on the left.
static void span(s32 a, s32 b, s32 y, u16 color)
{
    if (a > b) {
        s32 t = a;
        a = b;
        b = t;
    }
    LCD_DrawFastHLine(a, y, b - a + 1, color);
}

void LCD_FillTriangle(u16 x0, u16 y0, u16 x1, u16 y1, u16 x2, u16 y2, u16 color)
{
    // Three compare-and-swap steps sort the corners so that y0 <= y1 <= y2.
    if (y0 > y1) {
        swap_u16(&y0, &y1);
        swap_u16(&x0, &x1);
    }
    if (y1 > y2) {
        swap_u16(&y2, &y1);
        swap_u16(&x2, &x1);
    }
    if (y0 > y1) {
        swap_u16(&y0, &y1);
        swap_u16(&x0, &x1);
    }
    // All corners share one row, so dy02 would be a zero divisor below; one span over the extreme
    // x values covers the triangle.
    if (y0 == y2) {
        u16 a = x0, b = x0;
        if (x1 < a) a = x1;
        if (x1 > b) b = x1;
        if (x2 < a) a = x2;
        if (x2 > b) b = x2;
        span(a, b, y0, color);
        return;
    }
    s32 dx01 = x1 - x0, dy01 = y1 - y0, dx02 = x2 - x0, dy02 = y2 - y0;
    s32 dx12 = x2 - x1, dy12 = y2 - y1;
    s32 sa = 0, sb = 0;
    // Row y1 belongs to the lower loop unless the bottom is flat; then the upper loop takes it and
    // the lower one, whose dy12 would be 0, does not run.
    s32 last = y1 == y2 ? y1 : y1 - 1;
    s32 y;
    // dy01 is 0 only when the upper part is empty (y0 = y1 < y2): then the loop is skipped.
    for (y = y0; y <= last; y++) {
        // Dividing the accumulated numerator afresh on each row keeps rounding errors from adding
        // up.
        s32 a = x0 + sa / dy01;
        s32 b = x0 + sb / dy02;
        sa += dx01;
        sb += dx02;
        span(a, b, y, color);
    }
    sa = dx12 * (y - y1);
    sb = dx02 * (y - y0);
    for (; y <= y2; y++) {
        s32 a = x1 + sa / dy12;
        s32 b = x0 + sb / dy02;
        sa += dx12;
        sb += dx02;
        span(a, b, y, color);
    }
}

void LCD_DrawRLE(const u8 *data, int len, u32 color)
{
    for (int i = 0; i < len; i++) {
        // Byte 0x85 gives five pixels in color and 0x03 three of colour 0; a zero count gives
        // none.
        u32 c = (data[i] & 0x80) ? color : 0;
        for (int n = data[i] & 0x7f; n > 0; n--)
            LCD_DrawPixel(c);
    }
}

void LCD_DrawUSBLogo(int lcd_width, int lcd_height)
{
    // The header takes six bytes; len counts only the run bytes after it.
    int w = (usb_logo[0] << 8) | usb_logo[1];
    int h = (usb_logo[2] << 8) | usb_logo[3];
    int len = (usb_logo[4] << 8) | usb_logo[5];
    int x = (lcd_width - w) / 2;
    int y = (lcd_height - h) / 2;
    LCD_DrawStart(x, y, x + w - 1, y + h - 1, 0);
    LCD_DrawRLE(usb_logo + 6, len, 0xFFFF);
    LCD_DrawStop();
}
