// Display-only graphs: the bar graph (bars and trim indicators) and the XY graph (a curve
// over a grid with its points). Values come from callbacks at drawing time.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "screen/lcd_draw.h"

// Side of the square drawn for a point. It is odd, so the square reaches 5 / 2 = 2 pixels to each
// side of its centre.
#define POINT_SIZE 5

struct GuiObject *GUI_CreateBarGraph(struct guiBarGraph *graph, u16 x, u16 y, u16 width,
                                     u16 height, s16 min, s16 max, u8 direction,
                                     guiBarCallback CallBack, void *cb_data)
{
    struct GuiObject *obj = &graph->header;
    // gui_create clears the whole record and links it into the object list, so the fields are
    // filled in only after it.
    gui_create(obj, sizeof(*graph), TYPE_BARGRAPH, 0, x, y, width, height);
    graph->min = min;
    graph->max = max;
    graph->direction = direction;
    graph->CallBack = CallBack;
    graph->cb_data = cb_data;
    return obj;
}

// Share of span covered by v in min..max (0 for an empty range).
static int scaled(int span, int v, int min, int max)
{
    // Multiplies before dividing, as the integer division would otherwise lose the fraction: span
    // 50 with v 25 in -100..100 gives 50 * 125 / 200 = 31.
    return max > min ? span * (v - min) / (max - min) : 0;
}

static void bar_rest(int x, int y, int w, int h, const struct disp_bargraph *colors)
{
    // A full bar leaves nothing to paint here.
    if (w <= 0 || h <= 0)
        return;
    // During a full drawing GUI_DrawBackground skips such an area, as the screen has been cleared
    // already.
    if (Display.flags & BAR_TRANSPARENT)
        GUI_DrawBackground(x, y, w, h);
    else
        LCD_FillRect(x, y, w, h, colors->bg_color);
}

// A trim indicator's column (horizontal) or row offset p of value u.
static int trim_pos(int len, int u, int min, int max) { return scaled(len - 1, u, min, max); }

// Expects v already limited to min..max, and the outline drawn before it, because the marker runs
// across the frame.
static void draw_trim(const struct guiBarGraph *g, int v)
{
    const struct guiBox *b = &g->header.box;
    int x = b->x, y = b->y, w = b->width, h = b->height;
    // Erases the old marker inside the frame.
    GUI_DrawBackground(x + 1, y + 1, w - 2, h - 2);
    // Only a symmetric range beyond 100, up to 200, gets extra ticks at 100 and -100; at exactly
    // 100 they would fall on the ends.
    const u8 ticks100 = g->max > 100 && g->max <= 200 && -g->min == g->max;
    const int centre = (g->max + g->min) / 2;
    if (g->direction == TRIM_VERTICAL) {
        int marks[3] = {y + (h - 1) / 2, 0, 0};
        int n = 1;
        if (ticks100) {
            // Rows count downwards, so the offset is taken from the bottom: with h 51 and
            // -125..125, value 100 has offset 45 and lands on y + 5, value -100 on y + 45.
            marks[n++] = y + h - trim_pos(h, 100, g->min, g->max) - 1;
            marks[n++] = y + h - trim_pos(h, -100, g->min, g->max) - 1;
        }
        for (int i = 0; i < n; i++) {
            // Each tick is two pixels long, one on the frame and one outside it.
            LCD_DrawFastHLine(x - 1, marks[i], 2, 1);
            LCD_DrawFastHLine(x + w - 1, marks[i], 2, 1);
        }
        int row = y + h - trim_pos(h, v, g->min, g->max) - 1;
        // The marker is three pixels thick at the exact centre, so that the neutral setting stands
        // out from its neighbours.
        if (v == centre)
            LCD_FillRect(x, row - 1, w, 3, 1);
        else
            LCD_DrawFastHLine(x, row, w, 1);
        return;
    }
    // The inverted form mirrors the offset: with w 101 and -100..100, value 100 gives x + 100
    // normally and x + 0 inverted.
    auto column = [&](int u) {
        int p = trim_pos(w, u, g->min, g->max);
        return g->direction == TRIM_HORIZONTAL ? x + p : x + w - p - 1;
    };
    int marks[3] = {x + (w - 1) / 2, 0, 0};
    int n = 1;
    if (ticks100) {
        marks[n++] = column(100);
        marks[n++] = column(-100);
    }
    for (int i = 0; i < n; i++) {
        LCD_DrawFastVLine(marks[i], y - 1, 2, 1);
        LCD_DrawFastVLine(marks[i], y + h - 1, 2, 1);
    }
    int col = column(v);
    if (v == centre)
        LCD_FillRect(col - 1, y, 3, h, 1);
    else
        LCD_DrawFastVLine(col, y, h, 1);
}

void GUI_DrawBarGraph(struct GuiObject *obj)
{
    struct guiBarGraph *g = (struct guiBarGraph *)obj;
    const struct guiBox *b = &obj->box;
    // Relies on the trim directions following the bar ones in the enum; an unknown direction also
    // takes the trim colours for its frame.
    const u8 trim = g->direction >= TRIM_HORIZONTAL;
    const struct disp_bargraph *colors = trim ? &Display.trim : &Display.bargraph;
    LCD_DrawRect(b->x, b->y, b->width, b->height, colors->outline_color);
    int v = g->CallBack ? g->CallBack(g->cb_data) : 0;
    // Keeps the fill and the marker inside the box. Without a callback the 0 is limited too, so a
    // range of 10..50 shows 10.
    if (v > g->max)
        v = g->max;
    else if (v < g->min)
        v = g->min;
    int x = b->x + 1, y = b->y + 1, w = b->width - 2, h = b->height - 2;
    switch (g->direction) {
    case BAR_HORIZONTAL: {
        int l = scaled(w, v, g->min, g->max);
        LCD_FillRect(x, y, l, h, 1);
        // The rest starts where the fill ends, so together they cover the interior and a shorter
        // bar leaves no old pixels.
        bar_rest(x + l, y, w - l, h, colors);
        break;
    }
    case BAR_VERTICAL: {
        int l = scaled(h, v, g->min, g->max);
        int m = h - l;
        LCD_FillRect(x, y + m, w, l, 1);
        bar_rest(x, y, w, m, colors);
        break;
    }
    case TRIM_HORIZONTAL:
    case TRIM_INVHORIZONTAL:
    case TRIM_VERTICAL: draw_trim(g, v); break;
    default: break;  // frame only
    }
}

struct GuiObject *GUI_CreateXYGraph(struct guiXYGraph *graph, u16 x, u16 y, u16 width,
                                    u16 height, s16 min_x, s16 min_y, s16 max_x, s16 max_y,
                                    u16 gridx, u16 gridy, guiXYCallback CallBack,
                                    guiPointCallback point_cb, guiTouchCallback touch_cb,
                                    void *cb_data)
{
    struct GuiObject *obj = &graph->header;
    gui_create(obj, sizeof(*graph), TYPE_XYGRAPH, 0, x, y, width, height);
    graph->min_x = min_x;
    graph->min_y = min_y;
    graph->max_x = max_x;
    graph->max_y = max_y;
    graph->grid_x = gridx;
    graph->grid_y = gridy;
    graph->CallBack = CallBack;
    graph->point_cb = point_cb;
    graph->touch_cb = touch_cb;
    graph->cb_data = cb_data;
    return obj;
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void GUI_DrawXYGraph(struct GuiObject *obj)
{
    struct guiXYGraph *g = (struct guiXYGraph *)obj;
    const struct disp_xygraph *c = &Display.xygraph;
    const int x = obj->box.x, y = obj->box.y, w = obj->box.width, h = obj->box.height;
    if (w == 0 || h == 0)
        return;
    // Counts of values with both ends included: -100..100 gives 201, and equal ends give 1, not a
    // zero divisor.
    const int X = g->max_x - g->min_x + 1, Y = g->max_y - g->min_y + 1;
    LCD_FillRect(x, y, w, h, c->bg_color);
    // A step of 0 would never end the loop. Lines are counted from the minimum, not from zero, and
    // leave out both ends; zero is left to the axis.
    if (g->grid_x)
        for (int u = g->min_x + g->grid_x; u < g->max_x; u += g->grid_x)
            if (u != 0)
                LCD_DrawFastVLine(x + (u - g->min_x) * w / X, y, h, c->grid_color);
    if (g->grid_y)
        for (int u = g->min_y + g->grid_y; u < g->max_y; u += g->grid_y)
            if (u != 0)
                LCD_DrawFastHLine(x, y + h - (u - g->min_y) * h / Y, w, c->grid_color);
    // Zero must lie strictly inside the range, which also keeps the divisor above zero.
    if (g->min_x < 0 && g->max_x > 0)
        LCD_DrawFastVLine(x + w * -g->min_x / (g->max_x - g->min_x), y, h, c->axis_color);
    if (g->min_y < 0 && g->max_y > 0)
        LCD_DrawFastHLine(x, y + h - h * -g->min_y / (g->max_y - g->min_y), w, c->axis_color);
    if (g->CallBack) {
        int px = 0, py = 0;
        for (int i = 0; i < w; i++) {
            // One sample per pixel column. As i stays below w, xv never passes max_x: with w 50
            // and -100..100, column 25 samples 0 and the last column 96.
            int xv = g->min_x + X * i / w;
            int yv = g->CallBack((s16)xv, g->cb_data);
            // A value beyond the range is drawn at the box's edge, not over its neighbours.
            int nx = x + i, ny = clamp(y + h - (yv - g->min_y) * h / Y - 1, y, y + h - 1);
            // The first sample has no predecessor and only sets the start of the line.
            if (i)
                LCD_DrawLine(px, py, nx, ny, c->fg_color);
            px = nx;
            py = ny;
        }
    }
    if (g->point_cb) {
        s16 vx, vy;
        // Points are asked for from index 0 until the callback returns false. The int counter lets
        // the loop stop after 256, where a u8 would wrap to 0.
        for (int i = 0; i < 256 && g->point_cb(&vx, &vy, (u8)i, g->cb_data); i++) {
            int cx = x + (vx - g->min_x) * w / X, cy = y + h - (vy - g->min_y) * h / Y;
            // Clips the square to the box, with x1 and y1 exclusive: a centre at x + 1 gives x..x
            // + 4, four pixels wide.
            int x0 = clamp(cx - POINT_SIZE / 2, x, x + w), x1 = clamp(cx + POINT_SIZE / 2 + 1, x, x + w);
            int y0 = clamp(cy - POINT_SIZE / 2, y, y + h), y1 = clamp(cy + POINT_SIZE / 2 + 1, y, y + h);
            LCD_FillRect(x0, y0, x1 - x0, y1 - y0, c->point_color);
        }
    }
    // Drawn last because the curve and points may touch the border; an outline in the background
    // colour means none.
    if (c->outline_color != c->bg_color)
        LCD_DrawRect(x, y, w, h, c->outline_color);
}

u8 GUI_TouchXYGraph(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    (void)press_type;
    struct guiXYGraph *g = (struct guiXYGraph *)obj;
    const struct guiBox *b = &obj->box;
    if (!g->touch_cb || !coords || b->width == 0 || b->height == 0)
        return 0;
    const int X = g->max_x - g->min_x + 1, Y = g->max_y - g->min_y + 1;
    // Reverses the drawing's scale: 25 pixels into a width of 50 over -100..100 gives -100 + 25 *
    // 201 / 50 = 0.
    int xv = g->min_x + (coords->x - b->x) * X / b->width;
    // The bottom pixel row gives min_y, since screen rows run against the values.
    int yv = (b->y + b->height - coords->y - 1) * Y / b->height + g->min_y;
    if (!g->touch_cb((s16)xv, (s16)yv, g->cb_data))
        return 0;
    // Only marks the graph dirty; the next refresh draws it with the changed values.
    _GUI_Redraw(obj);
    return 1;
}
