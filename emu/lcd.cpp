// LCD pixel sink: each logical pixel is a 2 x 2 block of the RGB picture gui.pixels.
#include "core/hardware.h"
#include "emu/emu.h"
#include "emu/host.h"
#include <string.h>

// Drawing shares one cursor here: LCD_DrawStart sets the window and direction, LCD_DrawPixel
// writes and advances, LCD_DrawStop asks the back end to repaint. Both back ends zero the record
// on opening, so the picture reads as dark until LCD_Clear.
struct EmuGui gui;

static void put_pixel(unsigned colour)
{
    // The cursor is unsigned: stepping up from row 0 wraps ypos to 65535, which this test also
    // drops.
    if (gui.xpos < LCD_WIDTH && gui.ypos < LCD_HEIGHT) {  // off-screen pixels are dropped
        u8 v = colour ? 0x00 : 0xAA;
        if (!gui.dirty) {
            gui.dirty = 1;
            gui.dirty_x0 = gui.dirty_x1 = gui.xpos;
            gui.dirty_y0 = gui.dirty_y1 = gui.ypos;
        } else {
            if (gui.xpos < gui.dirty_x0) gui.dirty_x0 = gui.xpos;
            if (gui.xpos > gui.dirty_x1) gui.dirty_x1 = gui.xpos;
            if (gui.ypos < gui.dirty_y0) gui.dirty_y0 = gui.ypos;
            if (gui.ypos > gui.dirty_y1) gui.dirty_y1 = gui.ypos;
        }
        for (int dy = 0; dy < 2; dy++) {
            // Pixel (3, 5) starts at byte (10 * 256 + 6) * 3 = 7698; six bytes cover two RGB
            // pixels, and the second pass fills row 11.
            u8 *p = &gui.pixels[((gui.ypos * 2 + dy) * LOGICAL_LCD_WIDTH + gui.xpos * 2) * 3];
            memset(p, v, 6);
        }
    }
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
    host->process_events();
    host->flush();
}

// Wraps at xend only; yend is not checked, so surplus pixels run on into further rows.
void LCD_DrawPixel(unsigned colour)
{
    put_pixel(colour);
    gui.xpos++;
    if (gui.xpos > gui.xend) {
        gui.xpos = gui.xstart;
        gui.ypos += gui.dir;
    }
}

void LCD_DrawPixelXY(u16 x, u16 y, unsigned colour)
{
    gui.xstart = x;
    gui.xpos = x;
    gui.ypos = y;
    LCD_DrawPixel(colour);
}

void LCD_DrawStop(void)
{
    // Marking comes first so that the event pass can repaint the area.
    host->redraw_lcd();
    host->process_events();
}

int EMU_PixelDark(int x, int y)
{
    if (x < 0 || y < 0 || x >= LCD_WIDTH || y >= LCD_HEIGHT)
        return 0;
    return gui.pixels[((y * 2) * LOGICAL_LCD_WIDTH + x * 2) * 3] == 0;
}
