// Reading the program's PNG pictures back in tests.
#pragma once
#include <string>

// The PNG in bytes as rows of text, one line per pixel row: '#' for black, '.' for the
// window's grey (0xAA), '?' for any other grey. Empty when it does not decode; width and
// height (if given) get its size.
std::string png_as_text(const std::string &bytes, unsigned *width = nullptr, unsigned *height = nullptr);
