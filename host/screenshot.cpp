// The LCD as text (# dark, . light), plain PBM or PNG.
#include "core/console.h"
#include "core/hardware.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "host/options.h"
#include "host/script.h"
#include <png.h>
#include <stdio.h>
#include <string>

// Reads the emulated LCD pixel by pixel, either to print it to the console as text or to save it
// through SCRIPT_WriteScreenshot. That function checks the scale, resolves the path against the
// start directory and picks write_png or write_pbm by the file's ending.
void SCRIPT_PrintScreen(void)
{
    char row[LCD_WIDTH + 2];
    for (int y = 0; y < LCD_HEIGHT; y++) {
        for (int x = 0; x < LCD_WIDTH; x++)
            row[x] = EMU_PixelDark(x, y) ? '#' : '.';
        row[LCD_WIDTH] = '\n';
        row[LCD_WIDTH + 1] = 0;
        CONSOLE_Printf("%s", row);
    }
}

namespace {
// 8-bit greyscale PNG, dark pixels 0x00 and light ones 0xAA as in the window; each LCD
// pixel a square of scale x scale.
int write_png(FILE *fh, int scale)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    if (!png)
        return 0;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error in the calls below by jumping back here, so this one branch frees
    // its structures for all of them.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : NULL);
        return 0;
    }
    png_init_io(png, fh);
    png_set_IHDR(png, info, LCD_WIDTH * scale, LCD_HEIGHT * scale, 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Sized for the largest scale, so the caller must have checked scale first.
    png_byte row[LCD_WIDTH * SCREENSHOT_MAX_SCALE];
    for (int y = 0; y < LCD_HEIGHT * scale; y++) {
        for (int x = 0; x < LCD_WIDTH * scale; x++)
            row[x] = EMU_PixelDark(x / scale, y / scale) ? 0x00 : 0xAA;
        png_write_row(png, row);
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    return 1;
}

void write_pbm(FILE *fh, int scale)
{
    int w = LCD_WIDTH * scale;
    fprintf(fh, "P1\n%d %d\n", w, LCD_HEIGHT * scale);
    for (int y = 0; y < LCD_HEIGHT * scale; y++)
        for (int x = 0; x < w; x++)  // 64 digits a line keeps lines short
            fprintf(fh, "%c%s", EMU_PixelDark(x / scale, y / scale) ? '1' : '0',
                    x % 64 == 63 || x == w - 1 ? "\n" : "");
}
}  // namespace

int SCRIPT_WriteScreenshot(const char *path, int scale)
{
    if (scale < 1 || scale > SCREENSHOT_MAX_SCALE)
        return 0;
    std::string full = HOST_UserPath(path);
    FILE *fh = fopen(full.c_str(), "wb");
    if (!fh)
        return 0;
    size_t n = full.size();
    // The match is case-sensitive; names with other endings get PBM.
    if (full.compare(n - 4, 4, ".png") == 0) {
        if (!write_png(fh, scale)) {
            fclose(fh);
            return 0;
        }
    } else {
        write_pbm(fh, scale);
    }
    // Buffered data may reach the disk only now, so a full disk can first show up as a failed
    // fclose.
    return fclose(fh) == 0;
}
