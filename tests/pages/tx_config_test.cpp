// "Transmitter config": what each row shows, what Right does to Transmitter, the greyed
// dimmer target and the volume preview.
#include "tests/pages/page_fixture.h"
#include "tests/support/golden.h"
#include "core/model.h"
#include "emu/sound.h"
#include <functional>

namespace {
// Checks the transmitter settings page by writing fields of the global Transmitter, opening the
// page, selecting a row by its number and pressing Left or Right. Results are read from the row's
// text, the stored field, the console, the recorded beeper notes or a golden image. Fields are set
// before the page is opened, so that the first text shown already reflects them.
class TxConfig : public PageTest {
protected:
    struct guiScrollable *list() { return &gui_objs.u.txconfig.scrollable; }
    // Notes the beeper played in the next 2 s.
    int notes_heard()
    {
        // All 2000 steps run before anything is collected. The loop below then empties the
        // recorder in batches, so a later call counts only notes played after this one.
        for (int ms = 0; ms < 2000; ms++)
            SOUND_RecorderStep();
        static RecordedNote notes[SOUND_MAX_RECORDED];
        int n = 0, got;
        while ((got = SOUND_TakeRecorded(notes, SOUND_MAX_RECORDED)) > 0)
            n += got;
        return n;
    }
};

// Positions in the page's list, used as the index for select_row. Adding or moving a row on the
// page shifts the numbers after it, and these must follow.
enum { ROW_MODE = 0, ROW_VOLUME = 2, ROW_PWRON = 4, ROW_BATT = 5, ROW_INTVL = 6,
       ROW_BACKLIGHT = 8, ROW_DIM_TIME = 10, ROW_DIM_TARGET = 11, ROW_PREALERT = 12,
       ROW_PREALERT_INTVL = 13, ROW_TEMP = 15, ROW_LENGTH = 16 };

TEST_F(TxConfig, RowsShowTheirValuesAndRightStepsTheTransmitter)
{
    // Fields differ in type and place, so each case carries one function to set its field and one
    // to check it. Voltages are in millivolts: a step adds 10, taking 4100 to 4110 and the text
    // from 4.10V to 4.11V. Mode 4 and 12000 are upper ends, where Right must change nothing. The
    // length case starts with the Fahrenheit flag set to show that stepping one unit keeps the
    // other's bit.
    struct Case {
        int row;
        std::function<void()> set;
        const char *before, *after;
        std::function<bool()> stored;
    } cases[] = {
        {ROW_MODE, [] { Transmitter.mode = MODE_2; }, "Mode 2", "Mode 3",
         [] { return Transmitter.mode == MODE_3; }},
        {ROW_MODE, [] { Transmitter.mode = MODE_4; }, "Mode 4", "Mode 4",
         [] { return Transmitter.mode == MODE_4; }},
        {ROW_BATT, [] { Transmitter.batt_alarm = 4100; }, " 4.10V", " 4.11V",
         [] { return Transmitter.batt_alarm == 4110; }},
        {ROW_BATT, [] { Transmitter.batt_alarm = 12000; }, "12.00V", "12.00V",
         [] { return Transmitter.batt_alarm == 12000; }},
        {ROW_PWRON, [] { Transmitter.power_alarm = 0; }, "Off", " 1mn",
         [] { return Transmitter.power_alarm == 1; }},
        {ROW_INTVL, [] { Transmitter.batt_warning_interval = 0; }, "Off", "00:05",
         [] { return Transmitter.batt_warning_interval == 5; }},
        {ROW_PREALERT, [] { Transmitter.countdown_timer_settings.prealert_time = 30000; },
         "00:30", "00:35",
         [] { return Transmitter.countdown_timer_settings.prealert_time == 35000; }},
        {ROW_PREALERT_INTVL,
         [] { Transmitter.countdown_timer_settings.prealert_interval = 60000; }, "60", "60",
         [] { return Transmitter.countdown_timer_settings.prealert_interval == 60000; }},
        {ROW_TEMP, [] { Transmitter.telem_flags = 0; }, "Celsius", "Fahren",
         [] { return Transmitter.telem_flags == TELEMUNIT_FAREN; }},
        {ROW_LENGTH, [] { Transmitter.telem_flags = TELEMUNIT_FAREN; }, "Meter", "Foot",
         [] { return Transmitter.telem_flags == (TELEMUNIT_FAREN | TELEMUNIT_FEET); }},
    };
    for (const Case &c : cases) {
        c.set();
        open(PAGEID_TXCFG);
        // The same object is read before and after the key, so this relies on Right updating the
        // row without rebuilding the page.
        struct GuiObject *obj = select_row(list(), c.row);
        EXPECT_EQ(shown(obj), c.before) << "row " << c.row;
        key(BUT_RIGHT);
        EXPECT_EQ(shown(obj), c.after) << "row " << c.row;
        EXPECT_TRUE(c.stored()) << "row " << c.row;
    }
}

TEST_F(TxConfig, BacklightIsAppliedAtOnce)
{
    Transmitter.brightness = 5;
    open(PAGEID_TXCFG);
    select_row(list(), ROW_BACKLIGHT);
    // The console line shows that the new level took effect on the key press itself, without
    // leaving the page.
    EXPECT_EQ(console([this] { key(BUT_RIGHT); }), "Brightness: 6\n");
    EXPECT_EQ(Transmitter.brightness, 6);
}

TEST_F(TxConfig, DimmerTimeZeroGreysOutTheTarget)
{
    Transmitter.auto_dimmer.timer = 5000;
    Transmitter.auto_dimmer.backlight_dim_value = 3;
    open(PAGEID_TXCFG);
    select_row(list(), ROW_DIM_TIME);
    // One step down takes 5000 ms to 0, the value that turns the dimmer off.
    key(BUT_LEFT);
    EXPECT_EQ(Transmitter.auto_dimmer.timer, 0u);
    auto *target = (struct guiTextSelect *)select_row(list(), ROW_DIM_TARGET);
    EXPECT_FALSE(GUI_IsTextSelectEnabled(&target->header));
    key(BUT_RIGHT);
    EXPECT_EQ(Transmitter.auto_dimmer.backlight_dim_value, 3) << "a greyed target is fixed";
    // Puts the highlight back on the time row, both for the golden image and so that the next
    // Right raises the time above zero and enables the target again.
    select_row(list(), ROW_DIM_TIME);
    EXPECT_TRUE(golden_screen("tx_config_dimmer_off"));

    key(BUT_RIGHT);
    // Selecting the row again is needed, not just its pointer: the next Right acts on whatever is
    // selected.
    target = (struct guiTextSelect *)select_row(list(), ROW_DIM_TARGET);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(&target->header));
    key(BUT_RIGHT);
    EXPECT_EQ(Transmitter.auto_dimmer.backlight_dim_value, 4);
}

TEST_F(TxConfig, VolumePlaysItsPreviewOncePerNewValue)
{
    Transmitter.volume = 5;
    open(PAGEID_TXCFG);
    select_row(list(), ROW_VOLUME);
    // This call also drains the recorder, without which the silence check after the redraw would
    // count these notes.
    EXPECT_GT(notes_heard(), 0) << "the first value shown in a run is announced";
    GUI_RedrawAllObjects();
    pass();
    EXPECT_EQ(notes_heard(), 0) << "redrawing the same value is silent";
    key(BUT_RIGHT);
    EXPECT_GT(notes_heard(), 0);
    EXPECT_EQ(Transmitter.volume, 6);
}

TEST_F(TxConfig, FirstScreen)
{
    // No setting is changed first, so the image depends on the values the fixture starts with.
    open(PAGEID_TXCFG);
    EXPECT_TRUE(golden_screen("tx_config"));
}
}  // namespace
