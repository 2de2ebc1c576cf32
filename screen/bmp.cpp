// BMP reader. The header is checked before anything is drawn; a short read later ends the
// drawing at that row.
#include "screen/bmp.h"
#include "core/console.h"
#include "core/hardware.h"
#include "screen/lcd_draw.h"
#include <stdio.h>

// Draws a window of a 16-bit BMP row by row from the file to the LCD, and answers size and
// transparency questions from the header alone. The drawing function settles format, masks and
// bounds first, then seeks to the window's lowest row, opens the LCD window and repeats read,
// paint, seek until the top row. image_buf holds the header before it holds pixels, so every
// header value must be taken out before the first row is read. The two query functions read into
// buffers of their own and leave image_buf alone.
#define BMP_HEADER_LEN 70

// One buffer for the header and then for one row of pixels.
static u8 image_buf[IMAGE_ROW_PIXELS * 2];

static u16 get16(const u8 *p) { return p[0] | (p[1] << 8); }
// The cast keeps the upper half from being shifted into the sign bit of an int. Bytes 36 00 01 00
// (hex) give 0x00010036.
static u32 get32(const u8 *p) { return get16(p) | ((u32)get16(p + 2) << 16); }

enum { MASKS_OTHER, MASKS_OPAQUE, MASKS_TRANSPARENT };

// Which of the two known sets the four bit-field masks (low halves) form.
static int mask_kind(const u8 *hdr)
{
    u16 r = get16(hdr + 54), g = get16(hdr + 58), b = get16(hdr + 62), a = get16(hdr + 66);
    if (r == 0x7C00 && g == 0x03E0 && b == 0x001F && a == 0x8000)
        return MASKS_TRANSPARENT;
    // The alpha mask is not looked at here, so a 5-6-5 file passes whatever its fourth mask holds.
    if (r == 0xF800 && g == 0x07E0 && b == 0x001F)
        return MASKS_OPAQUE;
    return MASKS_OTHER;
}

static FILE *open_unbuffered(const char *file)
{
    FILE *fh = FS_OpenRead(file);
    if (fh)
        setvbuf(fh, NULL, _IONBF, 0);
    return fh;
}

// Light pixels (the top bit of every colour field set) are background, the rest ink.
static void draw_opaque_row(int w)
{
    for (int i = 0; i < w; i++) {
        u16 p = get16(image_buf + 2 * i);
        // 0x8410 is the top bit of red, green and blue in 5-6-5. White 0xFFFF has all three and
        // becomes 0; pure red 0xF800 has only one and becomes 0xFFFF, so the picture's own colours
        // are not kept.
        LCD_DrawPixel((p & 0x8410) == 0x8410 ? 0 : 0xFFFF);
    }
}

// Pixels without the alpha bit are skipped; the first drawn pixel after a skip is placed
// explicitly. Gives whether the row held any transparent pixel.
static int draw_transparent_row(int w, u16 x, u16 y, int skipped)
{
    int any = 0;
    for (int i = 0; i < w; i++) {
        u16 p = get16(image_buf + 2 * i);
        if (!(p & 0x8000)) {
            skipped = 1;
            any = 1;
            continue;
        }
        // Red and green move up one bit to make room for 5-6-5's sixth green bit, which stays 0;
        // blue stays in place. Opaque red 0xFC00 becomes 0xF800 and white 0xFFFF becomes 0xFFDF.
        u16 color = ((p & 0x7FE0) << 1) | (p & 0x001F);
        if (skipped)
            LCD_DrawPixelXY(x + i, y, color);
        else
            LCD_DrawPixel(color);
        skipped = 0;
    }
    return any;
}

void LCD_DrawWindowedImageFromFile(u16 x, u16 y, const char *file, s16 w, s16 h, u16 x_off,
                                   u16 y_off)
{
    if (w == 0 || h == 0)
        return;
    FILE *fh = open_unbuffered(file);
    if (!fh) {
        CONSOLE_Printf("DEBUG: LCD_DrawWindowedImageFromFile: Image not found: %s\n", file);
        // A negative size stands for the image's own, which is unknown without the file, so only
        // an explicit window can be cleared.
        if (w > 0 && h > 0)
            LCD_FillRect(x, y, w, h, 0);
        return;
    }
    u8 *hdr = image_buf;
    if (fread(hdr, 1, BMP_HEADER_LEN, fh) != BMP_HEADER_LEN || hdr[0] != 'B' || hdr[1] != 'M') {
        fclose(fh);
        CONSOLE_Printf("DEBUG: LCD_DrawWindowedImageFromFile: Buffer read issue?\n");
        return;
    }
    u32 compression = get32(hdr + 30);
    if (get16(hdr + 26) != 1 || get16(hdr + 28) != 16 || (compression != 0 && compression != 3)) {
        fclose(fh);
        CONSOLE_Printf("DEBUG: LCD_DrawWindowedImageFromFile: BMP Format not correct\n");
        return;
    }
    int transparent = 0;
    if (compression == 3) {
        int kind = mask_kind(hdr);
        if (kind == MASKS_OTHER) {
            fclose(fh);
            CONSOLE_Printf(
                "DEBUG: LCD_DrawWindowedImageFromFile: BMP Format not correct second check\n");
            return;
        }
        transparent = kind == MASKS_TRANSPARENT;
    }
    u32 data_off = get32(hdr + 10);
    s32 img_w = (s32)get32(hdr + 18);
    s32 img_h = (s32)get32(hdr + 22);
    // Full size goes with a zero offset only: with w = -1 and x_off = 10 the sum below is img_w +
    // 10, which fails the bounds check.
    s32 win_w = w < 0 ? img_w : w;
    s32 win_h = h < 0 ? img_h : h;
    // A lying header (negative or top-down sizes) falls into the bounds check too.
    if ((s64)win_w + x_off > img_w || (s64)win_h + y_off > img_h || win_w <= 0 || win_h <= 0) {
        CONSOLE_Printf("DEBUG: LCD_DrawWindowedImageFromFile: Dimensions asked for are out of "
                       "bounds\n");
        CONSOLE_Printf("size: (%d x %d) bounds(%lld x %lld)\n", (int)img_w, (int)img_h,
                       (long long)win_w + x_off, (long long)win_h + y_off);
        fclose(fh);
        return;
    }
    // The width limit keeps each row read inside image_buf, which holds IMAGE_ROW_PIXELS two-byte
    // pixels.
    if (win_w > IMAGE_ROW_PIXELS || win_h > 0x7FFF) {
        if (win_w > IMAGE_ROW_PIXELS)
            CONSOLE_Printf("DEBUG: LCD_DrawWindowedImageFromFile: Window wider than %d pixels\n",
                           IMAGE_ROW_PIXELS);
        else
            CONSOLE_Printf("DEBUG: LCD_DrawWindowedImageFromFile: Window taller than %d pixels\n",
                           0x7FFF);
        fclose(fh);
        return;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 10 bytes, stored as 12.
    s64 stride = ((s64)img_w * 2 + 3) & ~(s64)3;
    // Rows are stored bottom first, so reading starts at the window's lowest row. With img_h 10,
    // win_h 4 and y_off 2, that is image row 5, which has 10 - 6 = 4 rows before it in the file.
    s64 start = data_off + (img_h - (win_h + y_off)) * stride + (s64)x_off * 2;
    // Distance from the end of one row's window to its start in the next row, padding included.
    long skip = (long)(stride - win_w * 2);
    if (fseek(fh, (long)start, SEEK_SET) != 0) {
        fclose(fh);
        return;
    }
    LCD_DrawStart(x, y, x + win_w - 1, y + win_h - 1, 1);
    int skipped = 0;
    for (s32 row = 0; row < win_h; row++) {
        if (fread(image_buf, 2, win_w, fh) != (size_t)win_w)
            break;
        if (transparent)
            skipped = draw_transparent_row(win_w, x, y + win_h - 1 - row, skipped);
        else
            draw_opaque_row(win_w);
        // A failed seek leaves through the same exit as a short read, so the LCD window and the
        // file are still closed.
        if (skip && fseek(fh, skip, SEEK_CUR) != 0)
            break;
    }
    LCD_DrawStop();
    fclose(fh);
}

void LCD_DrawImageFromFile(u16 x, u16 y, const char *file)
{
    LCD_DrawWindowedImageFromFile(x, y, file, -1, -1, 0, 0);
}

u8 LCD_ImageIsTransparent(const char *file)
{
    FILE *fh = FS_OpenRead(file);
    if (!fh)
        return 0;
    u8 hdr[BMP_HEADER_LEN];
    size_t n = fread(hdr, 1, sizeof(hdr), fh);
    fclose(fh);
    if (n != sizeof(hdr) || hdr[0] != 'B' || hdr[1] != 'M') {
        CONSOLE_Printf("DEBUG: LCD_ImageIsTransparent: Buffer read issue?\n");
        return 0;
    }
    return get32(hdr + 30) == 3 && mask_kind(hdr) == MASKS_TRANSPARENT;
}

u8 LCD_ImageDimensions(const char *file, u16 *w, u16 *h)
{
    FILE *fh = FS_OpenRead(file);
    if (!fh)
        return 0;
    u8 hdr[26];
    size_t n = fread(hdr, 1, sizeof(hdr), fh);
    fclose(fh);
    if (n != sizeof(hdr) || hdr[0] != 'B' || hdr[1] != 'M') {
        CONSOLE_Printf("DEBUG: LCD_ImageDimensions: Buffer read issue?\n");
        return 0;
    }
    *w = get16(hdr + 18);
    *h = get16(hdr + 22);
    return 1;
}
