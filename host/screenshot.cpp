// The LCD as text (# dark, . light), plain PBM or PNG.
#include "core/console.h"
#include "core/hardware.h"
#include "core/util.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "host/options.h"
#include "host/script.h"
#include <stdio.h>
#include <string>
#include <vector>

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
void put_be32(std::vector<u8> &v, u32 x)
{
    for (int i = 3; i >= 0; i--)
        v.push_back((u8)(x >> (8 * i)));
}

void put_chunk(std::vector<u8> &out, const char *type, const std::vector<u8> &data)
{
    put_be32(out, (u32)data.size());
    std::vector<u8> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_be32(out, Crc(body.data(), (int)body.size()));
}

// 8-bit greyscale PNG with stored (uncompressed) deflate blocks.
std::vector<u8> make_png(void)
{
    std::vector<u8> rawimg;
    for (int y = 0; y < LCD_HEIGHT; y++) {
        rawimg.push_back(0);  // filter: none
        for (int x = 0; x < LCD_WIDTH; x++)
            rawimg.push_back(EMU_PixelDark(x, y) ? 0x00 : 0xAA);
    }
    std::vector<u8> z = {0x78, 0x01};
    for (size_t off = 0; off < rawimg.size(); off += 65535) {
        size_t n = rawimg.size() - off < 65535 ? rawimg.size() - off : 65535;
        z.push_back(off + n == rawimg.size() ? 1 : 0);
        z.push_back((u8)n);
        z.push_back((u8)(n >> 8));
        z.push_back((u8)~n);
        z.push_back((u8)(~n >> 8));
        z.insert(z.end(), rawimg.begin() + off, rawimg.begin() + off + n);
    }
    u32 a = 1, b = 0;
    for (u8 c : rawimg) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(z, (b << 16) | a);
    std::vector<u8> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<u8> ihdr;
    put_be32(ihdr, LCD_WIDTH);
    put_be32(ihdr, LCD_HEIGHT);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit greyscale
    put_chunk(out, "IHDR", ihdr);
    put_chunk(out, "IDAT", z);
    put_chunk(out, "IEND", {});
    return out;
}
}  // namespace

int SCRIPT_WriteScreenshot(const char *path)
{
    std::string full = HOST_UserPath(path);
    FILE *fh = fopen(full.c_str(), "wb");
    if (!fh)
        return 0;
    size_t n = full.size();
    if (full.compare(n - 4, 4, ".png") == 0) {
        std::vector<u8> png = make_png();
        fwrite(png.data(), 1, png.size(), fh);
    } else {
        fprintf(fh, "P1\n%d %d\n", LCD_WIDTH, LCD_HEIGHT);
        for (int y = 0; y < LCD_HEIGHT; y++)
            for (int x = 0; x < LCD_WIDTH; x++)  // 64 digits a line keeps lines short
                fprintf(fh, "%c%s", EMU_PixelDark(x, y) ? '1' : '0', x % 64 == 63 ? "\n" : "");
    }
    return fclose(fh) == 0;
}
