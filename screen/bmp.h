// 16-bit BMP images drawn from files: opaque RGB565 (plain or bit fields) and one-bit-alpha
// 1-5-5-5 pictures. Rows are read one at a time into a fixed buffer; every failure prints
// one "DEBUG: ..." line and leaves the screen as it was.
#pragma once
#include "core/common.h"

#define IMAGE_ROW_PIXELS 480  // widest window a single read can draw

// Draws the w x h window whose top-left corner is (x_off, y_off) in the image at screen
// (x, y). A negative w or h means the image's full width or height; 0 draws nothing. A
// missing file clears a positive window's area.
void LCD_DrawWindowedImageFromFile(u16 x, u16 y, const char *file, s16 w, s16 h, u16 x_off,
                                   u16 y_off);
// The whole image.
void LCD_DrawImageFromFile(u16 x, u16 y, const char *file);
// True with the image size when the file opens and starts with "BM".
u8 LCD_ImageDimensions(const char *file, u16 *w, u16 *h);
// True only for a bit-field BMP with the 1-5-5-5 masks (alpha 0x8000).
u8 LCD_ImageIsTransparent(const char *file);
