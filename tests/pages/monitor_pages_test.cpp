// Channel monitor and telemetry monitor: their views, what they redraw, stale values.
#include "tests/pages/page_fixture.h"
#include "tests/support/golden.h"
#include "core/clock.h"
#include "core/model.h"
#include "mixer/mixer.h"
#include "emu/host.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include "tests/screen/screen_support.h"

namespace {
class ChannelMonitor : public PageTest {
protected:
    // Only meaningful once PAGEID_CHANMON has been opened, so each test calls open() before it
    // reads an object through this pointer.
    struct chantest_obj *objs() { return &gui_objs.u.chantest; }
};

TEST_F(ChannelMonitor, ChannelViewShowsPercentAndBars)
{
    Model.num_channels = 7;
    // One unit is a hundredth of a percent: 15000 shows as 150. The fraction is dropped towards
    // zero, so -2550 shows as -25, not -26.
    const s16 values[7] = {15000, -10000, 0, 5000, -2550, 12500, 9999};
    memcpy(Channels, values, sizeof(values));
    open(PAGEID_CHANMON);
    pass();
    EXPECT_EQ(shown(&objs()->value[0].header), "150") << "beyond the bar's 125 %";
    EXPECT_EQ(shown(&objs()->value[1].header), "-100");
    EXPECT_EQ(shown(&objs()->value[4].header), "-25");
    // Two channels share a row, so seven need (7 + 1) / 2 = 4 rows, and the slot an eighth channel
    // would take has to stay out of use.
    EXPECT_EQ(GUI_ScrollableVisibleRows(&objs()->scrollable), 4) << "7 channels, 4 rows";
    EXPECT_EQ(objs()->name[7].header.flags & OBJ_IN_USE, 0) << "the last row has one bar";
    EXPECT_TRUE(golden_screen("chanmon_channels"));
}

TEST_F(ChannelMonitor, RedrawsOnlyWhatChangedByAWholePercent)
{
    Model.num_channels = 4;
    open(PAGEID_CHANMON);
    // Draws everything once, so that a redraw mark found later can only come from the channel
    // changes below.
    pass();
    Channels[2] = 99;  // under 1 %
    // PAGE_Event() is called alone here. pass() would also refresh the screen and so draw the
    // marked objects before the marks could be checked.
    PAGE_Event();
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&objs()->bar[2].header));
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&objs()->value[2].header));
    // Just one unit more than before, but the whole percent goes from 0 to 1, and that is what
    // marks the bar and its text.
    Channels[2] = 100;
    PAGE_Event();
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&objs()->bar[2].header));
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&objs()->value[2].header));
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&objs()->bar[3].header));
    GUI_RefreshScreen();
    EXPECT_EQ(shown(&objs()->value[2].header), "1");
}

TEST_F(ChannelMonitor, RightShowsTheTwelveInputsAndLeftReturns)
{
    // Six channels fill 3 rows and the twelve inputs fill 6, so item_count alone tells the two
    // views apart.
    Model.num_channels = 6;
    MIXER_CalcChannels();  // the inputs at their start-up positions
    open(PAGEID_CHANMON);
    key(BUT_RIGHT);
    pass();
    EXPECT_EQ(shown(&objs()->title.header), "Stick input");
    EXPECT_EQ(shown(&objs()->indicator.header), "<-");
    EXPECT_EQ(objs()->scrollable.item_count, 6) << "12 inputs, two per row";
    EXPECT_EQ(shown(&objs()->name[0].header), "AIL");
    EXPECT_EQ(shown(&objs()->name[3].header), "RUD");
    EXPECT_TRUE(golden_screen("chanmon_inputs"));
    key(BUT_LEFT);
    EXPECT_EQ(shown(&objs()->title.header), "Channel output");
    EXPECT_EQ(objs()->scrollable.item_count, 3);
    key(BUT_EXIT);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MENU);
}

class TelemetryPages : public PageTest {
protected:
    // DEVO's option 0 is "On", "Off"; DSM's "Off", "On".
    void use_protocol(Protocol p, bool telemetry_on)
    {
        Model.protocol = p;
        Transmitter.module_enable[MODULE_CYRF6936].port = PORT_B;
        console([] { PROTOCOL_Load(); });
        // The stored number is the index of the choice: telemetry switched on is 0 for DEVO and 1
        // for DSM2.
        Model.proto_opts[0] = (s16)(p == PROTOCOL_DEVO ? !telemetry_on : telemetry_on);
        // Every protocol but DEVO gets the DSM value set here, PROTOCOL_NONE included.
        TELEMETRY_SetType(p == PROTOCOL_DEVO ? TELEM_DEVO : TELEM_DSM);
    }
    struct telemtest_obj *mon() { return &gui_objs.u.telemtest; }
    struct telemconfig_obj *cfg() { return &gui_objs.u.telemconfig; }
    // Entries of the DEVO sub-page, in layout order.
    enum { DEVO_TEMP1 = 1, DEVO_VOLT1 = 2, DEVO_RPM1 = 3 };
    // Time moves in steps of 100 ms, with the alarm code called after each one: advance_s(11)
    // makes 110 calls. Callers run pass() afterwards so that the page takes in the result.
    void advance_s(int seconds)
    {
        for (int i = 0; i < seconds * 10; i++) {
            hold(100);
            TELEMETRY_Alarm();  // turns the update window
        }
    }
};

TEST_F(TelemetryPages, WithoutTelemetryBothPagesSayWhy)
{
    struct Case {
        Protocol protocol;
        bool on;
        const char *text;
    } cases[] = {
        {PROTOCOL_NONE, true, "Telemetry\nis not supported"},
        {PROTOCOL_DEVO, false, "Telemetry\nis turned off"},
        {PROTOCOL_DSM2, false, "Telemetry\nis turned off"},
    };
    for (const Case &c : cases) {
        use_protocol(c.protocol, c.on);
        open(PAGEID_TELEMMON);
        EXPECT_EQ(shown(&mon()->msg.header), c.text) << c.protocol;
        key(BUT_RIGHT);
        EXPECT_EQ(shown(&mon()->msg.header), c.text) << "Right changes nothing";
        open(PAGEID_TELEMCFG);
        EXPECT_EQ(shown(&cfg()->msg.header), c.text) << c.protocol;
    }
    // The loop ended on DSM2 with telemetry off, so the unsupported case is set up again before
    // its screen is compared.
    use_protocol(PROTOCOL_NONE, true);
    open(PAGEID_TELEMMON);
    EXPECT_TRUE(golden_screen("telemmon_unsupported"));
}

TEST_F(TelemetryPages, MonitorShowsDevoValuesAndGps)
{
    use_protocol(PROTOCOL_DEVO, true);
    // Raw telemetry units: voltages are in tenths, so 123 shows as 12.3V. Negative numbers are
    // included for a temperature and the longitude.
    const struct { int n; s32 v; } values[] = {
        {TELEM_DEVO_VOLT1, 123}, {TELEM_DEVO_VOLT2, 45}, {TELEM_DEVO_VOLT3, 5},
        {TELEM_DEVO_TEMP1, 25},  {TELEM_DEVO_TEMP4, -5}, {TELEM_DEVO_RPM1, 12000},
        {TELEM_DEVO_RPM2, 240},  {TELEM_GPS_LAT, 188000000}, {TELEM_GPS_LONG, -7200000},
        {TELEM_GPS_ALT, 123456}, {TELEM_GPS_SPEED, 5500},
        {TELEM_GPS_TIME, (s32)TELEM_GPS_TIME_PACK(26, 12, 24, 13, 5, 9)},
    };
    // A value takes two calls: one stores the number, the other marks it as freshly received. The
    // stale value test below shows what happens when the mark stops coming.
    for (const auto &v : values) {
        TELEMETRY_SetValue(v.n, v.v);
        TELEMETRY_SetUpdated(v.n);
    }
    open(PAGEID_TELEMMON);
    pass();
    EXPECT_EQ(shown(&mon()->box[DEVO_VOLT1].header), "12.3V");
    EXPECT_TRUE(golden_screen("telemmon_devo"));
    key(BUT_RIGHT);
    EXPECT_TRUE(golden_screen("telemmon_gps"));
    key(BUT_RIGHT);
    EXPECT_TRUE(golden_screen("telemmon_gps")) << "Right on the GPS sub-page changes nothing";
    // Comparing with the first golden screen again proves that the way back restores the whole
    // sub-page, not just its heading.
    key(BUT_LEFT);
    EXPECT_TRUE(golden_screen("telemmon_devo"));
}

TEST_F(TelemetryPages, MonitorShowsDsmValues)
{
    use_protocol(PROTOCOL_DSM2, true);
    // The four fade counts all differ, so two boxes showing each other's value would not match the
    // golden screen.
    const struct { int n; s32 v; } values[] = {
        {TELEM_DSM_FADESA, 5}, {TELEM_DSM_FADESB, 6}, {TELEM_DSM_FADESL, 7},
        {TELEM_DSM_FADESR, 8}, {TELEM_DSM_FRAMELOSS, 18}, {TELEM_DSM_HOLDS, 1},
        {TELEM_DSM_VOLT1, 74}, {TELEM_DSM_VOLT2, 50}, {TELEM_DSM_RPM, 3000},
        {TELEM_DSM_TEMP, 31},
    };
    for (const auto &v : values) {
        TELEMETRY_SetValue(v.n, v.v);
        TELEMETRY_SetUpdated(v.n);
    }
    open(PAGEID_TELEMMON);
    pass();
    EXPECT_TRUE(golden_screen("telemmon_dsm"));
}

TEST_F(TelemetryPages, StaleValueTurnsInvertedAndReturnsWithTheNextChange)
{
    use_protocol(PROTOCOL_DEVO, true);
    TELEMETRY_SetValue(TELEM_DEVO_VOLT1, 100);
    TELEMETRY_SetUpdated(TELEM_DEVO_VOLT1);
    open(PAGEID_TELEMMON);
    pass();
    // The pointer is kept through the whole test: going stale and recovering change the look of
    // this same label, which is not replaced by another.
    struct guiLabel *volt1 = &mon()->box[DEVO_VOLT1];
    EXPECT_EQ(volt1->desc.style, Display.styles[STYLE_NORMALBOX].style);
    advance_s(11);  // two update windows without the value
    pass();
    EXPECT_EQ(volt1->desc.fill_color, Display.styles[STYLE_NORMALBOXNEG].fill_color);
    EXPECT_EQ(volt1->desc.style, Display.styles[STYLE_NORMALBOXNEG].style);
    // The number changes along with the mark, from 100 to 101, so the last check can tell a new
    // text (10.1V) from the old one (10.0V).
    TELEMETRY_SetValue(TELEM_DEVO_VOLT1, 101);
    TELEMETRY_SetUpdated(TELEM_DEVO_VOLT1);
    pass();
    EXPECT_EQ(volt1->desc.style, Display.styles[STYLE_NORMALBOX].style);
    EXPECT_EQ(shown(&volt1->header), "10.1V");
}

TEST_F(TelemetryPages, AVisitAfterOneWithoutTelemetryOpensTheProtocolValues)
{
    use_protocol(PROTOCOL_DEVO, true);
    open(PAGEID_TELEMMON);
    key(BUT_RIGHT);  // GPS
    // Leaves the monitor with the GPS sub-page showing, so that the next open has to recall it.
    open(PAGEID_MAIN, 0);
    open(PAGEID_TELEMMON);
    EXPECT_EQ(shown(&mon()->header[0].header), "GPS") << "the sub-page shown last";
    use_protocol(PROTOCOL_DEVO, false);
    // Opened only for its effect on the next visit: the page has no values to show here, and the
    // remembered GPS sub-page is dropped.
    open(PAGEID_TELEMMON);
    use_protocol(PROTOCOL_DEVO, true);
    open(PAGEID_TELEMMON);
    EXPECT_EQ(shown(&mon()->header[0].header), "Temp");
}

TEST_F(TelemetryPages, AlarmThresholdFollowsTheWatchedValue)
{
    struct Case {
        Protocol protocol;
        int value;         // Right presses on the source selector
        const char *name;
        int big_step, max;  // of the threshold
    } cases[] = {
        {PROTOCOL_DSM2, TELEM_DSM_VOLT1, "Volt1", 10, 255},
        {PROTOCOL_DEVO, TELEM_DEVO_RPM1, "RPM1", 100, 20000},
        {PROTOCOL_DEVO, TELEM_DEVO_TEMP1, "Temp1", 10, 255},
    };
    for (const Case &c : cases) {
        use_protocol(c.protocol, true);
        // Model keeps its contents from one case to the next. Both arrays have to be cleared, as
        // the presses below count from an empty source and a threshold of 0.
        memset(Model.telem_alarm, 0, sizeof(Model.telem_alarm));
        memset(Model.telem_alarm_val, 0, sizeof(Model.telem_alarm_val));
        open(PAGEID_TELEMCFG);
        struct GuiObject *source = select_row(&cfg()->scrollable, 0, 0);
        EXPECT_EQ(shown(&cfg()->threshold[0].header), "----");
        GUI_SetSelected(&cfg()->threshold[0].header);
        key(BUT_RIGHT);
        EXPECT_EQ(Model.telem_alarm_val[0], 0) << "no value watched: the threshold stays";
        GUI_SetSelected(source);
        // The telemetry constant doubles as the number of presses. This holds while the selector
        // lists the values in the order of their constants, with "no value" at 0.
        for (int i = 0; i < c.value; i++)
            key(BUT_RIGHT);
        EXPECT_EQ(shown(source), c.name);
        GUI_SetSelected(&cfg()->threshold[0].header);
        key(BUT_RIGHT);
        // A short press moves a tenth of the big step: 1 for Volt1 and Temp1, 10 for RPM1.
        EXPECT_EQ(Model.telem_alarm_val[0], c.big_step / 10) << c.name;
        press(BUT_RIGHT);
        hold(600);  // one long press: a big step
        release(BUT_RIGHT);
        // The long press adds to the short one: 1 + 10 = 11 for Volt1, 10 + 100 = 110 for RPM1.
        EXPECT_EQ(Model.telem_alarm_val[0], c.big_step / 10 + c.big_step) << c.name;
        press(BUT_RIGHT);
        // RPM1 needs the long hold: from 110 it takes 199 big steps to the top. The last would
        // give 20010 and has to stop at 20000. Volt1 likewise goes from 251 to 255, not 261.
        hold(30000);
        release(BUT_RIGHT);
        EXPECT_EQ(Model.telem_alarm_val[0], c.max) << c.name << ": the value's maximum";
    }
}

TEST_F(TelemetryPages, AlarmRowsAndTheirComparison)
{
    use_protocol(PROTOCOL_DEVO, true);
    Model.telem_alarm[0] = TELEM_DEVO_VOLT1;
    Model.telem_alarm_val[0] = 74;
    Model.telem_alarm[1] = TELEM_DEVO_TEMP1;
    Model.telem_alarm_val[1] = 60;
    // Each alarm has its own bit, the first alarm the lowest. A set bit reads "<=" and a clear one
    // ">=", so row 0 and row 1 differ here.
    Model.telem_flags = 0x01;  // alarm 1 at or below
    open(PAGEID_TELEMCFG);
    EXPECT_EQ(shown(&cfg()->compare[0].header), "<=");
    EXPECT_EQ(shown(&cfg()->compare[1].header), ">=");
    EXPECT_TRUE(golden_screen("telemcfg"));
    // Row 1, column 1 is the comparison of the second alarm, whose bit is still clear.
    select_row(&cfg()->scrollable, 1, 1);
    key(BUT_LEFT);
    EXPECT_EQ(Model.telem_flags, 0x01) << "already the lower end";
    key(BUT_RIGHT);
    // Right sets bit 1 and must leave the first alarm's bit alone: 0x01 becomes 0x03.
    EXPECT_EQ(Model.telem_flags, 0x03);
}
}  // namespace

namespace {
// Blank columns from x (step +1 or -1) in rows y..y+h-1 before the first ink, up to max.
int blank_run(int x, int step, int y, int h, int max)
{
    // Columns beyond the screen edge are not counted: from x = 2 going left the result is at most
    // 3, even when max is 4. A box too near the edge therefore fails its check.
    int n = 0;
    for (; n < max && x >= 0 && x < 128; n++, x += step) {
        std::string col = screen_region(x, y, 1, h);
        if (col.find('#') != std::string::npos)
            break;
    }
    return n;
}

// The widest texts of each column, with each selector of the row selected in turn: every
// arrow stands apart from its own text and from the neighbouring selector.
TEST_F(TelemetryPages, AlarmRowArrowsAndTextsStandApart)
{
    struct Case {
        Protocol protocol;
        int source;  // at its largest threshold
    } cases[] = {
        {PROTOCOL_DEVO, TELEM_DEVO_TEMP1},   // "Temp1", "255C"
        {PROTOCOL_DEVO, TELEM_DEVO_RPM1},    // "20000"
        {PROTOCOL_DSM2, TELEM_DSM_FADESA},   // "FadesA"
        {PROTOCOL_DSM2, TELEM_DSM_VOLT2},    // "25.5V"
    };
    for (const Case &c : cases) {
        use_protocol(c.protocol, true);
        Model.telem_alarm[0] = (u8)c.source;
        // The largest threshold gives the widest text for the source, which is the tightest fit
        // for the arrows.
        Model.telem_alarm_val[0] = (u16)TELEMETRY_GetMaxValue(c.source);
        for (int col = 0; col < 3; col++) {
            // The page is opened anew for each column, so every round starts from a fresh row and
            // just one selector has the selected look.
            open(PAGEID_TELEMCFG);
            select_row(&cfg()->scrollable, 0, col);
            draw();
            // Same order as the columns select_row() takes, so that i == col below picks out the
            // selected one.
            guiTextSelect *row[3] = {&cfg()->source[0], &cfg()->compare[0], &cfg()->threshold[0]};
            for (int i = 0; i < 3; i++) {
                const guiBox &b = row[i]->header.box;
                const std::string what = shown(&row[i]->header) + " (" + std::to_string(c.source) +
                                         ", selected " + std::to_string(col) + ")";
                EXPECT_GE(blank_run(b.x - 1, -1, b.y, b.height, 4), 4) << "left of " << what;
                EXPECT_GE(blank_run(b.x + b.width, 1, b.y, b.height, 3), 3) << "right of " << what;
                if (i == col)
                    continue;  // the selected look fills the text area up to the arrows
                // The left arrow takes the first three columns of the box, x to x + 2, so the four
                // blank ones have to be x + 3 to x + 6.
                EXPECT_GE(blank_run(b.x + 3, 1, b.y, b.height, 4), 4) << "after < of " << what;
                // The mirror image for the right arrow: in a box 40 wide it takes columns 37 to
                // 39, and 36 down to 33 have to be blank.
                EXPECT_GE(blank_run(b.x + b.width - 4, -1, b.y, b.height, 4), 4)
                    << "before > of " << what;
            }
        }
    }
}
}  // namespace
