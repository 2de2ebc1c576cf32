/*
 * Runs the toolkit without real time passing. Pressing and releasing only change a mask in
 * gui.buttons, and hold lets the scan see it while stepping the virtual clock and the sound
 * recorder. SetUp enters the device's directory before the display settings are read, and TearDown
 * returns to the old one.
 */
#include "tests/gui/gui_fixture.h"
#include "config/display.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "emu/sound.h"
#include "screen/font.h"
#include "services/buttons.h"
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

void GuiTest::SetUp()
{
    TestBase::SetUp();
    char buf[PATH_MAX];
    old_cwd = getcwd(buf, sizeof(buf)) ? buf : ".";
    ASSERT_EQ(0, chdir(KESTRIX_SOURCE_DIR "/filesystem/devo10"));
    now = 1000000000u;
    HEADLESS_SetClock(now);
    console([] { CONFIG_ReadDisplay(); });
    GUI_HandleButtons(1);
    LCD_Clear(0);
}

void GuiTest::TearDown()
{
    // Only forget the list: walking it here would touch records that lived on a test
    // body's stack; the base's reset drops the button registrations.
    GUI_Reset();
    ASSERT_EQ(0, chdir(old_cwd.c_str()));
    TestBase::TearDown();
}

void GuiTest::press(int button)
{
    gui.buttons |= CHAN_ButtonMask(button);
    hold(5);
}

void GuiTest::release(int button)
{
    gui.buttons &= ~CHAN_ButtonMask(button);
    hold(5);
}

void GuiTest::hold(u32 ms)
{
    // Works in whole scans: 7 ms becomes two passes and 10 ms. Each scan runs before its five
    // clock steps.
    for (u32 t = 0; t < ms; t += 5) {
        BUTTON_Handler();
        for (int i = 0; i < 5; i++) {
            HEADLESS_SetClock(++now);
            SOUND_RecorderStep();
        }
    }
}

void GuiTest::tap(int button)
{
    press(button);
    hold(50);
    release(button);
}

std::vector<int> GuiTest::heard()
{
    static RecordedNote notes[SOUND_MAX_RECORDED];
    int n = SOUND_TakeRecorded(notes, SOUND_MAX_RECORDED);
    std::vector<int> v;
    // Entries with frequency 0 are dropped, so the result holds sounding notes only.
    for (int i = 0; i < n; i++)
        if (notes[i].frequency)
            v.push_back(notes[i].frequency);
    return v;
}

void GuiTest::draw()
{
    GUI_DrawScreen();
}
