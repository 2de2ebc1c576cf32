// txt2bmp: writes a 16-bit BMP (or a run-length C++ record) from a picture drawn in text.
//
//   txt2bmp INPUT.txt OUTPUT.bmp
//   txt2bmp --rle NAME INPUT.txt OUTPUT.cpp
//
// The picture file: lines before "rows" are settings, every line after it is one row of
// pixels, all of the same length (at most 480).
//   format opaque       RGB565 with bit-field masks (the default)
//   format alpha        1-5-5-5 with a one-bit alpha mask
//   color C RRGGBB      character C stands for that colour
//   color C none        character C is transparent (alpha only)
//   ! text              a comment
// Default colours: '#' 000000 (ink), '.' FFFFFF (paper), '-' transparent.
// On the monochrome screen an opaque image shows light pixels as paper and the rest as
// ink; an alpha image draws every non-transparent pixel that is not pure black as ink.
// The --rle form is for ink-on-paper pictures built into the firmware: '#' is a set pixel,
// anything else a clear one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &msg)
{
    fprintf(stderr, "txt2bmp: %s\n", msg.c_str());
    exit(1);
}

struct Picture {
    bool alpha = false;
    std::map<char, long> colors{{'#', 0x000000}, {'.', 0xFFFFFF}, {'-', -1}};
    std::vector<std::string> rows;
};

Picture read_picture(const char *path)
{
    std::ifstream in(path);
    if (!in)
        fail(std::string("cannot open ") + path);
    Picture pic;
    std::string line;
    bool in_rows = false;
    int n = 0;
    while (std::getline(in, line)) {
        n++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string where = std::string(path) + ":" + std::to_string(n) + ": ";
        if (in_rows) {
            if (line.empty())
                continue;
            if (!pic.rows.empty() && line.size() != pic.rows[0].size())
                fail(where + "row of another width");
            for (char c : line)
                if (!pic.colors.count(c))
                    fail(where + "character without a colour: " + std::string(1, c));
            pic.rows.push_back(line);
            continue;
        }
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key.empty() || key[0] == '!')
            continue;
        if (key == "rows") {
            in_rows = true;
        } else if (key == "format") {
            std::string f;
            ls >> f;
            if (f != "opaque" && f != "alpha")
                fail(where + "format is opaque or alpha");
            pic.alpha = f == "alpha";
        } else if (key == "color") {
            std::string c, v;
            ls >> c >> v;
            if (c.size() != 1)
                fail(where + "color needs one character");
            char *end;
            long rgb = v == "none" ? -1 : strtol(v.c_str(), &end, 16);
            if (v != "none" && (v.size() != 6 || *end))
                fail(where + "colour is RRGGBB or none");
            pic.colors[c[0]] = rgb;
        } else {
            fail(where + "unknown setting " + key);
        }
    }
    if (pic.rows.empty())
        fail(std::string(path) + ": no rows");
    if (pic.rows[0].size() > 480)
        fail(std::string(path) + ": rows wider than 480 pixels");
    return pic;
}

unsigned pixel(const Picture &pic, char c)
{
    long rgb = pic.colors.at(c);
    if (rgb < 0) {
        if (!pic.alpha)
            fail("a transparent pixel in an opaque picture");
        return 0x0000;
    }
    unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (pic.alpha)
        return 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

void put16(std::vector<unsigned char> &out, unsigned v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<unsigned char> &out, unsigned v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// BITMAPV4HEADER with bit fields: the four masks lie at bytes 54 to 69.
std::vector<unsigned char> bmp(const Picture &pic)
{
    unsigned w = pic.rows[0].size(), h = pic.rows.size();
    unsigned stride = (w * 2 + 3) & ~3u;
    unsigned offset = 14 + 108;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + stride * h);
    put32(out, 0);
    put32(out, offset);
    put32(out, 108);
    put32(out, w);
    put32(out, h);
    put16(out, 1);   // planes
    put16(out, 16);  // bits per pixel
    put32(out, 3);   // bit fields
    put32(out, stride * h);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    if (pic.alpha) {
        put32(out, 0x7C00);
        put32(out, 0x03E0);
        put32(out, 0x001F);
        put32(out, 0x8000);
    } else {
        put32(out, 0xF800);
        put32(out, 0x07E0);
        put32(out, 0x001F);
        put32(out, 0);
    }
    put32(out, 0x73524742);  // sRGB
    out.resize(out.size() + 48, 0);  // end points and gamma
    for (unsigned y = h; y-- > 0;) {
        for (unsigned x = 0; x < w; x++)
            put16(out, pixel(pic, pic.rows[y][x]));
        for (unsigned pad = w * 2; pad < stride; pad++)
            out.push_back(0);
    }
    return out;
}

std::string rle_source(const Picture &pic, const std::string &name, const char *input)
{
    unsigned w = pic.rows[0].size(), h = pic.rows.size();
    std::vector<unsigned> runs;
    bool cur = false;
    unsigned len = 0;
    for (const std::string &row : pic.rows)
        for (char c : row) {
            bool set = c == '#';
            if ((set != cur || len == 127) && len) {
                runs.push_back((cur ? 0x80 : 0) | len);
                len = 0;
            }
            cur = set;
            len++;
        }
    runs.push_back((cur ? 0x80 : 0) | len);
    std::string base = input;
    size_t slash = base.rfind("tools/");
    if (slash != std::string::npos)
        base = base.substr(slash);
    std::string s = "// Made by txt2bmp from " + base + "; regenerate with make assets.\n";
    s += "#include \"screen/lcd_draw.h\"\n\n";
    s += "const u8 " + name + "[] = {\n";
    char buf[128];
    snprintf(buf, sizeof(buf), "    %u, %u, %u, %u, %u, %u,  // %u x %u, %u bytes\n", w >> 8, w & 0xFF,
             h >> 8, h & 0xFF, (unsigned)runs.size() >> 8, (unsigned)runs.size() & 0xFF, w, h,
             (unsigned)runs.size());
    s += buf;
    for (size_t i = 0; i < runs.size(); i++) {
        if (i % 12 == 0)
            s += "   ";
        snprintf(buf, sizeof(buf), " 0x%02x,", runs[i]);
        s += buf;
        if (i % 12 == 11 || i + 1 == runs.size())
            s += "\n";
    }
    s += "};\n";
    return s;
}

void write(const char *path, const void *data, size_t len)
{
    FILE *fh = fopen(path, "wb");
    if (!fh || fwrite(data, 1, len, fh) != len || fclose(fh) != 0)
        fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && strcmp(argv[1], "--rle") == 0) {
        Picture pic = read_picture(argv[3]);
        std::string src = rle_source(pic, argv[2], argv[3]);
        write(argv[4], src.data(), src.size());
        return 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: txt2bmp INPUT.txt OUTPUT.bmp | txt2bmp --rle NAME INPUT.txt "
                        "OUTPUT.cpp\n");
        return 2;
    }
    std::vector<unsigned char> out = bmp(read_picture(argv[1]));
    write(argv[2], out.data(), out.size());
    return 0;
}
