// Bitmap fonts from "media/NAME.fon" and text drawn at a cursor that understands newlines.
// One font is current and its file stays open; glyphs are read from the file when drawn.
// With no font open nothing is read or drawn: every glyph then measures 0 x 0.
#pragma once
#include "core/common.h"

#define NUM_FONTS 10          // font ids 1..10; 0 = no font
#define FONT_NAME_LEN 8       // characters of a font name
#define MAX_FONT_RANGES 20    // code point ranges a font file may have
#define GLYPH_BUF_LEN 80      // bytes of the largest glyph drawn whole

// Registered font names, slot id-1; filled in the order first asked for, never emptied.
extern char FontNames[NUM_FONTS][FONT_NAME_LEN + 1];

// Font id for a name (case-insensitive), registering it in the first free slot. Gives 0
// with "Unknown font: NAME" when all slots hold other names, or when the name is empty,
// longer than 8 characters or holds a path separator.
u8 FONT_GetFromString(const char *name);
// Makes the font current and gives the previous id. A font that cannot be opened leaves
// the previous one current (it is opened again).
u8 LCD_SetFont(unsigned int id);
u8 LCD_GetFont(void);
// Colour of all later text (RGB565; 0 clears).
void LCD_SetFontColor(u16 color);
// Left margin and current x to x, current y to y.
void LCD_SetXY(unsigned int x, unsigned int y);
// UTF-8 text from the cursor; newline returns to the left margin one line lower.
void LCD_PrintString(const char *str);
void LCD_PrintStringXY(unsigned int x, unsigned int y, const char *str);
// One character at the cursor, advancing it by its width + 1; 10 is a newline.
void LCD_PrintChar(u32 c);
// One glyph with its top-left corner at (x, y); the cursor stays. Only set bits are drawn.
void LCD_PrintCharXY(unsigned int x, unsigned int y, u32 c);
// Glyph width in columns and the font height.
void LCD_GetCharDimensions(u32 c, u16 *width, u16 *height);
// Size of the box LCD_PrintString would cover, including the blank column after the last
// character of the widest line.
void LCD_GetStringDimensions(const u8 *str, u16 *width, u16 *height);
