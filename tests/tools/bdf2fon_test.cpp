#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

// Ascent 3, descent 1: 'A' inks columns 1-2 of rows 0-2, 'B' one pixel on the descent row,
// '0' three strokes with one-pixel gaps on the top row.
const char BDF[] = "STARTFONT 2.1\nFONT test\nSIZE 4 75 75\nFONTBOUNDINGBOX 4 4 0 -1\n"
                   "STARTPROPERTIES 2\nFONT_ASCENT 3\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS 3\n"
                   "STARTCHAR space\nENCODING 32\nDWIDTH 4 0\nBBX 4 4 0 -1\nBITMAP\n00\n00\n00\n00\nENDCHAR\n"
                   "STARTCHAR A\nENCODING 65\nDWIDTH 4 0\nBBX 2 3 1 0\nBITMAP\n80\nC0\n40\nENDCHAR\n"
                   "STARTCHAR B\nENCODING 66\nDWIDTH 4 0\nBBX 1 1 0 -1\nBITMAP\n80\nENDCHAR\n"
                   "STARTCHAR zero\nENCODING 48\nDWIDTH 4 0\nBBX 5 1 0 2\nBITMAP\nA8\nENDCHAR\n"
                   "ENDFONT\n";

std::string convert(const std::string &options)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/t.bdf", BDF);
    std::string cmd = KESTRIX_TOOLS_DIR "/bdf2fon " + options + " " + dir + "/t.bdf " + dir + "/t.fon";
    EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
    std::string out = read_file(dir + "/t.fon");
    cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
    return out;
}

}  // namespace

TEST(Bdf2fon, CropsGlyphsAndSplitsRangesAtMissingCodePoints)
{
    // 'C' is missing: 65-67 becomes 65-66. Space is a 3-column gap (cell 4 / 2 + 1).
    const std::string header("\x04\x20\x00\x20\x00\x41\x00\x42\x00\x00\x00\x00\x00"
                             "\x19\x00\x00\x1c\x00\x00\x1e\x00\x00\x1f\x00\x00",
                             25);
    EXPECT_EQ(convert("--ranges 32-32,65-67"), header + std::string("\x00\x00\x00\x03\x06\x08", 6));
    // Bold widens each glyph by one column: A 03 07 06, B 08 08.
    std::string bold = convert("--bold --ranges 32-32,65-67");
    EXPECT_EQ(bold.substr(13), std::string("\x19\x00\x00\x1c\x00\x00\x1f\x00\x00\x21\x00\x00"
                                           "\x00\x00\x00\x03\x07\x06\x08\x08",
                                           20));
    // Bold keeps one-pixel gaps open: #.#.# becomes #.#.##, six columns of one row.
    EXPECT_EQ(convert("--bold --ranges 48-48"),
              std::string("\x01\x30\x00\x30\x00\x00\x00\x00\x00\x0f\x00\x00\x15\x00\x00"
                          "\x01\x00\x01\x00\x01\x01",
                          21));
}

TEST(Bdf2fon, RefusesWhatTheFontFormatCannotHold)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/t.bdf", BDF);
    for (std::string opt : {"--ranges 100-200", "--ranges 5-1", "--nosuch"}) {
        std::string cmd = KESTRIX_TOOLS_DIR "/bdf2fon " + opt + " " + dir + "/t.bdf " + dir +
                          "/t.fon 2>/dev/null";
        EXPECT_NE(system(cmd.c_str()), 0) << opt;
    }
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

TEST(Bdf2fon, GlyphsFileRedrawsAGlyphBeforeBolding)
{
    std::string dir = make_temp_dir();
    // 'A' redrawn as one pixel on the top row and two on the descent row.
    write_file(dir + "/g.txt", "; comment\nchar 65\n#..\n...\n...\n.##\n");
    std::string fon = convert("--ranges 65-65 --glyphs " + dir + "/g.txt");
    EXPECT_EQ(fon.substr(fon.size() - 3), std::string("\x01\x08\x08", 3));
    fon = convert("--bold --ranges 65-65 --glyphs " + dir + "/g.txt");
    EXPECT_EQ(fon.substr(fon.size() - 4), std::string("\x01\x09\x08\x08", 4));
    write_file(dir + "/bad.txt", "char 65\n#..\n.x.\n");
    std::string cmd = KESTRIX_TOOLS_DIR "/bdf2fon --glyphs " + dir + "/bad.txt " + dir +
                      "/g.txt " + dir + "/t.fon 2>/dev/null";
    EXPECT_NE(system(cmd.c_str()), 0);
    cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}
