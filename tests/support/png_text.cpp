/*
 * Decodes a PNG held in memory with libpng's simplified API and turns its pixels into characters,
 * so that a test can compare pictures as strings.
 */
#include "tests/support/png_text.h"
#include <png.h>
#include <string.h>
#include <vector>

std::string png_as_text(const std::string &bytes, unsigned *width, unsigned *height)
{
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return "";
    // Asks libpng for one grey byte per pixel whatever the file's colour type, which the y * width
    // + x index below relies on.
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> grey(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, NULL, grey.data(), 0, NULL))
        return "";
    if (width)
        *width = image.width;
    if (height)
        *height = image.height;
    std::string text;
    for (unsigned y = 0; y < image.height; y++) {
        for (unsigned x = 0; x < image.width; x++) {
            unsigned char g = grey[y * image.width + x];
            text += g == 0x00 ? '#' : g == 0xAA ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}
