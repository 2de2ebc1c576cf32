// Helpers for screen tests: the emulated LCD as text, golden pictures and a scratch data
// directory to run file-reading code in.
#pragma once
#include <string>

// Clears the emulated LCD.
void screen_clear();
// Sets every pixel of the emulated LCD.
void screen_fill();
// The w x h region at (x, y) as rows of '#' (dark) and '.', each ending in '\n'.
std::string screen_region(int x, int y, int w, int h);
// Number of dark pixels outside the w x h region at (x, y).
int screen_dark_outside(int x, int y, int w, int h);
// Compares the screen with tests/fixtures/screen/NAME.txt, a picture of the top-left
// corner (the rest of the screen must be clear). On mismatch writes NAME.actual.pbm next
// to the fixture and returns a description.
std::string screen_matches(const std::string &name);

// Runs the firmware code in a fresh directory (the data folder of the test) and restores
// the previous working directory when it goes out of scope.
struct ScratchDir {
    std::string path;
    std::string old;
    ScratchDir();
    ~ScratchDir();
    void write(const std::string &rel, const std::string &bytes) const;
};
