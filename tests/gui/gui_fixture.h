// Shared set-up of the toolkit tests: the shipped theme and fonts, an empty object list,
// the core's button handler registered as at start-up, and button events on a virtual
// clock (one scan every 5 ms, as the main loop does).
#pragma once
#include "gui/gui.h"
#include "core/hardware.h"
#include "core/model.h"
#include "core/common.h"
#include "emu/emu.h"
#include "tests/support/test_base.h"
#include <string>
#include <vector>

class GuiTest : public TestBase {
protected:
    void SetUp() override;
    void TearDown() override;
    // Button events through the scan: press, hold for ms (long presses after 500 ms),
    // release; tap = press, 50 ms, release.
    void press(int button);
    void release(int button);
    void hold(u32 ms);
    void tap(int button);
    // Frequencies (Hz) of the notes the beeper played since the last call.
    std::vector<int> heard();
    // Clears the screen and draws every object, as start-up does.
    void draw();
    // Sink windows opened while fn runs.
    template <class F> int windows_of(F fn);

private:
    std::string old_cwd;
    u32 now = 0;  // ms of the virtual clock
};

template <class F> int GuiTest::windows_of(F fn)
{
    u32 before = gui.draw_windows;
    fn();
    return (int)(gui.draw_windows - before);
}
