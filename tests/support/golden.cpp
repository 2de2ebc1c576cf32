/*
 * Turns the LCD into text, one character per pixel, and compares it byte for byte with a stored
 * fixture. golden_screen takes the text first and then either writes it as the new fixture or
 * checks it. Screenshots and the row listing are made only once the texts are known to differ, so
 * a passing check writes no file.
 */
#include "tests/support/golden.h"
#include "core/hardware.h"
#include "emu/emu.h"
#include "host/script.h"
#include "tests/support/headless.h"
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string.h>
#include <vector>

std::string golden_screen_text()
{
    std::string s;
    // Each row takes one more character for its newline: (128 + 1) * 64 = 8256.
    s.reserve((LCD_WIDTH + 1) * LCD_HEIGHT);
    for (int y = 0; y < LCD_HEIGHT; y++) {
        for (int x = 0; x < LCD_WIDTH; x++)
            s += EMU_PixelDark(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

::testing::AssertionResult golden_screen(const std::string &name)
{
    const std::string base = std::string(KESTRIX_SOURCE_DIR) + "/tests/fixtures/golden/" + name;
    const std::string got = golden_screen_text();
    const char *update = getenv("KESTRIX_UPDATE_GOLDEN");
    // Only the exact value "1" writes; an empty value or "0" still compares.
    if (update && strcmp(update, "1") == 0) {
        std::ofstream(base + ".txt") << got;
        return ::testing::AssertionSuccess() << "wrote " << base << ".txt";
    }
    std::ifstream in(base + ".txt");
    if (!in)
        return ::testing::AssertionFailure()
               << "no golden screen " << base << ".txt (KESTRIX_UPDATE_GOLDEN=1 writes it)";
    std::stringstream want;
    want << in.rdbuf();
    if (want.str() == got)
        return ::testing::AssertionSuccess();

    SCRIPT_WriteScreenshot((base + ".actual.pbm").c_str());
    SCRIPT_WriteScreenshot((base + ".actual.png").c_str());
    std::vector<std::string> w = split_lines(want.str()), g = split_lines(got);
    auto fail = ::testing::AssertionFailure();
    fail << "screen differs from golden '" << name << "'; rows (expected / actual):\n";
    int shown = 0;
    for (size_t y = 0; y < g.size(); y++) {
        const std::string expected = y < w.size() ? w[y] : std::string("(missing)");
        if (expected == g[y])
            continue;
        // shown also counts rows past the twelve printed, so 20 differing rows print 12 and report
        // 8 more.
        if (shown++ < 12)
            fail << "  row " << y << "\n    " << expected << "\n    " << g[y] << "\n";
    }
    if (shown > 12)
        fail << "  ... " << shown - 12 << " more rows differ\n";
    fail << "wrote " << base << ".actual.pbm and .actual.png";
    return fail;
}
