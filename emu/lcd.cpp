// LCD pixel sink: each logical pixel is a 2 x 2 block of the RGB picture gui.pixels.
#include "core/hardware.h"
#include "emu/emu.h"
#include "emu/host.h"
#include <string.h>

// Drawing shares one cursor here: LCD_DrawStart sets the window and direction, LCD_DrawPixel
// writes and advances, LCD_DrawStop asks the back end to repaint. Both back ends zero the record
// on opening, so the picture reads as dark until LCD_Clear.
struct EmuGui gui;

// count pixels of row gui.ypos from column x on; off-screen pixels are dropped.
static void put_run(unsigned colour, u32 x, u32 count)
{
    if (gui.ypos >= LCD_HEIGHT || x >= LCD_WIDTH)
        return;
    u32 x1 = x + count - 1 < LCD_WIDTH ? x + count - 1 : LCD_WIDTH - 1;
    u16 y = gui.ypos;
    if (!gui.dirty) {
        gui.dirty = 1;
        gui.dirty_x0 = (u16)x;
        gui.dirty_x1 = (u16)x1;
        gui.dirty_y0 = gui.dirty_y1 = y;
    } else {
        if (x < gui.dirty_x0) gui.dirty_x0 = (u16)x;
        if (x1 > gui.dirty_x1) gui.dirty_x1 = (u16)x1;
        if (y < gui.dirty_y0) gui.dirty_y0 = y;
        if (y > gui.dirty_y1) gui.dirty_y1 = y;
    }
    u8 v = colour ? 0x00 : 0xAA;
    u8 *p = &gui.pixels[(y * 2 * LOGICAL_LCD_WIDTH + x * 2) * 3];
    if (x1 == x) {  // one pixel, the usual case of text and lines: a fixed-size fill
        memset(p, v, 6);
        memset(p + LOGICAL_LCD_WIDTH * 3, v, 6);
        return;
    }
    for (int dy = 0; dy < 2; dy++)
        memset(p + dy * LOGICAL_LCD_WIDTH * 3, v, (x1 - x + 1) * 6);
}

void LCD_Init(void) { host->open_window(); }

void LCD_Clear(unsigned colour)
{
    (void)colour;  // always the background grey
    memset(gui.pixels, 0xAA, sizeof(gui.pixels));
    gui.dirty = 1;
    gui.dirty_x0 = gui.dirty_y0 = 0;
    gui.dirty_x1 = LCD_WIDTH - 1;
    gui.dirty_y1 = LCD_HEIGHT - 1;
    host->redraw_lcd();
}

void LCD_DrawStart(u16 x0, u16 y0, u16 x1, u16 y1, int dir)
{
    gui.xstart = x0;
    gui.ystart = y0;
    gui.xend = x1;
    gui.yend = y1;
    gui.xpos = x0;
    if (dir) {
        gui.ypos = y1;
        gui.dir = -1;
    } else {
        gui.ypos = y0;
        gui.dir = 1;
    }
    gui.draw_windows++;
}

void LCD_DrawPixel(unsigned colour)
{
    put_run(colour, gui.xpos, 1);
    gui.xpos++;
    if (gui.xpos > gui.xend) {
        gui.xpos = gui.xstart;
        gui.ypos += gui.dir;
    }
}

void LCD_DrawPixels(unsigned colour, u32 count)
{
    while (count) {
        // A cursor right of the window's end (or an end the column cannot pass) moves by
        // the pixel rules alone.
        if (gui.xpos > gui.xend || gui.xend == 0xFFFF) {
            LCD_DrawPixel(colour);
            count--;
            continue;
        }
        u32 run = gui.xend - gui.xpos + 1u;
        if (run > count)
            run = count;
        put_run(colour, gui.xpos, run);
        count -= run;
        gui.xpos = (u16)(gui.xpos + run);
        if (gui.xpos > gui.xend) {
            gui.xpos = gui.xstart;
            gui.ypos += gui.dir;
        }
    }
}

void LCD_DrawPixelXY(u16 x, u16 y, unsigned colour)
{
    gui.xstart = x;
    gui.xpos = x;
    gui.ypos = y;
    LCD_DrawPixel(colour);
}

// The window shows the frame when the main loop next lets its events in.
void LCD_DrawStop(void) { host->redraw_lcd(); }

int EMU_PixelDark(int x, int y)
{
    if (x < 0 || y < 0 || x >= LCD_WIDTH || y >= LCD_HEIGHT)
        return 0;
    return gui.pixels[((y * 2) * LOGICAL_LCD_WIDTH + x * 2) * 3] == 0;
}
