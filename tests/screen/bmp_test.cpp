/*
 * Checks how BMP files are drawn on the 128 x 64 screen and how damaged or missing ones are
 * answered. Each test begins with copies of the fixtures in a scratch directory; txt2bmp adds
 * pictures written as text, and patch32 or a shortened write adds damaged variants. The drawing
 * calls open these by plain name, so the scratch directory has to be the working one. Results are
 * read back as text, # for a dark pixel and . for a clear one, together with a count of dark
 * pixels outside the window and the console lines.
 */
#include "screen/bmp.h"
#include "core/hardware.h"
#include "tests/screen/screen_support.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

const std::string FIXTURES = KESTRIX_SOURCE_DIR "/tests/fixtures/bmp/";
const char IM_ODD[] = "im_rgb565_7x5.bmp";
const char IM_ALPHA[] = "im_argb1555_6x4.bmp";

// The pictures the ImageMagick fixtures were made from (make-fixtures.sh).
const std::string ODD = "##....#\n.#...#.\n..#.#..\n...#...\n#######\n";
const std::string ALPHA_ON_CLEAR = ".##..#\n#..##.\n..#...\n......\n";
const std::string ALPHA_ON_SET = "######\n######\n#.##.#\n######\n";

const std::string LINE = "DEBUG: LCD_DrawWindowedImageFromFile: ";

struct BmpTest : TestBase {
    ScratchDir dir;
    void SetUp() override
    {
        TestBase::SetUp();
        screen_clear();
        std::string cmd = "cp " + FIXTURES + "*.bmp .";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // Runs txt2bmp on a picture given as text; the BMP lands in NAME.bmp.
    void make(const std::string &name, const std::string &picture)
    {
        dir.write(name + ".txt", picture);
        std::string cmd = KESTRIX_TOOLS_DIR "/txt2bmp " + name + ".txt " + name + ".bmp";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string bytes(const char *file) { return read_file(dir.path + "/" + file); }
    // Writes a copy of file named out with the 4 bytes from at replaced, lowest byte first as BMP
    // headers store them; the source stays as it was. All four bytes must lie inside the file. The
    // callers use offset 18 for the width, 22 for the height and 30 for the compression.
    void patch32(const char *file, const char *out, int at, u32 v)
    {
        std::string b = bytes(file);
        for (int i = 0; i < 4; i++)
            b[at + i] = (char)(v >> (8 * i));
        dir.write(out, b);
    }
};

}  // namespace

TEST_F(BmpTest, OddWidthImagesDrawWithoutSkew)
{
    // A row of 7 pixels is 14 bytes but takes 16 in the file, since BMP rows are padded to a
    // multiple of 4. Without counting the padding, each row would be drawn shifted against the one
    // before.
    make("own", "rows\n" + ODD);
    for (const char *file : {IM_ODD, "own.bmp"}) {
        screen_clear();
        EXPECT_EQ(console([file] { LCD_DrawImageFromFile(1, 1, file); }), "") << file;
        EXPECT_EQ(screen_region(1, 1, 7, 5), ODD) << file;
        EXPECT_EQ(screen_dark_outside(1, 1, 7, 5), 0) << file;
    }
}

TEST_F(BmpTest, WindowsInsideTheImageAndAtItsEdge)
{
    LCD_DrawWindowedImageFromFile(0, 0, IM_ODD, 4, 3, 1, 0);
    EXPECT_EQ(screen_region(0, 0, 4, 3), "#...\n#...\n.#.#\n");
    EXPECT_EQ(screen_dark_outside(0, 0, 4, 3), 0);
    // w + x_off and h + y_off equal to the image size are still inside.
    screen_clear();
    EXPECT_EQ(console([] { LCD_DrawWindowedImageFromFile(0, 0, IM_ODD, 4, 2, 3, 3); }), "");
    EXPECT_EQ(screen_region(0, 0, 4, 2), "#...\n####\n");
}

TEST_F(BmpTest, RefusedWindowsPrintTheirLinesAndDrawNothing)
{
    patch32(IM_ODD, "wide.bmp", 18, 600);
    patch32(IM_ODD, "negative.bmp", 18, (u32)-7);
    patch32(IM_ODD, "w480.bmp", 18, 480);
    patch32(IM_ODD, "tall.bmp", 22, 40000);
    // A width or height of -1 asks for the whole image, and the printed bounds are size plus
    // offset: 5 + 3 = 8 is more than 7. A zero width returns without a line, even for a missing
    // file. In the overflow row 2147483642 + 8192 does not fit a signed 32-bit integer, so the sum
    // needs a wider type.
    struct Case {
        const char *file;
        s16 w, h;
        u16 x_off, y_off;
        std::string out;
    } cases[] = {
        {IM_ODD, 5, -1, 3, 0,
         LINE + "Dimensions asked for are out of bounds\nsize: (7 x 5) bounds(8 x 5)\n"},
        {IM_ODD, 2, 3, 0, 3,
         LINE + "Dimensions asked for are out of bounds\nsize: (7 x 5) bounds(2 x 6)\n"},
        {"negative.bmp", -1, -1, 0, 0,
         LINE + "Dimensions asked for are out of bounds\nsize: (-7 x 5) bounds(-7 x 5)\n"},
        {"wide.bmp", -1, 1, 0, 0, LINE + "Window wider than 480 pixels\n"},
        {"w480.bmp", -1, 1, 0, 0, ""},  // fits the row buffer; its rows lie past the end
        {"tall.bmp", 1, -1, 0, 0, LINE + "Window taller than 32767 pixels\n"},
        // Found by the fuzzer: the bounds line overflowed on a huge width.
        {"crash_width_overflow.bmp", -1, -1, 8192, 0,
         LINE + "Dimensions asked for are out of bounds\n"
                "size: (2147483642 x 5) bounds(2147491834 x 5)\n"},
        {"im_24bit_7x5.bmp", -1, -1, 0, 0, LINE + "BMP Format not correct\n"},
        {"im_rgb555_7x5.bmp", -1, -1, 0, 0, LINE + "BMP Format not correct second check\n"},
        {IM_ODD, 0, 5, 0, 0, ""},
        {"nothere.bmp", 0, 5, 0, 0, ""},
    };
    for (const Case &c : cases) {
        screen_clear();
        std::string out = console(
            [&c] { LCD_DrawWindowedImageFromFile(0, 0, c.file, c.w, c.h, c.x_off, c.y_off); });
        EXPECT_EQ(out, c.out) << c.file;
        EXPECT_EQ(screen_dark_outside(0, 0, 0, 0), 0) << c.file;
    }
}

TEST_F(BmpTest, MissingFileClearsOnlyAPositiveWindow)
{
    screen_fill();
    // With -1 the window size would have to come from the file, so nothing can be cleared and all
    // 128 * 64 pixels stay dark.
    EXPECT_EQ(console([] { LCD_DrawWindowedImageFromFile(2, 3, "gone.bmp", -1, -1, 0, 0); }),
              LINE + "Image not found: gone.bmp\n");
    EXPECT_EQ(screen_dark_outside(0, 0, 0, 0), 128 * 64);
    LCD_DrawWindowedImageFromFile(2, 3, "gone.bmp", 20, 10, 0, 0);
    std::string cleared;
    for (int i = 0; i < 10; i++)
        cleared += std::string(20, '.') + "\n";
    EXPECT_EQ(screen_region(2, 3, 20, 10), cleared);
    EXPECT_EQ(screen_dark_outside(2, 3, 20, 10), 128 * 64 - 200);
}

TEST_F(BmpTest, TruncatedFilesStopWhereTheDataEnds)
{
    std::string b = bytes(IM_ODD);
    dir.write("short.bmp", b.substr(0, 60));
    // BMP rows are stored from the bottom up, so a file that ends early keeps its lowest rows:
    // these two are drawn and the upper three stay blank, without a message. The cut at 60 bytes
    // falls inside the header and does print one.
    dir.write("tworows.bmp", b.substr(0, 138 + 2 * 16));  // header + the two bottom rows
    EXPECT_EQ(console([] { LCD_DrawImageFromFile(0, 0, "short.bmp"); }),
              LINE + "Buffer read issue?\n");
    EXPECT_EQ(screen_dark_outside(0, 0, 0, 0), 0);
    EXPECT_EQ(console([] { LCD_DrawImageFromFile(0, 0, "tworows.bmp"); }), "");
    EXPECT_EQ(screen_region(0, 0, 7, 5), ".......\n.......\n.......\n...#...\n#######\n");
    EXPECT_EQ(screen_dark_outside(0, 0, 7, 5), 0);
}

TEST_F(BmpTest, TransparentPixelsKeepWhatLiesBeneath)
{
    // Here - is transparent, # gives ink and k, opaque black, erases: the third row shows ..#...
    // on a clear screen and #.##.# on a dark one.
    make("own_alpha", "format alpha\ncolor # 808080\ncolor k 000000\nrows\n-##--#\n#--##-\n-k#-k-\n------\n");
    for (const char *file : {IM_ALPHA, "own_alpha.bmp"}) {
        EXPECT_TRUE(LCD_ImageIsTransparent(file)) << file;
        screen_clear();
        LCD_DrawImageFromFile(3, 2, file);
        EXPECT_EQ(screen_region(3, 2, 6, 4), ALPHA_ON_CLEAR) << file;
        EXPECT_EQ(screen_dark_outside(3, 2, 6, 4), 0) << file;
        screen_fill();
        LCD_DrawImageFromFile(3, 2, file);
        EXPECT_EQ(screen_region(3, 2, 6, 4), ALPHA_ON_SET) << file;
        EXPECT_EQ(screen_dark_outside(3, 2, 6, 4), 128 * 64 - 24) << file;
    }
}

TEST_F(BmpTest, OpaquePixelsAreInkUnlessEveryColourFieldIsLight)
{
    // FFFFFF -> 0xFFFF, 008080 -> 0x0410, 808080 -> 0x8410, 7F7F7F -> 0x7BEF
    make("shades", "color a FFFFFF\ncolor b 008080\ncolor c 808080\ncolor d 7F7F7F\nrows\nabcd\n");
    patch32("shades.bmp", "plain.bmp", 30, 0);  // no bit fields: read as opaque too
    for (const char *file : {"shades.bmp", "plain.bmp"}) {
        screen_clear();
        LCD_DrawImageFromFile(0, 0, file);
        // A field is light when its top bit is set. 0x8410 has it in all three, so it stays blank;
        // 0x0410 has red 0 and 0x7BEF has each field one below half, so both are ink.
        EXPECT_EQ(screen_region(0, 0, 4, 1), ".#.#\n") << file;
    }
}

TEST_F(BmpTest, DimensionsAndTransparencyQueries)
{
    dir.write("tiny.bmp", "BM1234");
    u16 w = 0, h = 0;
    EXPECT_TRUE(LCD_ImageDimensions(IM_ODD, &w, &h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    // The queries fail without a line on a missing file, unlike drawing it; a file too short for
    // its header does print one.
    std::string out = console([&] {
        EXPECT_FALSE(LCD_ImageDimensions("nothere.bmp", &w, &h));
        EXPECT_FALSE(LCD_ImageIsTransparent("nothere.bmp"));
        EXPECT_FALSE(LCD_ImageIsTransparent(IM_ODD));
        EXPECT_FALSE(LCD_ImageIsTransparent("im_rgb555_7x5.bmp"));
    });
    EXPECT_EQ(out, "");
    out = console([&] {
        EXPECT_FALSE(LCD_ImageDimensions("tiny.bmp", &w, &h));
        EXPECT_FALSE(LCD_ImageIsTransparent("tiny.bmp"));
    });
    EXPECT_EQ(out, "DEBUG: LCD_ImageDimensions: Buffer read issue?\n"
                   "DEBUG: LCD_ImageIsTransparent: Buffer read issue?\n");
}
