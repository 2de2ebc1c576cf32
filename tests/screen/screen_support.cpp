/*
 * Turns the emulated LCD into text that tests can compare, and provides a temporary working
 * directory for code that opens files by relative path. Pixels are read through EMU_PixelDark, so
 * the checks see what the drawing calls left on the screen, whatever colour value was used.
 */
#include "tests/screen/screen_support.h"
#include "core/hardware.h"
#include "emu/emu.h"
#include "tests/support/headless.h"
#include <fstream>
#include <limits.h>
#include <sstream>
#include <unistd.h>

void screen_clear() { LCD_Clear(0); }

void screen_fill()
{
    // The window's corners are inclusive, hence the - 1, and the loop sends exactly as many pixels
    // as the window holds.
    LCD_DrawStart(0, 0, LCD_WIDTH - 1, LCD_HEIGHT - 1, 0);
    for (int i = 0; i < LCD_WIDTH * LCD_HEIGHT; i++)
        LCD_DrawPixel(0xFFFF);
    LCD_DrawStop();
}

std::string screen_region(int x, int y, int w, int h)
{
    std::string s;
    for (int j = y; j < y + h; j++) {
        for (int i = x; i < x + w; i++)
            s += EMU_PixelDark(i, j) ? '#' : '.';
        s += '\n';
    }
    return s;
}

int screen_dark_outside(int x, int y, int w, int h)
{
    int n = 0;
    for (int j = 0; j < LCD_HEIGHT; j++)
        for (int i = 0; i < LCD_WIDTH; i++)
            if (EMU_PixelDark(i, j) && !(i >= x && i < x + w && j >= y && j < y + h))
                n++;
    return n;
}

std::string screen_matches(const std::string &name)
{
    std::string base = std::string(KESTRIX_SOURCE_DIR) + "/tests/fixtures/screen/" + name;
    std::ifstream in(base + ".txt");
    std::string want, line;
    int w = 0, h = 0;
    // The fixture sets the size of the compared area: its non-empty lines give the height and the
    // last of them the width, so the lines should be equally long.
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        want += line + "\n";
        w = (int)line.size();
        h++;
    }
    std::string got = screen_region(0, 0, w, h);
    int stray = screen_dark_outside(0, 0, w, h);
    // A missing or empty fixture leaves h at 0 and counts as a mismatch, even on a clear screen.
    if (h && got == want && stray == 0)
        return "";
    // In plain PBM a 1 is black, so dark pixels look dark in an image viewer.
    std::ofstream out(base + ".actual.pbm");
    out << "P1\n" << LCD_WIDTH << " " << LCD_HEIGHT << "\n";
    for (int j = 0; j < LCD_HEIGHT; j++) {
        for (int i = 0; i < LCD_WIDTH; i++)
            out << (EMU_PixelDark(i, j) ? "1" : "0") << (i + 1 < LCD_WIDTH ? " " : "");
        out << "\n";
    }
    return name + ": want\n" + want + "got\n" + got + std::to_string(stray) +
           " dark pixels outside; wrote " + base + ".actual.pbm";
}

ScratchDir::ScratchDir()
{
    char buf[PATH_MAX];
    old = getcwd(buf, sizeof(buf)) ? buf : ".";
    path = make_temp_dir();
    if (chdir(path.c_str()) != 0)
        abort();
}

ScratchDir::~ScratchDir()
{
    // Leaves the directory before deleting it, so the process does not stay in a folder that is
    // gone.
    if (chdir(old.c_str()) != 0)
        abort();
    std::string cmd = "rm -rf '" + path + "'";
    if (system(cmd.c_str()) != 0)
        abort();
}

void ScratchDir::write(const std::string &rel, const std::string &bytes) const
{
    write_file(path + "/" + rel, bytes);
}
