// libFuzzer target for the BMP reader: the input is written to a file and drawn through
// every image operation, with the window taken from the input's first bytes.
#include "screen/bmp.h"
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[64];
    if (!path[0])
        snprintf(path, sizeof(path), "/tmp/kestrix-bmp-fuzz-%d.bmp", (int)getpid());
    uint8_t win[8] = {0};
    size_t n = size < sizeof(win) ? size : sizeof(win);
    memcpy(win, data, n);
    FILE *fh = fopen(path, "wb");
    if (!fh)
        return 0;
    fwrite(data + n, 1, size - n, fh);
    fclose(fh);
    s16 w = (s16)(win[0] | (win[1] << 8));
    s16 h = (s16)(win[2] | (win[3] << 8));
    u16 x_off = win[4] | (win[5] << 8), y_off = win[6] | (win[7] << 8);
    u16 iw, ih;
    LCD_ImageDimensions(path, &iw, &ih);
    LCD_ImageIsTransparent(path);
    LCD_DrawWindowedImageFromFile(win[0] & 0x7f, win[2] & 0x3f, path, w, h, x_off, y_off);
    LCD_DrawImageFromFile(0, 0, path);
    return 0;
}
