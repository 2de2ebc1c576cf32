// The shipped fonts and pictures: regenerating them reproduces the committed bytes, and
// they stay within what the firmware can read.
#include "screen/bmp.h"
#include "screen/font.h"
#include "tests/screen/screen_support.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <algorithm>
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string DATA = KESTRIX_SOURCE_DIR "/filesystem/devo10/";

// The paths hold both below the source directory and below the generator's output directory, so
// one list serves both sides of the comparison.
std::vector<std::string> generated()
{
    std::vector<std::string> files = {"screen/usb_logo.cpp"};
    for (const char *f : {"regular.fon", "bold.fon", "big.fon", "small.fon", "tiny.fon",
                          "toggle0.bmp", "toggle1.bmp", "toggle2.bmp", "toggle3.bmp",
                          "splash.bmp"})
        files.push_back(std::string("filesystem/devo10/media/") + f);
    for (const char *f : {"heli.bmp", "plane.bmp"})
        files.push_back(std::string("filesystem/devo10/modelico/") + f);
    return files;
}

// A directory that cannot be opened gives an empty list. Names with a leading dot are left out,
// "." and ".." among them.
std::vector<std::string> names_in(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    while (struct dirent *e = d ? readdir(d) : nullptr)
        if (e->d_name[0] != '.')
            names.push_back(e->d_name);
    if (d)
        closedir(d);
    return names;
}

// Whether the range table of a font file covers c (an uncovered code point would still
// measure: it draws the first glyph of the file).
bool covers(const std::string &fon, u32 c)
{
    // The table begins after the file's first byte. Each entry is four bytes, a first and a last
    // code point with the low byte first: 20 00 7e 00 covers 0x20 to 0x7e, both ends included. An
    // entry of zeros ends the table.
    for (size_t i = 1; i + 4 <= fon.size(); i += 4) {
        // The casts to u8 matter where char is signed: a byte of 0x80 or more would otherwise turn
        // negative and set all the higher bits.
        u32 first = (u8)fon[i] | (u8)fon[i + 1] << 8, last = (u8)fon[i + 2] | (u8)fon[i + 3] << 8;
        if (!first && !last)
            break;
        if (c >= first && c <= last)
            return true;
    }
    return false;
}

}  // namespace

namespace {
class Assets : public TestBase {};
}  // namespace

TEST_F(Assets, RegenerationReproducesTheCommittedFiles)
{
    ASSERT_EQ(system("command -v pcf2bdf >/dev/null"), 0) << "pcf2bdf missing: scripts/install-deps";
    std::string out = make_temp_dir();
    std::string cmd = KESTRIX_SOURCE_DIR "/tools/make-assets " KESTRIX_TOOLS_DIR " " + out;
    ASSERT_EQ(system(cmd.c_str()), 0);
    for (const std::string &f : generated()) {
        std::string made = read_file(out + "/" + f);
        // read_file also returns an empty string for a missing file, so this stops two absent
        // files from comparing as equal.
        ASSERT_FALSE(made.empty()) << f;
        EXPECT_TRUE(made == read_file(std::string(KESTRIX_SOURCE_DIR "/") + f))
            << f << " differs from its regeneration: run make assets";
    }
    // A failed ASSERT returns before this step and leaves the output on disk; files that merely
    // differ do not prevent the removal.
    cmd = "rm -rf '" + out + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

// Twelve characters are enough for an 8.3 name; "toggle0.bmp" takes 11. The empty entry in the
// list stands for the data directory itself.
TEST_F(Assets, FileNamesFitTheDirectoryReader)
{
    for (const char *dir : {"", "media", "modelico", "models", "template", "layout"})
        for (const std::string &name : names_in(DATA + dir))
            EXPECT_LE(name.size(), 12u) << dir << "/" << name;
}

TEST_F(Assets, PicturesHaveTheSizesTheirPagesDraw)
{
    ScratchDir scratch;
    // The picture paths below are relative to the data directory.
    ASSERT_EQ(chdir(DATA.c_str()), 0);
    u16 w, h;
    // A toggle picture must be 11 high and a multiple of 8 wide: 8 and 16 pass, 0 and 12 fail.
    for (int i = 0; i < 4; i++) {
        std::string f = "media/toggle" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(LCD_ImageDimensions(f.c_str(), &w, &h)) << f;
        EXPECT_EQ(h, 11) << f;
        EXPECT_TRUE(w >= 8 && w % 8 == 0) << f;
    }
    // Checks whatever the folder holds, so an added picture is included without a change here. The
    // minimum of 52 by 36 is the size passed to the windowed draws below.
    for (const std::string &name : names_in("modelico")) {
        std::string f = "modelico/" + name;
        ASSERT_TRUE(LCD_ImageDimensions(f.c_str(), &w, &h)) << f;
        EXPECT_TRUE(w >= 52 && h >= 36 && w <= 480) << f;
    }
    ASSERT_TRUE(LCD_ImageDimensions("media/splash.bmp", &w, &h));
    EXPECT_TRUE(w <= 126 && h <= 48);
    // Each draws without a console line, the model pictures through the main page's window.
    EXPECT_EQ(console([] {
                  LCD_DrawImageFromFile(0, 0, "media/splash.bmp");
                  LCD_DrawWindowedImageFromFile(0, 0, "modelico/heli.bmp", 52, 36, 0, 0);
                  LCD_DrawWindowedImageFromFile(0, 0, "modelico/plane.bmp", 52, 36, 0, 0);
                  LCD_DrawWindowedImageFromFile(0, 0, "media/toggle3.bmp", 8, 11, 8, 0);
              }),
              "");
}

TEST_F(Assets, FontsCoverAsciiLatin1AndTheDegreeSign)
{
    ScratchDir scratch;
    ASSERT_EQ(chdir(DATA.c_str()), 0);
    memset(FontNames, 0, sizeof(FontNames));
    for (const std::string &name : names_in("media")) {
        // Five characters are the least that leave a name before ".fon". The length test has to
        // come first, because size() - 4 would wrap round for a shorter name.
        if (name.size() < 5 || name.substr(name.size() - 4) != ".fon")
            continue;
        std::string font = name.substr(0, name.size() - 4);
        // Eight characters plus the extension make the twelve allowed for file names above.
        EXPECT_LE(font.size(), 8u);
        u8 id = FONT_GetFromString(font.c_str());
        ASSERT_NE(id, 0);
        LCD_SetFont(id);
        // Reading the selection back makes sure that the measurements below belong to this font.
        ASSERT_EQ(LCD_GetFont(), id) << font;
        std::string fon = read_file(DATA + "media/" + name);
        u16 w, h, max_w = 0;
        for (u32 c = 32; c <= 255; c++) {
            // Jumps over 127 to 159. The new value 160 is checked in this same pass, so the loop
            // covers 32 to 126 and 160 to 255, 191 code points in all.
            if (c == 127)
                c = 160;
            EXPECT_TRUE(covers(fon, c)) << font << " U+" << std::hex << c;
            LCD_GetCharDimensions(c, &w, &h);
            EXPECT_GT(w, 0) << font << " U+" << std::hex << c;
            max_w = std::max(max_w, w);
        }
        // The height is rounded up to whole bytes of 8 rows: 8 gives 7 / 8 + 1 = 1 and 9 gives 2,
        // so a glyph 10 wide and 9 high needs 20 bytes. h is the height measured for the last
        // character.
        EXPECT_LE(max_w * ((h - 1) / 8 + 1), GLYPH_BUF_LEN) << font;
        // Digits share one width so changing values do not shift.
        u16 w0;
        LCD_GetCharDimensions('0', &w0, &h);
        for (u32 c = '1'; c <= '9'; c++) {
            LCD_GetCharDimensions(c, &w, &h);
            EXPECT_EQ(w, w0) << font << " " << (char)c;
        }
    }
    LCD_SetFont(0);
}

// A pilot reads punctuation at one glance: the full stop must be a solid dot, not a cross
// that reads as "+" ("Binding+++").
TEST_F(Assets, FullStopIsASolidDotInEveryTextFont)
{
    ScratchDir scratch;
    ASSERT_EQ(chdir(DATA.c_str()), 0);
    memset(FontNames, 0, sizeof(FontNames));
    for (const char *font : {"regular", "bold", "small", "tiny"}) {
        u8 id = FONT_GetFromString(font);
        ASSERT_NE(id, 0) << font;
        // Without clearing, the dot of the previous font would still be in the region examined.
        screen_clear();
        LCD_SetFont(id);
        LCD_SetFontColor(0xFFFF);
        LCD_PrintCharXY(0, 0, '.');
        std::string dot = screen_region(0, 0, 8, 16);
        // Every inked row holds the same run of pixels: a filled rectangle.
        std::string first;
        // Steps from one row start to the next and ends when the final newline leaves at equal to
        // the size. The text must therefore end with a newline: otherwise find gives npos, and
        // npos + 1 is 0 again.
        for (size_t at = 0; at < dot.size(); at = dot.find('\n', at) + 1) {
            std::string row = dot.substr(at, dot.find('\n', at) - at);
            if (row.find('#') == std::string::npos)
                continue;
            // The first inked row becomes the pattern for the rest. A cross fails at its second
            // row, where "###" meets the pattern ".#.".
            if (first.empty())
                first = row;
            EXPECT_EQ(row, first) << font << ":\n" << dot;
        }
        // A glyph that draws nothing gives the loop no row to compare, so it has to be caught
        // here.
        EXPECT_FALSE(first.empty()) << font;
    }
    LCD_SetFont(0);
    screen_clear();
}
