// Shape primitives, run-length pictures and the USB logo, drawn through the LCD pixel sink.
// Coordinates are screen pixels, (0,0) top-left. Nothing here clips: the sink drops every
// pixel outside the screen. Colour 0 clears a pixel, any other colour sets it.
#pragma once
#include "core/common.h"

// Column of h pixels from (x, y) downwards; h <= 0 draws nothing.
void LCD_DrawFastVLine(s16 x, s16 y, s16 h, u16 color);
// Row of w pixels from (x, y) rightwards; w <= 0 draws nothing.
void LCD_DrawFastHLine(s16 x, s16 y, s16 w, u16 color);
// Pixel x+i (y+i) is set where i / space is odd: a gap first, then dashes; others untouched.
void LCD_DrawDashedHLine(s16 x, s16 y, s16 w, s16 space, u16 color);
void LCD_DrawDashedVLine(s16 x, s16 y, s16 h, s16 space, u16 color);
// Bresenham line, both end points included; the same pixels whichever end comes first.
void LCD_DrawLine(u16 x0, u16 y0, u16 x1, u16 y1, u16 color);
// Outline and filled w x h rectangles with the top-left corner at (x, y).
void LCD_DrawRect(s16 x, s16 y, s16 w, s16 h, u16 color);
void LCD_FillRect(s16 x, s16 y, s16 w, s16 h, u16 color);
// Rectangles with corners of radius r (r <= min(w, h) / 2).
void LCD_DrawRoundRect(s16 x, s16 y, s16 w, s16 h, s16 r, u16 color);
void LCD_FillRoundRect(s16 x, s16 y, s16 w, s16 h, s16 r, u16 color);
// Midpoint circle of radius r around (x0, y0); radius 0 is one pixel.
void LCD_DrawCircle(u16 x0, u16 y0, u16 r, u16 color);
void LCD_FillCircle(u16 x0, u16 y0, u16 r, u16 color);
// Triangle outline (p0-p1, p1-p2, p2-p0) and fill by horizontal spans.
void LCD_DrawTriangle(u16 x0, u16 y0, u16 x1, u16 y1, u16 x2, u16 y2, u16 color);
void LCD_FillTriangle(u16 x0, u16 y0, u16 x1, u16 y1, u16 x2, u16 y2, u16 color);

// Streams run-length data into the window the caller opened: each byte is a run of
// (byte & 0x7f) pixels, in color when bit 7 is set, else colour 0.
void LCD_DrawRLE(const u8 *data, int len, u32 color);
// The USB trident centred on a screen of the given size (corner (4, 5) on 128 x 64).
void LCD_DrawUSBLogo(int lcd_width, int lcd_height);

// The logo record: big-endian width, height and data length, then the runs.
extern const u8 usb_logo[];
