// bdf2fon: converts a BDF bitmap font into the firmware's .fon format.
//
//   bdf2fon [options] INPUT.bdf OUTPUT.fon
//     --ranges A-B[,C-D...]  code points to take (default 32-126,160-255); a code point
//                            the font lacks splits its range
//     --bold                 embolden: strokes one column wider, counters kept open
//     --space N              width of the space glyph (default half the cell width + 1)
//     --mono-digits          digits 0-9 share one width (values do not jitter)
//     --glyphs FILE          redraw glyphs whose design does not read on the screen:
//                            "char C" (a code point) then one row of '.'/'#' per row of
//                            the font, top row at the ascent line; ";" starts a comment
//
// Glyphs are cropped to their inked columns (the firmware adds one blank column between
// characters) and the font to the rows any taken glyph inks. Output is byte-exact for the
// same input, so the committed fonts can be checked by regenerating them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Glyph {
    int dwidth = 0;
    int bbw = 0, bbh = 0, bbx = 0, bby = 0;
    std::vector<std::string> rows;  // hex rows of the BITMAP section
};

struct Font {
    int ascent = 0, descent = 0;
    std::map<int, Glyph> glyphs;
};

[[noreturn]] void fail(const std::string &msg)
{
    fprintf(stderr, "bdf2fon: %s\n", msg.c_str());
    exit(1);
}

Font read_bdf(const char *path)
{
    std::ifstream in(path);
    if (!in)
        fail(std::string("cannot open ") + path);
    Font font;
    std::string line;
    Glyph g;
    int encoding = -1;
    bool in_bitmap = false;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (in_bitmap) {
            if (key == "ENDCHAR") {
                in_bitmap = false;
                if (encoding >= 0)
                    font.glyphs[encoding] = g;
            } else {
                g.rows.push_back(key);
            }
        } else if (key == "FONT_ASCENT") {
            ls >> font.ascent;
        } else if (key == "FONT_DESCENT") {
            ls >> font.descent;
        } else if (key == "STARTCHAR") {
            g = Glyph();
            encoding = -1;
        } else if (key == "ENCODING") {
            ls >> encoding;
        } else if (key == "DWIDTH") {
            ls >> g.dwidth;
        } else if (key == "BBX") {
            ls >> g.bbw >> g.bbh >> g.bbx >> g.bby;
        } else if (key == "BITMAP") {
            in_bitmap = true;
        }
    }
    if (font.ascent + font.descent <= 0)
        fail("no FONT_ASCENT / FONT_DESCENT");
    return font;
}

// A glyph as a cell of rows x columns, row 0 at the font's ascent line.
typedef std::vector<std::vector<bool>> Cell;

Cell render(const Font &font, const Glyph &g)
{
    int h = font.ascent + font.descent;
    int w = g.dwidth > g.bbx + g.bbw ? g.dwidth : g.bbx + g.bbw;
    Cell cell(h, std::vector<bool>(w + 1, false));  // one spare column for --bold
    int top = font.ascent - (g.bby + g.bbh);
    for (int r = 0; r < g.bbh && r < (int)g.rows.size(); r++) {
        unsigned long bits = strtoul(g.rows[r].c_str(), nullptr, 16);
        int nbits = (int)g.rows[r].size() * 4;
        for (int c = 0; c < g.bbw; c++) {
            int y = top + r, x = g.bbx + c;
            if (y >= 0 && y < h && x >= 0 && (bits >> (nbits - 1 - c)) & 1)
                cell[y][x] = true;
        }
    }
    return cell;
}

// Widens every stroke one column to the right, except where that would close a one-pixel
// gap to the next stroke (so counters such as those of 0, e and # stay open).
void embolden(Cell &cell)
{
    for (auto &row : cell) {
        std::vector<bool> old = row;
        for (int x = 1; x < (int)row.size(); x++) {
            bool next = x + 1 < (int)row.size() && old[x + 1];
            row[x] = old[x] || (old[x - 1] && !next);
        }
    }
}

bool column_inked(const Cell &cell, int x)
{
    for (const auto &row : cell)
        if (row[x])
            return true;
    return false;
}

// First and last inked column, or -1, -1.
void ink_span(const Cell &cell, int *first, int *last)
{
    *first = *last = -1;
    for (int x = 0; x < (int)cell[0].size(); x++) {
        if (column_inked(cell, x)) {
            if (*first < 0)
                *first = x;
            *last = x;
        }
    }
}

struct Options {
    std::vector<std::pair<int, int>> ranges{{32, 126}, {160, 255}};
    bool bold = false;
    int space = -1;
    bool mono_digits = false;
    const char *glyphs = nullptr;
};

// Replacement cells from a --glyphs file, keyed by code point.
std::map<int, Cell> read_glyphs(const char *path, int height)
{
    std::ifstream in(path);
    if (!in)
        fail(std::string("cannot open ") + path);
    std::map<int, Cell> out;
    std::string line;
    int code = -1;
    Cell cell;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';')
            continue;
        if (line.compare(0, 5, "char ") == 0) {
            code = (int)strtol(line.c_str() + 5, nullptr, 0);
            if (code < 1 || code > 0xFFFF)
                fail("bad code point in " + line);
            cell.clear();
            continue;
        }
        if (code < 0 || line.find_first_not_of(".#") != std::string::npos)
            fail("bad glyph row: " + line);
        if (!cell.empty() && line.size() + 1 != cell[0].size())
            fail("glyph rows of different widths");
        std::vector<bool> row(line.size() + 1, false);  // spare column for --bold
        for (size_t x = 0; x < line.size(); x++)
            row[x] = line[x] == '#';
        cell.push_back(row);
        if ((int)cell.size() == height) {
            out[code] = cell;
            code = -1;
        }
    }
    if (code >= 0)
        fail("glyph rows missing");
    return out;
}

std::vector<std::pair<int, int>> parse_ranges(const char *text)
{
    std::vector<std::pair<int, int>> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        int a, b;
        if (sscanf(item.c_str(), "%i-%i", &a, &b) != 2 || a < 1 || b < a || b > 0xFFFF)
            fail("bad range " + item);
        out.push_back({a, b});
    }
    return out;
}

void put16(std::vector<unsigned char> &out, int v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put24(std::vector<unsigned char> &out, size_t pos, unsigned v)
{
    out[pos] = v & 0xFF;
    out[pos + 1] = (v >> 8) & 0xFF;
    out[pos + 2] = (v >> 16) & 0xFF;
}

}  // namespace

int main(int argc, char **argv)
{
    Options opt;
    std::vector<const char *> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--ranges" && i + 1 < argc)
            opt.ranges = parse_ranges(argv[++i]);
        else if (a == "--space" && i + 1 < argc)
            opt.space = atoi(argv[++i]);
        else if (a == "--glyphs" && i + 1 < argc)
            opt.glyphs = argv[++i];
        else if (a == "--bold")
            opt.bold = true;
        else if (a == "--mono-digits")
            opt.mono_digits = true;
        else if (a.size() > 1 && a[0] == '-')
            fail("unknown option " + a);
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2) {
        fprintf(stderr, "usage: bdf2fon [--ranges A-B,...] [--bold] [--space N] "
                        "[--mono-digits] [--glyphs FILE] INPUT.bdf OUTPUT.fon\n");
        return 2;
    }
    Font font = read_bdf(files[0]);

    // The code points to take, split where the font has no glyph.
    std::vector<std::pair<int, int>> ranges;
    for (auto r : opt.ranges) {
        int start = -1;
        for (int c = r.first; c <= r.second + 1; c++) {
            bool have = c <= r.second && font.glyphs.count(c);
            if (have && start < 0)
                start = c;
            if (!have && start >= 0) {
                ranges.push_back({start, c - 1});
                start = -1;
            }
        }
    }
    if (ranges.empty())
        fail("no glyph in the ranges asked for");
    if (ranges.size() > 20)
        fail("more than 20 ranges");

    std::map<int, Cell> redrawn;
    if (opt.glyphs)
        redrawn = read_glyphs(opt.glyphs, font.ascent + font.descent);
    std::vector<int> codes;
    std::vector<Cell> cells;
    for (auto r : ranges)
        for (int c = r.first; c <= r.second; c++) {
            codes.push_back(c);
            cells.push_back(redrawn.count(c) ? redrawn[c] : render(font, font.glyphs[c]));
            if (opt.bold)
                embolden(cells.back());
        }

    // Rows any glyph inks.
    int height = font.ascent + font.descent, top = height, bottom = -1;
    for (const Cell &cell : cells)
        for (int y = 0; y < height; y++)
            for (bool b : cell[y])
                if (b) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    if (bottom < 0)
        fail("no inked pixel");
    int h = bottom - top + 1;
    if (h > 255)
        fail("font too high");
    int bpc = (h - 1) / 8 + 1;

    int cell_w = font.glyphs.count('0') ? font.glyphs['0'].dwidth : (int)cells[0][0].size() - 1;
    int space = opt.space >= 0 ? opt.space : cell_w / 2 + 1;
    int digit_first = -1, digit_last = -1;
    if (opt.mono_digits)
        for (size_t i = 0; i < codes.size(); i++)
            if (codes[i] >= '0' && codes[i] <= '9') {
                int f, l;
                ink_span(cells[i], &f, &l);
                if (f >= 0) {
                    digit_first = digit_first < 0 ? f : std::min(digit_first, f);
                    digit_last = std::max(digit_last, l);
                }
            }

    std::vector<unsigned char> out;
    out.push_back((unsigned char)h);
    for (auto r : ranges) {
        put16(out, r.first);
        put16(out, r.second);
    }
    put16(out, 0);
    put16(out, 0);
    size_t table = out.size();
    out.resize(table + 3 * (codes.size() + 1));
    for (size_t i = 0; i < codes.size(); i++) {
        put24(out, table + 3 * i, (unsigned)out.size());
        int first, last;
        ink_span(cells[i], &first, &last);
        bool digit = codes[i] >= '0' && codes[i] <= '9' && digit_first >= 0;
        if (digit) {
            first = digit_first;
            last = digit_last;
        }
        if (first < 0) {  // blank glyphs (space, no-break space) are a fixed gap
            for (int k = 0; k < space * bpc; k++)
                out.push_back(0);
            continue;
        }
        for (int x = first; x <= last; x++)
            for (int b = 0; b < bpc; b++) {
                unsigned char byte = 0;
                for (int bit = 0; bit < 8; bit++) {
                    int y = top + 8 * b + bit;
                    if (8 * b + bit < h && cells[i][y][x])
                        byte |= 1 << bit;
                }
                out.push_back(byte);
            }
    }
    put24(out, table + 3 * codes.size(), (unsigned)out.size());
    if (out.size() > 0xFFFFFF)
        fail("font file too large");

    FILE *fh = fopen(files[1], "wb");
    if (!fh || fwrite(out.data(), 1, out.size(), fh) != out.size() || fclose(fh) != 0)
        fail(std::string("cannot write ") + files[1]);
    return 0;
}
