/*
 * The tests build small font files in memory, write them to the media folder of a scratch
 * directory, and judge the result from the screen as text, the measured sizes and the console
 * output. A font is used in two steps: FONT_GetFromString turns a name into an id without needing
 * the file, and LCD_SetFont opens the file for that id. Ids are slots in the global FontNames
 * table, so the fixture empties it before a test and numbering starts again at 1.
 */
#include "screen/font.h"
#include "core/hardware.h"
#include "tests/screen/screen_support.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

struct Range {
    u16 first, last;
};

// A font file: height, ranges, then one bitmap per character of the ranges, in order.
std::string font_file(u8 height, const std::vector<Range> &ranges,
                      const std::vector<std::string> &glyphs)
{
    std::string f(1, (char)height);
    auto put16 = [&f](unsigned v) {
        f += (char)(v & 0xFF);
        f += (char)(v >> 8);
    };
    for (const Range &r : ranges) {
        put16(r.first);
        put16(r.last);
    }
    // A pair of zeros ends the range list, as the file stores no count of ranges.
    put16(0);
    put16(0);
    size_t table = f.size();
    // The table has one 3-byte offset more than there are glyphs, and the extra one marks the end
    // of the last glyph. With GLYPH_A, GLYPH_B and GLYPH_C in one range the table starts at byte 9
    // and takes 12 bytes, so the offsets are 21, 24, 28 and 30.
    f.resize(table + 3 * (glyphs.size() + 1));
    size_t pos = f.size();
    for (size_t i = 0; i <= glyphs.size(); i++) {
        f[table + 3 * i] = (char)(pos & 0xFF);
        f[table + 3 * i + 1] = (char)(pos >> 8);
        f[table + 3 * i + 2] = (char)(pos >> 16);
        // The last round only stores the end offset; there is no glyph left to add.
        if (i < glyphs.size())
            pos += glyphs[i].size();
    }
    for (const std::string &g : glyphs)
        f += g;
    return f;
}

// Columns of a height-8 glyph, one byte each, bit 0 the top row.
const std::string GLYPH_A("\x7E\x09\x7E", 3);  // 3 wide
const std::string GLYPH_B("\x7F\x49\x49\x36", 4);  // 4 wide
const std::string GLYPH_C("\x3E\x41", 2);  // 2 wide

struct FontTest : TestBase {
    ScratchDir dir;
    void SetUp() override
    {
        TestBase::SetUp();
        // The font is dropped before the names are wiped, because the current id stands for a slot
        // in FontNames.
        LCD_SetFont(0);
        memset(FontNames, 0, sizeof(FontNames));
        LCD_SetFontColor(1);
        screen_clear();
        dir.write("media/abc.fon", font_file(8, {{'A', 'C'}}, {GLYPH_A, GLYPH_B, GLYPH_C}));
    }
    void TearDown() override
    {
        // dir is destroyed after TearDown, so the font is let go before its folder is deleted.
        LCD_SetFont(0);
        TestBase::TearDown();
    }
    // Writes the file first, then registers and selects it. The result of LCD_SetFont is dropped,
    // so a refused file shows in LCD_GetFont and on the console, but not in the returned id.
    u8 open(const char *name, const std::string &bytes)
    {
        dir.write(std::string("media/") + name + ".fon", bytes);
        u8 id = FONT_GetFromString(name);
        LCD_SetFont(id);
        return id;
    }
};

}  // namespace

TEST_F(FontTest, NamesRegisterOnceIgnoringCaseAndTenAtMost)
{
    EXPECT_EQ(FONT_GetFromString("Regular"), 1);
    EXPECT_EQ(FONT_GetFromString("REGULAR"), 1);
    for (int i = 2; i <= 10; i++)
        EXPECT_EQ(FONT_GetFromString(("f" + std::to_string(i)).c_str()), i);
    // "eleventh" has eight letters, a length the next test accepts, so it is refused only because
    // the ten slots are taken.
    EXPECT_EQ(console([] { EXPECT_EQ(FONT_GetFromString("eleventh"), 0); }),
              "Unknown font: eleventh\n");
    EXPECT_EQ(FONT_GetFromString("f10"), 10);
}

TEST_F(FontTest, NamesThatCannotBeAFileInMediaAreRefused)
{
    for (const char *bad : {"ninechars", "../x", "a\\b", ""}) {
        EXPECT_EQ(console([bad] { EXPECT_EQ(FONT_GetFromString(bad), 0) << bad; }),
                  std::string("Unknown font: ") + bad + "\n");
    }
    EXPECT_EQ(FONT_GetFromString("eightchr"), 1);  // no slot was taken by the refused ones
}

TEST_F(FontTest, SettingFontsKeepsThePreviousWhenOneCannotOpen)
{
    u8 abc = FONT_GetFromString("abc");
    u8 missing = FONT_GetFromString("missing");
    EXPECT_EQ(LCD_SetFont(abc), 0);
    EXPECT_EQ(LCD_GetFont(), abc);
    // The same id again opens nothing: the file is already open (a reopen would fail now).
    std::string abc_bytes = read_file(dir.path + "/media/abc.fon");
    dir.write("media/abc.fon", "");
    EXPECT_EQ(console([&] { EXPECT_EQ(LCD_SetFont(abc), abc); }), "");
    EXPECT_EQ(LCD_GetFont(), abc);
    dir.write("media/abc.fon", abc_bytes);
    // LCD_SetFont returns the id that was set before the call, whether it succeeds or not, so
    // LCD_GetFont is what tells that the font did not change.
    EXPECT_EQ(console([&] { EXPECT_EQ(LCD_SetFont(missing), abc); }),
              "Couldn't open font file: media/missing.fon\n");
    EXPECT_EQ(LCD_GetFont(), abc);
    LCD_PrintCharXY(0, 0, 'A');
    EXPECT_EQ(screen_region(0, 0, 4, 8), ".#..\n#.#.\n#.#.\n###.\n#.#.\n#.#.\n#.#.\n....\n");
}

TEST_F(FontTest, BrokenFilesAreRefusedWithTheirLines)
{
    // Six bytes of this file are the height, one range of four bytes and the first byte of the
    // closing zero pair, so the "cut" case ends inside the range table.
    std::string good = font_file(8, {{'A', 'A'}}, {GLYPH_A});
    std::string many_ranges(1, 8);
    // The explicit length 4 keeps the zero bytes, which would otherwise end the string early.
    for (int i = 0; i < 21; i++)
        many_ranges += std::string("\x41\x00\x41\x00", 4);
    many_ranges += std::string(4, '\0');
    struct Case {
        const char *name;
        std::string bytes;
        const char *line;
    } cases[] = {
        {"empty", "", "Failed to read height from font\n"},
        {"cut", good.substr(0, 6), "Failed to parse font range table\n"},
        {"ranges", many_ranges, "Font has more than 20 ranges\n"},
    };
    u8 abc = FONT_GetFromString("abc");
    LCD_SetFont(abc);
    for (const Case &c : cases) {
        dir.write(std::string("media/") + c.name + ".fon", c.bytes);
        u8 id = FONT_GetFromString(c.name);
        EXPECT_EQ(console([id] { LCD_SetFont(id); }), c.line) << c.name;
        EXPECT_EQ(LCD_GetFont(), abc) << c.name;
    }
    // Twenty ranges fill the table exactly and are taken; the last one is found.
    std::vector<Range> twenty;
    std::vector<std::string> glyphs;
    // The ranges cover every second character, from 'A' to 'A' + 38, so glyph 19 belongs to the
    // last one. Only that glyph is 4 columns wide, the others being 3, so the width below proves
    // that the lookup reached the twentieth range and counted glyphs rather than code points.
    for (u16 i = 0; i < 20; i++) {
        twenty.push_back({(u16)('A' + 2 * i), (u16)('A' + 2 * i)});
        glyphs.push_back(i < 19 ? GLYPH_A : GLYPH_B);
    }
    u8 id = open("twenty", font_file(8, twenty, glyphs));
    EXPECT_EQ(LCD_GetFont(), id);
    u16 w, h;
    LCD_GetCharDimensions('A' + 38, &w, &h);
    EXPECT_EQ(w, 4);
}

TEST_F(FontTest, GlyphWidthFollowsBytesPerColumn)
{
    // Height 12: two bytes per column; 14 bytes are 7 columns, 90 bytes are cut to 40.
    std::string full12 = "";
    // A column is stored low byte first: 0xFF darkens rows 0 to 7 and 0x0F rows 8 to 11. The 45
    // columns are 5 more than the 40 that get drawn.
    for (int i = 0; i < 45; i++)
        full12 += std::string("\xFF\x0F", 2);
    open("tall", font_file(12, {{'a', 'b'}}, {std::string(14, '\x01'), full12}));
    u16 w, h;
    LCD_GetCharDimensions('a', &w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 12);
    std::string out = console([] { LCD_PrintCharXY(0, 0, 'b'); });
    EXPECT_EQ(out, "Character '0098' is larger than allowed size\n");
    // Columns 38 and 39 are the last ones drawn; 40 and 41 and the thirteenth row must stay clear.
    std::string edge;
    for (int r = 0; r < 12; r++)
        edge += "##..\n";
    EXPECT_EQ(screen_region(38, 0, 4, 13), edge + "....\n");
    EXPECT_EQ(screen_dark_outside(0, 0, 40, 12), 0);
}

TEST_F(FontTest, CursorNewlinesAndUncoveredCodePoints)
{
    open("abc", font_file(8, {{'A', 'C'}}, {GLYPH_A, GLYPH_B, GLYPH_C}));
    LCD_SetXY(10, 5);
    // The newline goes back to x = 10, where LCD_SetXY put the cursor, and not to the left edge of
    // the screen.
    LCD_PrintString("A\nB");
    std::string a = screen_region(10, 5, 3, 8);
    std::string b = screen_region(10, 14, 4, 8);  // y = 5 + H + 1
    EXPECT_EQ(a, ".#.\n#.#\n#.#\n###\n#.#\n#.#\n#.#\n...\n");
    EXPECT_EQ(screen_dark_outside(10, 5, 4, 17), 0);
    screen_clear();
    LCD_PrintCharXY(0, 0, 'B');
    EXPECT_EQ(screen_region(0, 0, 4, 8), b);
    // A code point outside every range draws the first glyph of the file.
    screen_clear();
    EXPECT_EQ(console([] { LCD_PrintCharXY(10, 5, 'Z'); }), "");
    EXPECT_EQ(screen_region(10, 5, 3, 8), a);
    EXPECT_EQ(screen_dark_outside(10, 5, 3, 8), 0);
}

TEST_F(FontTest, MeasuringCountsOneBlankColumnPerCharacter)
{
    open("abc", font_file(8, {{'A', 'C'}}, {GLYPH_A, GLYPH_B, GLYPH_C}));
    struct Case {
        const char *text;
        u16 w, h;
    } cases[] = {
        {"AB", 3 + 1 + 4 + 1, 8},
        {"A\nBC", 4 + 1 + 2 + 1, 8 + 8 + 1},
        {"BC\nA", 4 + 1 + 2 + 1, 17},
        {"", 0, 8},
    };
    // Width is that of the widest line, whichever comes first: 4 for "A" against 8 for "BC".
    // Height adds one blank row between lines, and empty text still measures one line.
    for (const Case &c : cases) {
        u16 w, h;
        LCD_GetStringDimensions((const u8 *)c.text, &w, &h);
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
}

TEST_F(FontTest, Utf8TextAndMissingGlyphs)
{
    // é (U+00E9) is covered; 'x' lies in a range but has no bitmap (width 0).
    open("latin", font_file(8, {{'x', 'x'}, {0xE9, 0xE9}}, {"", GLYPH_C}));
    LCD_SetXY(0, 0);
    std::string out = console([] { LCD_PrintString("x\xC3\xA9"); });
    EXPECT_EQ(out, "Could not locate character U-0078\n");
    // The missing glyph still advanced the cursor by one column.
    EXPECT_EQ(screen_region(0, 0, 3, 8), "..#\n.#.\n.#.\n.#.\n.#.\n.#.\n..#\n...\n");
    EXPECT_EQ(screen_dark_outside(0, 0, 3, 8), 0);
    // An invalid lead byte is skipped.
    u16 w, h;
    // 0x80 can only continue a UTF-8 sequence, so it adds nothing, not even a blank column: 3 is
    // GLYPH_C's 2 columns plus 1.
    LCD_GetStringDimensions((const u8 *)"\x80\xC3\xA9", &w, &h);
    EXPECT_EQ(w, 3);
}

TEST_F(FontTest, WithoutAFontNothingIsReadOrDrawn)
{
    u8 abc = FONT_GetFromString("abc");
    LCD_SetFont(abc);
    LCD_SetFont(0);
    dir.write("media/abc.fon", "");  // would fail if it were read
    std::string out = console([] {
        LCD_PrintStringXY(0, 0, "ABC\nA");
        u16 w, h;
        LCD_GetStringDimensions((const u8 *)"AB", &w, &h);
        // Without a font a character has no columns of its own, but its blank column still counts,
        // giving 1 for each of the two letters.
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 0);
    });
    EXPECT_EQ(out, "");
    // An empty region excludes nothing, so this counts dark pixels on the whole screen.
    EXPECT_EQ(screen_dark_outside(0, 0, 0, 0), 0);
}
