// Screenshots: the PNG holds the screen pixel for pixel, in the window's two greys.
#include "host/script.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/headless.h"
#include "emu/emu.h"
#include <png.h>
#include <string.h>
#include <vector>

namespace {
class Screenshot : public GuiTest {};

// Draws a boxed label and a bar graph, saves the screen, then reads the file back through libpng
// and compares it with the emulator's own pixels.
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
    // libpng's simplified API needs a zeroed struct with the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << image.message;
    EXPECT_EQ(128u, image.width);
    EXPECT_EQ(64u, image.height);
    // Has to be set between the two read calls: the first fills in the file's own format, this one
    // asks for one grey byte per pixel, and PNG_IMAGE_SIZE on the next line depends on it.
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, NULL, pixels.data(), 0, NULL)) << image.message;
    int dark = 0, mismatched = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 128; x++) {
            png_byte want = EMU_PixelDark(x, y) ? 0x00 : 0xAA;
            dark += want == 0;
            mismatched += pixels[y * 128 + x] != want;
        }
    EXPECT_EQ(0, mismatched);
    EXPECT_GT(dark, 128 * 2);  // the frames and text are there to compare
    // At one byte per pixel the raw image would take 128 * 64 = 8192 bytes.
    EXPECT_LT(read_file(file).size(), 2000u);  // compressed, not stored
}

TEST_F(Screenshot, UnwritablePathFails)
{
    EXPECT_FALSE(SCRIPT_WriteScreenshot("/nonexistent-dir/shot.png"));
}
}  // namespace
