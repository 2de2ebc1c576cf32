// libFuzzer target for the font reader: the input's first bytes are the text, the rest the
// font file media/fz.fon, which is opened, drawn with and measured.
#include "screen/font.h"
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define TEXT_LEN 16

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static u8 id;
    if (!id) {
        char dir[] = "/tmp/kestrix-font-fuzz-XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0 || mkdir("media", 0755) != 0)
            abort();
        id = FONT_GetFromString("fz");
    }
    char text[TEXT_LEN + 1] = {0};
    size_t n = size < TEXT_LEN ? size : TEXT_LEN;
    memcpy(text, data, n);
    FILE *fh = fopen("media/fz.fon", "wb");
    if (!fh)
        return 0;
    fwrite(data + n, 1, size - n, fh);
    fclose(fh);
    LCD_SetFont(0);
    LCD_SetFont(id);
    LCD_SetFontColor(1);
    LCD_PrintStringXY(0, 0, text);
    u16 w, h;
    LCD_GetStringDimensions((const u8 *)text, &w, &h);
    LCD_GetCharDimensions((u8)text[0], &w, &h);
    return 0;
}
