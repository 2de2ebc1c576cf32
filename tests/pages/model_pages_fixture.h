// In-process set-up of the model and mixer page tests: a fresh copy of the shipped data
// folder as the working directory (pages save into it), the theme and fonts, a model
// read from it, the page manager started on the main page, and button events on the
// virtual clock as in the toolkit tests.
#pragma once
#include "tests/gui/gui_fixture.h"
#include <string>

class ModelPagesTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Reads model n of the data folder (as start-up does) and starts the page manager.
    void load(int model);
    // Long press: held for ms (long-press events from 500 ms), then released.
    void long_press(int button, u32 ms = 700);
    // Taps button n times.
    void taps(int button, int n);
    // The page manager's 100 ms event and a screen refresh, as the main loop runs them.
    void pass();
    std::string file(const std::string &rel);  // a file of the data folder

public:
    // What a label, button or selector shows (its text callback with no change).
    static const char *text_of(struct GuiObject *obj);

protected:
    const char *selected_text() { return text_of(GUI_GetSelected()); }
    // One line per shown object: kind, box, '*' when selected, text (row objects indented).
    static std::string screen_objects();
    std::string dir;  // the data folder (the working directory)
    std::string root;
};
