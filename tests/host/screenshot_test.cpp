// Screenshots: the PNG holds the screen pixel for pixel, in the window's two greys.
#include "host/script.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/headless.h"
#include "tests/support/png_text.h"
#include "emu/emu.h"
#include <png.h>
#include <string.h>
#include <vector>

namespace {
class Screenshot : public GuiTest {};

TEST_F(Screenshot, PngDecodesToTheScreen)
{
    guiLabel label;
    guiBarGraph bar;
    GUI_CreateLabelBox(&label, 3, 2, 60, 12, &Display.styles[STYLE_NORMALBOX], NULL, NULL,
                       "Shot 1");
    GUI_CreateBarGraph(&bar, 0, 40, 128, 24, 0, 10, BAR_HORIZONTAL, NULL, NULL);
    draw();
    std::string file = make_temp_dir() + "/shot.png";
    ASSERT_TRUE(SCRIPT_WriteScreenshot(file.c_str()));

    png_image image;
    memset(&image, 0, sizeof(image));
    // libpng's simplified reader wants the structure zeroed and the version filled in before the
    // read begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << image.message;
    EXPECT_EQ(128u, image.width);
    EXPECT_EQ(64u, image.height);
    // Has to come after the header is read and before the buffer is sized, because PNG_IMAGE_SIZE
    // depends on the format. Grey takes one byte a pixel: 128 * 64 = 8192 bytes, in rows without
    // padding, so pixel x, y is at y * 128 + x.
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, NULL, pixels.data(), 0, NULL)) << image.message;
    int dark = 0, mismatched = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 128; x++) {
            png_byte want = EMU_PixelDark(x, y) ? 0x00 : 0xAA;
            // Counted rather than checked one by one, so a wrong picture gives one failure with
            // the number of bad pixels instead of thousands.
            dark += want == 0;
            mismatched += pixels[y * 128 + x] != want;
        }
    EXPECT_EQ(0, mismatched);
    EXPECT_GT(dark, 128 * 2);  // the frames and text are there to compare
    EXPECT_LT(read_file(file).size(), 2000u);  // compressed, not stored
}

// Each LCD pixel becomes a square: the picture scaled back down is the screen, and every
// square is of one colour.
TEST_F(Screenshot, ScaledPicturesRepeatEachPixel)
{
    guiLabel label;
    GUI_CreateLabelBox(&label, 3, 2, 60, 12, &Display.styles[STYLE_NORMALBOX], NULL, NULL, "Shot 2");
    draw();
    // The reference picture, in the characters png_as_text has to use for the comparison below to
    // work: '#' for dark, '.' for light, and a newline after each row.
    std::string screen;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 128; x++)
            screen += EMU_PixelDark(x, y) ? '#' : '.';
        screen += '\n';
    }
    std::string dir = make_temp_dir();
    for (int scale : {1, 2, 3}) {
        std::string file = dir + "/shot" + std::to_string(scale) + ".png";
        ASSERT_TRUE(SCRIPT_WriteScreenshot(file.c_str(), scale));
        unsigned w = 0, h = 0;
        std::string text = png_as_text(read_file(file), &w, &h);
        ASSERT_EQ(w, 128u * scale);
        ASSERT_EQ(h, 64u * scale);
        std::string down;
        int uneven = 0;
        for (unsigned y = 0; y < h; y++) {
            // Compares each pixel with the top left one of its square. At scale 3, x = 7 is
            // compared with 7 / 3 * 3 = 6. Rows are w + 1 characters apart because of the newline.
            for (unsigned x = 0; x < w; x++)
                uneven += text[y * (w + 1) + x] != text[(y / scale * scale) * (w + 1) + x / scale * scale];
            // Takes one pixel from each square, its top left corner; the count above vouches for
            // the rest of the square.
            if (y % scale == 0) {
                for (unsigned x = 0; x < w; x += scale)
                    down += text[y * (w + 1) + x];
                down += '\n';
            }
        }
        EXPECT_EQ(uneven, 0) << scale;
        EXPECT_EQ(down, screen) << scale;
    }
    std::string pbm = dir + "/shot.pbm";
    ASSERT_TRUE(SCRIPT_WriteScreenshot(pbm.c_str(), 2));
    // The .pbm name selects the plain text format, whose header gives the scaled size, 128 * 2 by
    // 64 * 2. rfind from position 0 yields 0 only if the file starts with this text.
    EXPECT_EQ(read_file(pbm).rfind("P1\n256 128\n", 0), 0u);
}

TEST_F(Screenshot, UnwritablePathOrScaleFails)
{
    EXPECT_FALSE(SCRIPT_WriteScreenshot("/nonexistent-dir/shot.png"));
    // This path can be written, so the two failures below come from the scale alone.
    std::string file = make_temp_dir() + "/shot.png";
    EXPECT_FALSE(SCRIPT_WriteScreenshot(file.c_str(), 0));
    EXPECT_FALSE(SCRIPT_WriteScreenshot(file.c_str(), 5));
}
}  // namespace
