// Font engine. Only the range table is kept in memory; the file is unbuffered and every
// glyph lookup reads its two 3-byte offsets again.
#include "screen/font.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/util.h"
#include <stdio.h>
#include <string.h>
#include <strings.h>

char FontNames[NUM_FONTS][FONT_NAME_LEN + 1];

static struct {
    u8 font;                                 // open font id, 0 = none
    FILE *fh;                                // its file, NULL while none is open
    u8 glyph[GLYPH_BUF_LEN];                 // one glyph's columns, or two offsets
    u8 height;                               // pixels
    u16 range[MAX_FONT_RANGES + 1][2];       // first, last code point; ends with 0, 0
    u32 left_margin, x, y;                   // text cursor
    u16 color;                               // text colour
} cur_str;

static int name_ok(const char *name)
{
    size_t len = strlen(name);
    return len > 0 && len <= FONT_NAME_LEN && !strchr(name, '/') && !strchr(name, '\\');
}

u8 FONT_GetFromString(const char *name)
{
    if (!name_ok(name)) {
        CONSOLE_Printf("Unknown font: %s\n", name);
        return 0;
    }
    for (int i = 0; i < NUM_FONTS; i++) {
        if (!FontNames[i][0]) {
            strcpy(FontNames[i], name);
            return i + 1;
        }
        if (strcasecmp(FontNames[i], name) == 0)
            return i + 1;
    }
    CONSOLE_Printf("Unknown font: %s\n", name);
    return 0;
}

static void close_font(void)
{
    if (cur_str.fh)
        fclose(cur_str.fh);
    cur_str.fh = NULL;
    cur_str.font = 0;
    cur_str.height = 0;
}

static int read_range_table(void)
{
    for (int i = 0; i <= MAX_FONT_RANGES; i++) {
        u8 e[4];
        if (fread(e, 1, 4, cur_str.fh) != 4) {
            CONSOLE_Printf("Failed to parse font range table\n");
            return 0;
        }
        cur_str.range[i][0] = e[0] | (e[1] << 8);
        cur_str.range[i][1] = e[2] | (e[3] << 8);
        if (!cur_str.range[i][0] && !cur_str.range[i][1])
            return 1;
    }
    CONSOLE_Printf("Font has more than %d ranges\n", MAX_FONT_RANGES);
    return 0;
}

static int open_font(unsigned int id)
{
    close_font();
    if (id == 0)
        return 1;
    if (id > NUM_FONTS || !FontNames[id - 1][0])
        return 0;
    char path[32];
    snprintf(path, sizeof(path), "media/%s.fon", FontNames[id - 1]);
    FILE *fh = FS_OpenRead(path);
    if (!fh) {
        CONSOLE_Printf("Couldn't open font file: %s\n", path);
        return 0;
    }
    setvbuf(fh, NULL, _IONBF, 0);
    cur_str.fh = fh;
    if (fread(&cur_str.height, 1, 1, fh) != 1) {
        CONSOLE_Printf("Failed to read height from font\n");
        close_font();
        return 0;
    }
    cur_str.font = id;
    if (!read_range_table()) {
        close_font();
        return 0;
    }
    return 1;
}

u8 LCD_SetFont(unsigned int id)
{
    u8 old = cur_str.font;
    if (id == old)
        return old;
    if (!open_font(id))
        open_font(old);
    return old;
}

u8 LCD_GetFont(void) { return cur_str.font; }

void LCD_SetFontColor(u16 color) { cur_str.color = color; }

static u32 get24(const u8 *p) { return p[0] | (p[1] << 8) | ((u32)p[2] << 16); }

// Start and end offsets of the glyph for c; 0 when they cannot be read. A code point no
// range covers lands on the first offset, the first glyph of the file.
static int get_char_range(u32 c, u32 *begin, u32 *end)
{
    if (!cur_str.fh)
        return 0;
    u32 count = 0;
    u32 pos = 5;  // height byte and the terminating range entry
    for (int i = 0; cur_str.range[i][0] || cur_str.range[i][1]; i++) {
        u32 first = cur_str.range[i][0], last = cur_str.range[i][1];
        if (c >= first && c <= last)
            pos += 3 * (count + c - first);
        else if (last >= first)  // a reversed range holds no characters
            count += last - first + 1;
        pos += 4;
    }
    if (fseek(cur_str.fh, (long)pos, SEEK_SET) != 0 || fread(cur_str.glyph, 1, 6, cur_str.fh) != 6)
        return 0;
    *begin = get24(cur_str.glyph);
    *end = get24(cur_str.glyph + 3);
    return 1;
}

static u8 bytes_per_column(void) { return (cur_str.height - 1) / 8 + 1; }

// Width of c in columns without reading its bitmap.
static u16 get_width(u32 c)
{
    u32 begin, end;
    if (!get_char_range(c, &begin, &end) || end <= begin)
        return 0;
    u32 w = (end - begin) / bytes_per_column();
    return w > 0xFFFF ? 0xFFFF : w;
}

// Reads the glyph of c into the buffer, cut to whole columns that fit; gives its width.
static u16 char_offset(u32 c)
{
    u32 begin, end;
    if (!get_char_range(c, &begin, &end) || end <= begin)
        return 0;
    u8 b = bytes_per_column();
    u32 width = (end - begin) / b;
    if (width * b > GLYPH_BUF_LEN) {
        CONSOLE_Printf("Character '%04d' is larger than allowed size\n", (int)c);
        width = GLYPH_BUF_LEN / b;
    }
    memset(cur_str.glyph, 0, sizeof(cur_str.glyph));
    if (fseek(cur_str.fh, (long)begin, SEEK_SET) == 0)
        (void)!fread(cur_str.glyph, 1, width * b, cur_str.fh);  // a short glyph stays blank
    return width;
}

// Draws the glyph of c and gives the width it took (0 when not found or no font is open).
static u16 draw_char(unsigned int x, unsigned int y, u32 c)
{
    if (!cur_str.fh)
        return 0;
    u16 width = char_offset(c);
    if (!width) {
        CONSOLE_Printf("Could not locate character U-%04x\n", (int)c);
        return 0;
    }
    u8 b = bytes_per_column();
    LCD_DrawStart(x, y, x + width - 1, y + cur_str.height - 1, 0);
    for (unsigned i = 0; i < width; i++) {
        const u8 *col = cur_str.glyph + i * b;
        for (unsigned j = 0; j < cur_str.height; j++) {
            if (col[j / 8] & (1 << (j % 8)))
                LCD_DrawPixelXY(x + i, y + j, cur_str.color);
        }
    }
    LCD_DrawStop();
    return width;
}

void LCD_PrintCharXY(unsigned int x, unsigned int y, u32 c) { draw_char(x, y, c); }

void LCD_SetXY(unsigned int x, unsigned int y)
{
    cur_str.left_margin = x;
    cur_str.x = x;
    cur_str.y = y;
}

void LCD_PrintChar(u32 c)
{
    if (c == '\n') {
        cur_str.x = cur_str.left_margin;
        cur_str.y += cur_str.height + 1;
        return;
    }
    cur_str.x += draw_char(cur_str.x, cur_str.y, c) + 1;
}

// Next code point of a UTF-8 text; an invalid lead byte is skipped.
static const char *next_char(const char *str, s32 *c)
{
    const char *next = utf8_to_u32(str, c);
    if (next)
        return next;
    *c = -1;
    return str + 1;
}

void LCD_PrintString(const char *str)
{
    while (*str) {
        s32 c;
        str = next_char(str, &c);
        if (c >= 0)
            LCD_PrintChar(c);
    }
}

void LCD_PrintStringXY(unsigned int x, unsigned int y, const char *str)
{
    LCD_SetXY(x, y);
    LCD_PrintString(str);
}

void LCD_GetCharDimensions(u32 c, u16 *width, u16 *height)
{
    *height = cur_str.height;
    *width = get_width(c);
}

void LCD_GetStringDimensions(const u8 *str, u16 *width, u16 *height)
{
    const char *s = (const char *)str;
    u32 line = 0, w = 0, h = cur_str.height;
    while (*s) {
        s32 c;
        s = next_char(s, &c);
        if (c < 0)
            continue;
        if (c == '\n') {
            h += cur_str.height + 1;
            if (line > w)
                w = line;
            line = 0;
        } else {
            line += get_width(c) + 1;
        }
    }
    if (line > w)
        w = line;
    *width = w > 0xFFFF ? 0xFFFF : w;
    *height = h > 0xFFFF ? 0xFFFF : h;
}
