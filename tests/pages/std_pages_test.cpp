// The standard-mode function pages driven by the navigation buttons over the shipped
// standard heli (Heli DSMX): what each page shows, what its keys change in the model,
// and hand-edited models whose groups do not fit their switches.
#include "config/model.h"
#include "core/model.h"
#include "core/util.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include "pages/pages.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/headless.h"
#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {
// These tests open a standard-mode page, tap buttons and then compare two things: the text the
// page's callbacks give and the global Model the keys have changed. The fixture works in a private
// copy of the shipped data and loads a model before it opens pages, because the pages read and
// write Model directly. Mixers are looked up by destination, so a group is the list of mixers
// feeding one real or virtual channel. Later tests feed in groups the pages cannot handle and
// check that nothing is altered, and the last ones compare whole screens with golden files.
const int VIRT1 = NUM_OUT_CHANNELS, VIRT2 = VIRT1 + 1, VIRT3 = VIRT1 + 2;
const int CH1 = 0, CH5 = 4, CH7 = 6;  // throttle under DSMX, gear, aux2
// Switch positions as they appear in a mixer's sw field and in safetysw. SRC_INVERT may be or-ed
// on, so a comparison with the bare number fails for an inverted switch.
const u8 HOLD0 = 5, HOLD1 = 6, AILDR0 = 7, AILDR1 = 8, ELEDR0 = 9, ELEDR1 = 10, FMODE0 = 11, FMODE1 = 12;

std::string shipped_heli()
{
    return read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/models/model2.ini");
}

// The model text without the mixers of one destination ("dest=Ch1").
std::string without_mixers(const std::string &ini, const std::string &dest)
{
    std::string out, block;
    size_t pos = 0;
    // Drops the collected block if it holds the dest line, else passes it on. The newlines on both
    // sides make the match exact: "dest=Ch1" does not hit "dest=Ch10".
    auto flush = [&] {
        if (block.find("\n" + dest + "\n") == std::string::npos)
            out += block;
        block.clear();
    };
    while (pos < ini.size()) {
        size_t end = ini.find('\n', pos);
        std::string line = ini.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
        pos = end == std::string::npos ? ini.size() : end + 1;
        // A section header or an empty line ends the mixer block before it. The flush has to come
        // before the line is stored, so that a second [mixer] header starts a block of its own.
        if (line[0] == '[' || line == "\n")
            flush();
        (line == "[mixer]\n" || !block.empty() ? block : out) += line;
    }
    // A mixer block at the end of the text has no header after it to flush it.
    flush();
    return out;
}

// Each test gets its own data folder, because load_text writes a model file into it.
class StdPages : public GuiTest {
protected:
    std::string data;
    void SetUp() override
    {
        GuiTest::SetUp();
        data = make_temp_dir();
        copy_shipped_data(data);
        // The configuration code finds its files relative to the current directory.
        ASSERT_EQ(0, chdir((data + "/filesystem/devo10").c_str()));
        Transmitter.splash_delay = 0;
        // The model is read before PAGE_Init, so the first page already finds the heli in Model.
        load(2);
        PAGE_Init();
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + data + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
        GuiTest::TearDown();
    }
    void load(int n)
    {
        // console() returns what was printed while the lambda ran; here that text is dropped.
        console([n] { CONFIG_ReadModel((u8)n); });
    }
    // A hand-edited model file, read as model 5.
    void load_text(const std::string &ini)
    {
        write_file(data + "/filesystem/devo10/models/model5.ini", ini);
        load(5);
    }
    void open(PageID id)
    {
        PAGE_ChangeByID(id, -1);
        GUI_RefreshScreen();
    }
    // Taps the whole list, times over: {A, B} with 2 gives A B A B. The screen is refreshed once,
    // after the last tap.
    void keys(std::initializer_list<int> buttons, int times = 1)
    {
        for (int t = 0; t < times; t++)
            for (int b : buttons)
                tap(b);
        GUI_RefreshScreen();
    }
    // Direction 0 asks the value callback for its text without a step, so reading a field does not
    // change the model.
    static std::string shown(guiTextSelect &ts) { return ts.ValueCB(&ts.header, 0, ts.cb_data); }
    // Without a callback, cb_data is the text itself; with one, it is only the callback's
    // argument.
    static std::string label(guiLabel &l)
    {
        return l.strCallback ? l.strCallback(&l.header, l.cb_data) : (const char *)l.cb_data;
    }
    // Gives an empty string when nothing is selected or the selection is no text select, which is
    // how a test sees that a page offers no value to edit.
    std::string selected()
    {
        struct GuiObject *o = GUI_GetSelected();
        return o && o->type == TYPE_TEXTSELECT ? shown(*(guiTextSelect *)o) : "";
    }
    // The mixers of dest in list order, as bytes.
    static std::string group(int dest)
    {
        Mixer m[NUM_MIXERS];
        int n = MIXER_GetMixers(dest, m, NUM_MIXERS);
        // An empty group gives an empty string. Cutting at multiples of sizeof(Mixer) picks out
        // whole mixers, as the hold curve test does.
        return std::string((const char *)m, sizeof(Mixer) * n);
    }
    // The sw fields of a group in list order; 0 is a mixer without a switch, such as the Normal
    // one at the head of a group.
    static std::vector<int> switches(int dest)
    {
        Mixer m[NUM_MIXERS];
        int n = MIXER_GetMixers(dest, m, NUM_MIXERS);
        std::vector<int> sw;
        for (int i = 0; i < n; i++)
            sw.push_back(m[i].sw);
        return sw;
    }
    // Returns a reference into the live model, not a copy, so it shows later edits. i counts
    // within the group (2 is the pitch hold mixer) and must be below its size, as nothing here
    // checks it.
    static const Mixer &first(int dest, int i = 0)
    {
        Mixer *m[STD_GROUP];
        STDMIX_GetMixers(m, dest, STD_GROUP);
        return *m[i];
    }
    bool invalid_shown()
    {
        for (struct GuiObject *o = objHEAD; o; o = o->next)
            if (o->type == TYPE_LABEL && label(*(guiLabel *)o) == "Invalid model ini!")
                return true;
        return false;
    }
    // Hidden objects stay in the list, so they have to be left out of the count by their flag.
    int selectables()
    {
        int n = 0;
        for (struct GuiObject *o = objHEAD; o; o = o->next)
            n += GUI_IsSelectable(o) && !(o->flags & OBJ_HIDDEN);
        return n;
    }
};

TEST_F(StdPages, ChannelNamesFollowTheProtocolsOrder)
{
    struct Case {
        Protocol proto;
        std::vector<std::string> names;  // channels 1..7 and 12
    } cases[] = {
        {PROTOCOL_DEVO, {"1-ELE", "2-AIL", "3-THR", "4-RUD", "5-HOLD", "6-PIT", "7-AUX2", "12-AUX7"}},
        {PROTOCOL_DSM2, {"1-THR", "2-AIL", "3-ELE", "4-RUD", "5-HOLD", "6-PIT", "7-AUX2", "12-AUX7"}},
        // no order: the order the model files are written in
        {PROTOCOL_PPM, {"1-ELE", "2-AIL", "3-THR", "4-RUD", "5-HOLD", "6-PIT", "7-AUX2", "12-AUX7"}},
    };
    // The eighth entry jumps to index 11, which is why the last name of each case is "12-AUX7".
    // The index travels to the callback as the pointer value itself.
    const int channels[] = {0, 1, 2, 3, 4, 5, 6, 11};
    for (const Case &c : cases) {
        Model.protocol = c.proto;
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(STDMIX_channelname_cb(NULL, (void *)(intptr_t)channels[i]), c.names[i]) << c.proto;
    }
}

TEST_F(StdPages, ReverseStepsBetweenNormalAndReversed)
{
    open(PAGEID_REVERSE);
    EXPECT_EQ(label(gui_objs.u.stdchan.name[0]), "1-THR");
    EXPECT_EQ(selected(), "Normal");
    // The second press must do nothing: a field that wrapped around would be back at "Normal".
    keys({BUT_RIGHT}, 2);
    EXPECT_EQ(selected(), "Reversed");
    EXPECT_EQ(Model.limits[0].flags & CH_REVERSE, CH_REVERSE);
    keys({BUT_DOWN, BUT_RIGHT});  // the next row's channel only
    EXPECT_EQ(Model.limits[1].flags & CH_REVERSE, CH_REVERSE);
    keys({BUT_LEFT});
    EXPECT_EQ(Model.limits[1].flags & CH_REVERSE, 0);
    EXPECT_EQ(Model.limits[0].flags & CH_REVERSE, CH_REVERSE);
}

TEST_F(StdPages, SubtrimShowsTenthsAndStopsAtFiftyPercent)
{
    struct Case {
        // Subtrim is stored in tenths of a percent: 123 reads "12.3" and -500 is the lower stop of
        // -50.0.
        s16 value;
        const char *text;
    } cases[] = {{-25, "-2.5"}, {0, "0.0"}, {123, "12.3"}, {5, "0.5"}, {-500, "-50.0"}};
    open(PAGEID_SUBTRIM);
    for (const Case &c : cases) {
        Model.limits[0].subtrim = c.value;
        EXPECT_EQ(selected(), c.text);
    }
    // The last case of the table left -500 in the model, so this press tries to go below the stop.
    keys({BUT_LEFT});
    EXPECT_EQ(Model.limits[0].subtrim, -500) << "a further step down keeps -500";
    Model.limits[0].subtrim = 0;
    keys({BUT_RIGHT}, 3);
    EXPECT_EQ(Model.limits[0].subtrim, 3);
    EXPECT_EQ(selected(), "0.3");
}

TEST_F(StdPages, FailsafeIsOffUntilEnterEnablesIt)
{
    Model.limits[1].failsafe = 40;
    open(PAGEID_FAILSAFE);
    keys({BUT_DOWN});
    EXPECT_EQ(selected(), "Off");
    // If the keys worked while the row is off, one step up and two down would leave 39.
    keys({BUT_RIGHT, BUT_LEFT, BUT_LEFT});
    EXPECT_EQ(Model.limits[1].failsafe, 40);
    keys({BUT_ENTER});
    EXPECT_EQ(Model.limits[1].flags & CH_FAILSAFE_EN, CH_FAILSAFE_EN);
    EXPECT_EQ(selected(), "40");
    // Starting one below the top makes the first press reach 125 and the other two run into the
    // stop.
    Model.limits[1].failsafe = 124;
    keys({BUT_RIGHT}, 3);
    EXPECT_EQ(Model.limits[1].failsafe, 125);
    keys({BUT_ENTER});
    EXPECT_EQ(selected(), "Off");
    EXPECT_EQ(Model.limits[1].failsafe, 125) << "the value is kept for next time";
}

TEST_F(StdPages, TravelUpKeepsDownAndRaisesTheLimitAbove150)
{
    open(PAGEID_TRAVELADJ);
    Limit &l = Model.limits[0];
    // A zero here means that down travel follows servoscale. The first step of Up therefore has to
    // write the old 100 into it, or Down would move to -101 along with Up.
    ASSERT_EQ(l.servoscale_neg, 0);
    keys({BUT_DOWN});  // column 1: Up
    keys({BUT_RIGHT});
    EXPECT_EQ(l.servoscale, 101);
    EXPECT_EQ(l.servoscale_neg, 100) << "down keeps showing -100";
    EXPECT_EQ(l.max, 150);
    EXPECT_EQ(shown(gui_objs.u.stdtravel.down[0]), "-100");
    // The limit moves only when the travel passes it: 101 leaves max at 150, while the step from
    // 159 to 160 takes max to 160. The down side does the same with min, which is held as a
    // positive number.
    l.servoscale = 159;
    keys({BUT_RIGHT});
    EXPECT_EQ(l.max, 160);
    EXPECT_EQ(selected(), "+160");
    keys({BUT_UP, BUT_LEFT});  // Down: -101
    EXPECT_EQ(l.servoscale_neg, 101);
    EXPECT_EQ(l.min, 150);
    l.servoscale_neg = 174;
    keys({BUT_LEFT}, 2);
    EXPECT_EQ(l.servoscale_neg, 175);
    EXPECT_EQ(l.min, 175);
}

TEST_F(StdPages, TravelAdjustReopensOnTheRowAndColumnLeft)
{
    open(PAGEID_TRAVELADJ);
    keys({BUT_DOWN}, 5);  // Up of 1-THR, Down and Up of 2-AIL, Down and Up of 3-ELE
    struct GuiObject *sel = GUI_GetSelected();
    ASSERT_EQ(sel->type, TYPE_TEXTSELECT);
    // The channel in cb_data and the callback of the column together name one cell of the table.
    // Both are copied out before another page is opened, since the comparison is made on newly
    // built objects.
    void *ch = ((guiTextSelect *)sel)->cb_data;
    guiValueCallback cb = ((guiTextSelect *)sel)->ValueCB;
    open(PAGEID_REVERSE);
    open(PAGEID_TRAVELADJ);
    sel = GUI_GetSelected();
    EXPECT_EQ(((guiTextSelect *)sel)->cb_data, ch);
    EXPECT_EQ(((guiTextSelect *)sel)->ValueCB, cb);
    EXPECT_EQ((intptr_t)ch, 2);
}

TEST_F(StdPages, ThrottleHoldOnSetsAPositionOffKeepsIt)
{
    Limit &l = Model.limits[CH1];
    ASSERT_EQ(l.safetysw, HOLD1);  // from the file
    open(PAGEID_THROHOLD);
    EXPECT_EQ(selected(), "On");
    EXPECT_EQ(shown(gui_objs.u.stdhold.pos), "-100");
    keys({BUT_LEFT});
    EXPECT_EQ(l.safetysw, 0);
    EXPECT_EQ(l.safetyval, -100) << "the hold position is kept";
    EXPECT_EQ(shown(gui_objs.u.stdhold.pos), "Off");
    EXPECT_FALSE(GUI_IsTextSelectEnabled(&gui_objs.u.stdhold.pos.header));
    // With the position at zero, switching the hold on writes -110. The switch becomes the
    // inverted first position, not the HOLD1 the file had.
    l.safetyval = 0;
    keys({BUT_RIGHT});
    EXPECT_EQ(l.safetysw, HOLD0 | SRC_INVERT);
    EXPECT_EQ(l.safetyval, -110);
    keys({BUT_DOWN, BUT_RIGHT});
    EXPECT_EQ(l.safetyval, -109);
}

TEST_F(StdPages, SwitchAssignmentStepsSwitchesAndStoresOnlyOnEnter)
{
    open(PAGEID_SWITCHASSIGN);
    EXPECT_EQ(selected(), "FMODE");
    // Three presses reach HOLD, over ELE DR and AIL DR; the fourth finds no further switch and
    // stays. The repeated "FMODE" in the list below checks the other end the same way.
    keys({BUT_LEFT}, 4);
    EXPECT_EQ(selected(), "HOLD");
    const char *steps[] = {"AIL DR", "ELE DR", "FMODE", "FMODE"};
    for (const char *want : steps) {
        keys({BUT_RIGHT});
        EXPECT_EQ(selected(), want);
    }
    // the aileron rate on the elevator switch, then Exit: nothing changes
    std::string before((const char *)&Model, sizeof(Model));
    keys({BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_RIGHT});
    EXPECT_EQ(selected(), "ELE DR");
    keys({BUT_EXIT});
    EXPECT_EQ(PAGE_GetID(), PAGEID_MENU);
    EXPECT_EQ(std::string((const char *)&Model, sizeof(Model)), before);
    // The same keys are used again on purpose. Had the page kept the abandoned choice, the step to
    // the right would now start from ELE DR and end on FMODE.
    open(PAGEID_SWITCHASSIGN);
    keys({BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_RIGHT});
    // Takes away the sounds made so far, so that what is heard next comes from Enter.
    heard();
    keys({BUT_ENTER});
    EXPECT_FALSE(heard().empty()) << "the saving sound";
    // The mapping names a switch by its position 0 (ELEDR0, 9), while the second mixer of each
    // rate group sits on position 1 (ELEDR1, 10).
    EXPECT_EQ(mapped_std_channels.switches[SWITCHFUNC_DREXP_AIL], ELEDR0);
    EXPECT_EQ(switches(VIRT1), (std::vector<int>{0, ELEDR1}));
    EXPECT_EQ(switches(VIRT2), (std::vector<int>{0, ELEDR1}));
    EXPECT_EQ(PAGE_GetID(), PAGEID_SWITCHASSIGN);
}

TEST_F(StdPages, NewFlightModeSwitchRewritesThrottleAndPitchKeepingTheHold)
{
    open(PAGEID_SWITCHASSIGN);
    keys({BUT_LEFT});  // Fly mode: ELE DR
    keys({BUT_DOWN, BUT_LEFT, BUT_LEFT});  // Thr hold: AIL DR, then HOLD again
    keys({BUT_ENTER});
    EXPECT_EQ(switches(CH1), (std::vector<int>{0, ELEDR1}));
    // The pitch group keeps its order: Normal without a switch, then the flight mode, then the
    // hold. Only the middle one follows the new flight mode switch.
    EXPECT_EQ(switches(VIRT3), (std::vector<int>{0, ELEDR1, HOLD0 | SRC_INVERT}));
    EXPECT_EQ(Model.limits[CH1].safetysw, HOLD0 | SRC_INVERT) << "the hold stays on its switch";
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
}

TEST_F(StdPages, CurvePointsInterpolateBetweenHandEditedOnes)
{
    open(PAGEID_THROCURVES);
    EXPECT_EQ(selected(), "Normal");
    keys({BUT_DOWN});  // L
    EXPECT_EQ(selected(), "-100");
    Mixer *m[STD_GROUP];
    // These pointers lead into the model, so the writes through m[0] below are seen by the page
    // and its edits show up here.
    STDMIX_GetMixers(m, CH1, STD_GROUP);
    ASSERT_EQ(m[0]->curve.type, CURVE_5POINT);
    keys({BUT_RIGHT});
    ASSERT_EQ(m[0]->curve.type, CURVE_9POINT) << "the nine points shown became the curve";
    EXPECT_EQ(m[0]->curve.points[0], -99);
    // Written behind the page's back so that a single press brings L to -50.
    m[0]->curve.points[0] = -51;
    keys({BUT_RIGHT});  // L -50 with H 100, every inner point interpolated
    // Each point is -50 + 150 * i / 8 with the offset cut to a whole number: i = 1 gives 18.75,
    // cut to 18, so -32; i = 5 gives 93.75, cut to 93, so 43.
    const s8 line[9] = {-50, -32, -13, 6, 25, 43, 62, 81, 100};
    EXPECT_EQ(std::vector<s8>(m[0]->curve.points, m[0]->curve.points + 9), std::vector<s8>(line, line + 9));
    // M editable: it keeps its value and moves alone; pressed again it follows L and H
    keys({BUT_DOWN, BUT_DOWN, BUT_ENTER});
    EXPECT_TRUE(GUI_IsTextSelectEnabled(GUI_GetSelected()));
    EXPECT_EQ(selected(), "25");
    keys({BUT_RIGHT}, 5);
    EXPECT_EQ(m[0]->curve.points[4], 30);
    // A fixed M splits the curve into two spans of four steps. Halfway from -50 to 30 is -10, and
    // halfway from 30 to 100 is 65.
    EXPECT_EQ(m[0]->curve.points[2], -50 + 80 * 2 / 4);
    EXPECT_EQ(m[0]->curve.points[6], 30 + 70 * 2 / 4);
    keys({BUT_ENTER});
    EXPECT_FALSE(GUI_IsTextSelectEnabled(GUI_GetSelected()));
    EXPECT_EQ(std::vector<s8>(m[0]->curve.points, m[0]->curve.points + 9), std::vector<s8>(line, line + 9));
    EXPECT_EQ(m[1]->curve.type, CURVE_5POINT) << "Idle Up 1 untouched";
}

TEST_F(StdPages, FlightModesAndTheHoldCurveOfThePitchPage)
{
    open(PAGEID_PITCURVES);
    // The repeated last name checks that a press on the last mode stays there instead of wrapping
    // to Normal.
    const char *modes[] = {"Idle Up 1", "Thr hold", "Thr hold"};
    for (const char *want : modes) {
        keys({BUT_RIGHT});
        EXPECT_EQ(selected(), want);
    }
    EXPECT_EQ(shown(gui_objs.u.stdcurve.hold), "On");
    // hold off: the hold mixer goes, the points and the graph hide
    keys({BUT_DOWN});
    EXPECT_EQ(selected(), "On");
    keys({BUT_LEFT});
    EXPECT_EQ(switches(VIRT3), (std::vector<int>{0, FMODE1}));
    EXPECT_TRUE(gui_objs.u.stdcurve.point[0].header.flags & OBJ_HIDDEN);
    EXPECT_TRUE(gui_objs.u.stdcurve.graph.header.flags & OBJ_HIDDEN);
    EXPECT_EQ(selectables(), 2) << "mode and hold only";
    // on again: a copy of the Normal curve on the inverted first hold position
    keys({BUT_RIGHT});
    EXPECT_EQ(switches(VIRT3), (std::vector<int>{0, FMODE1, HOLD0 | SRC_INVERT}));
    EXPECT_EQ(std::vector<s8>(first(VIRT3, 2).curve.points, first(VIRT3, 2).curve.points + 5),
              std::vector<s8>(first(VIRT3, 0).curve.points, first(VIRT3, 0).curve.points + 5));
    EXPECT_FALSE(gui_objs.u.stdcurve.point[0].header.flags & OBJ_HIDDEN);
    // left in Thr hold, the throttle page shows its last flight mode
    open(PAGEID_THROCURVES);
    EXPECT_EQ(selected(), "Idle Up 1");
    // The throttle page has no hold curve, so Idle Up 1 is its last mode and this press changes
    // nothing.
    keys({BUT_RIGHT});
    EXPECT_EQ(selected(), "Idle Up 1");
    keys({BUT_LEFT});
    EXPECT_EQ(selected(), "Normal");
}

TEST_F(StdPages, HoldCurveEditsOnlyTheHoldMixer)
{
    open(PAGEID_PITCURVES);
    keys({BUT_RIGHT}, 2);  // Thr hold
    // The first two mixers are Normal and Idle Up 1; the hold mixer is the third and is left out
    // of the comparison.
    std::string normal = group(VIRT3).substr(0, 2 * sizeof(Mixer));
    keys({BUT_DOWN, BUT_DOWN});  // L of the hold curve
    keys({BUT_RIGHT});
    EXPECT_EQ(first(VIRT3, 2).curve.points[0], -99);
    EXPECT_EQ(group(VIRT3).substr(0, 2 * sizeof(Mixer)), normal);
}

TEST_F(StdPages, DualRateAndExpoPerSwitchPosition)
{
    open(PAGEID_DREXP);
    EXPECT_EQ(selected(), "AIL");
    keys({BUT_DOWN});  // Normal rate
    EXPECT_EQ(selected(), "100%");
    keys({BUT_DOWN});
    EXPECT_EQ(selected(), "LIN");
    keys({BUT_LEFT});
    // "LIN" is an expo of zero. One step down writes -1 to both points, so the two halves of the
    // stick stay alike.
    EXPECT_EQ(first(VIRT1).curve.points[0], -1);
    EXPECT_EQ(first(VIRT1).curve.points[1], -1);
    EXPECT_EQ(selected(), "-1%");
    keys({BUT_DOWN});  // Idle Up 1's rate: the graph follows the row
    EXPECT_EQ(selected(), "75%");
    Mixer *m[STD_GROUP];
    STDMIX_GetMixers(m, VIRT1, STD_GROUP);
    m[1]->scalar = 124;
    keys({BUT_RIGHT}, 3);
    EXPECT_EQ(m[1]->scalar, 125) << "no step above 125";
    // the type rebuilds the page for the elevator group
    keys({BUT_UP, BUT_UP, BUT_UP});
    EXPECT_EQ(selected(), "AIL");
    keys({BUT_RIGHT});
    EXPECT_EQ(selected(), "ELE");
    keys({BUT_DOWN, BUT_LEFT});
    // m still points at the aileron mixers, so it has to be filled again for the elevator group.
    STDMIX_GetMixers(m, VIRT2, STD_GROUP);
    EXPECT_EQ(m[0]->scalar, 99);
    EXPECT_EQ(m[1]->scalar, 75);
}

TEST_F(StdPages, GyroGainAndOutputChannel)
{
    open(PAGEID_GYROSENSE);
    EXPECT_EQ(selected(), "Gear/Ch5");
    keys({BUT_DOWN});
    EXPECT_EQ(selected(), "75%");
    keys({BUT_LEFT});
    // One key step is 2 in the scalar: 48 after one press down and 52 after two up, so the start
    // was 50. That is shown as 75%, which is (50 + 100) / 2.
    EXPECT_EQ(first(CH5).scalar, 48);
    keys({BUT_RIGHT}, 2);
    EXPECT_EQ(first(CH5).scalar, 52);
    std::vector<int> sw = switches(CH5);
    // Changing the output moves the whole group: Ch7 takes over switches and gain, and Ch5 is left
    // with neither mixers nor a template.
    keys({BUT_UP, BUT_RIGHT});
    EXPECT_EQ(selected(), "Aux2/Ch7");
    EXPECT_EQ(switches(CH7), sw);
    EXPECT_EQ(first(CH7).scalar, 52);
    EXPECT_EQ(group(CH5), "");
    EXPECT_EQ(Model.templates[CH5], MIXERTEMPLATE_NONE);
    EXPECT_EQ(Model.templates[CH7], MIXERTEMPLATE_EXPO_DR);
    open(PAGEID_GYROSENSE);
    EXPECT_EQ(selected(), "Aux2/Ch7");
}

TEST_F(StdPages, SwashMixesKeepTheirSignThroughTheInvertBits)
{
    open(PAGEID_SWASH);
    EXPECT_EQ(selected(), "3Servo 120");
    keys({BUT_DOWN, BUT_DOWN});  // AIL Mix
    keys({BUT_LEFT}, 120);
    EXPECT_EQ(selected(), "-60");
    // The sign is not kept in swashmix: -60 is stored as 60 with this mix's bit, value 2, set in
    // swash_invert. Opening the page again shows that the two are put together correctly.
    EXPECT_EQ(Model.swashmix[0], 60);
    EXPECT_EQ(Model.swash_invert, 2);
    open(PAGEID_SWASH);
    keys({BUT_DOWN, BUT_DOWN});
    EXPECT_EQ(selected(), "-60");
    keys({BUT_UP, BUT_UP, BUT_LEFT});
    EXPECT_EQ(selected(), "1Servo");
    for (guiTextSelect &mix : gui_objs.u.stdswash.mix)
        EXPECT_EQ(shown(mix), "None");
    // With one servo the mix rows show "None", and the stored value must survive for a later
    // change of swash type.
    keys({BUT_DOWN, BUT_RIGHT});
    EXPECT_EQ(Model.swashmix[1], 60) << "a disabled mix does not step";
}

// With every mixer slot in use a page cannot add or move mixers: the model and what the
// page shows stay as they were.
TEST_F(StdPages, AFullMixerListRefusesTheRewriteAndThePageSaysSo)
{
    Model.templates[7] = MIXERTEMPLATE_COMPLEX;  // Ch8 takes the free slots
    Mixer filler = first(CH5);
    filler.dest = 7;
    Mixer fill[NUM_MIXERS];
    int used = 0;
    // A slot counts as used when its source number, without the flag bits, is not zero.
    for (const Mixer &m : Model.mixers)
        used += SRC_NUM(m.src) != 0;
    for (int i = 0; i < NUM_MIXERS - used; i++)
        fill[i] = filler;
    ASSERT_EQ(MIXER_SetMixers(fill, NUM_MIXERS - used), 1);
    open(PAGEID_GYROSENSE);
    struct Model before = Model;
    std::string out = console([&] { keys({BUT_RIGHT}); });
    EXPECT_EQ(out, "Need 2 free mixers, but only 0 are available\n");
    EXPECT_EQ(selected(), "Gear/Ch5");
    EXPECT_TRUE(memcmp(&Model, &before, sizeof(Model)) == 0) << "the model is kept";
    // the pitch hold switched off frees one slot; switching it on again takes it back
    open(PAGEID_PITCURVES);
    keys({BUT_RIGHT}, 2);
    keys({BUT_DOWN, BUT_LEFT});
    EXPECT_EQ(selected(), "Off");
    // The Ch8 group is handed over whole, one mixer longer than before, and takes the slot the
    // hold mixer gave up.
    fill[NUM_MIXERS - used] = filler;
    ASSERT_EQ(MIXER_SetMixers(fill, NUM_MIXERS - used + 1), 1);  // the freed slot refilled
    before = Model;
    out = console([&] { keys({BUT_RIGHT}); });
    // Three mixers are needed for Normal, flight mode and hold. The two available are the pitch
    // group's own, which the rewrite would replace.
    EXPECT_EQ(out, "Need 3 free mixers, but only 2 are available\n");
    EXPECT_EQ(selected(), "Off");
    EXPECT_TRUE(gui_objs.u.stdcurve.point[0].header.flags & OBJ_HIDDEN);
    EXPECT_TRUE(memcmp(&Model, &before, sizeof(Model)) == 0) << "the model is kept";
}

TEST_F(StdPages, CurveGraphFollowsTheStickInOnePercentSteps)
{
    open(PAGEID_THROCURVES);
    struct Step {
        s16 thr;
        // The graph is marked only when the stick is more than 100, or 1%, away from the value
        // last drawn: 5100 is exactly 100 from 5000 and stays, 5101 redraws, and 5150 is then
        // measured from 5101.
        bool redraw;
    } steps[] = {{5000, true}, {5090, false}, {5100, false}, {5101, true}, {5150, false}, {-10000, true}};
    for (const Step &st : steps) {
        raw[3] = st.thr;
        // Drawing first clears the earlier marks, so a redraw flag found after PAGE_Event was set
        // by that event.
        GUI_RefreshScreen();
        PAGE_Event();
        EXPECT_EQ(GUI_ObjectNeedsRedraw(&gui_objs.u.stdcurve.graph.header), st.redraw) << st.thr;
    }
    s16 x, y;
    ASSERT_TRUE(gui_objs.u.stdcurve.graph.point_cb(&x, &y, 0, NULL));
    EXPECT_EQ(x, -10000);
    EXPECT_EQ(y, -10000);
}

TEST_F(StdPages, ShippedHeliAndTemplateOpenEveryPageAndExitReturnsToTheMenu)
{
    for (int from_template = 0; from_template < 2; from_template++) {
        if (from_template) {
            console([] { CONFIG_ReadTemplate("heli_std.ini"); });
            ASSERT_EQ(Model.mixer_mode, MIXER_STANDARD);
        }
        // The loop relies on the ids of the standard pages standing in one unbroken run from
        // PAGEID_REVERSE to PAGEID_SWITCHASSIGN.
        for (int id = PAGEID_REVERSE; id <= PAGEID_SWITCHASSIGN; id++) {
            SCOPED_TRACE(std::string(pages[id].pageName) + (from_template ? " (template)" : ""));
            // The menu is opened first, so that Exit has this page to go back to.
            PAGE_ChangeByID(PAGEID_MENU, 1);
            open((PageID)id);
            EXPECT_FALSE(invalid_shown());
            EXPECT_GT(selectables(), 0);
            keys({BUT_EXIT});
            EXPECT_EQ(PAGE_GetID(), PAGEID_MENU);
            EXPECT_STREQ(MENU_Title(), "Model menu");
        }
    }
}

// Pages of each function and the destinations they may rewrite.
struct PageGroups {
    PageID id;
    std::vector<int> dests;
};
// Destination 3 is the rudder channel, the third rate group. The gyro page lists both channels
// because its output can move between them, and the swash page has none as its mixes are fields of
// Model, not mixers.
const PageGroups page_groups[] = {
    {PAGEID_THROCURVES, {CH1}}, {PAGEID_PITCURVES, {VIRT3}}, {PAGEID_DREXP, {VIRT1, VIRT2, 3}},
    {PAGEID_GYROSENSE, {CH5, CH7}}, {PAGEID_SWASH, {}},
};

TEST_F(StdPages, HandEditedGroupsThatDoNotFitShowTheMessageAndChangeNothing)
{
    struct Case {
        const char *what;
        std::string ini;
        PageID invalid;
    } cases[] = {
        {"throttle group missing", without_mixers(shipped_heli(), "dest=Ch1"), PAGEID_THROCURVES},
        {"pitch group missing", without_mixers(shipped_heli(), "dest=Virt3"), PAGEID_PITCURVES},
        {"gyro group missing", without_mixers(shipped_heli(), "dest=Ch5"), PAGEID_GYROSENSE},
        {"aileron rate group missing", without_mixers(shipped_heli(), "dest=Virt1"), PAGEID_DREXP},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        load_text(c.ini);
        open(c.invalid);
        ASSERT_TRUE(invalid_shown());
        // Taken after loading, so whatever reading the file does to the model is not counted as a
        // change made by the keys.
        std::string before((const char *)&Model, sizeof(Model));
        keys({BUT_DOWN, BUT_RIGHT, BUT_ENTER, BUT_LEFT, BUT_UP, BUT_RIGHT});
        // This page keeps its type row, and the keys end one step further on, at the elevator,
        // whose group is intact. The other pages must offer nothing to edit.
        if (c.invalid == PAGEID_DREXP) {
            // the type stays reachable: the elevator's rates are there
            EXPECT_EQ(selected(), "ELE");
            EXPECT_FALSE(invalid_shown());
        } else {
            EXPECT_EQ(selected(), "");
            EXPECT_EQ(std::string((const char *)&Model, sizeof(Model)), before);
        }
        keys({BUT_EXIT});
        EXPECT_EQ(PAGE_GetID(), PAGEID_MENU);
    }
}

// Groups changed after loading (the normaliser ran on the file): the page refuses them.
TEST_F(StdPages, GroupsGrownOrShrunkAfterLoadingAreRefused)
{
    struct Case {
        const char *what;
        int dest;
        int size;
        PageID page;
    } cases[] = {
        {"three throttle mixers on a two-position switch", CH1, 3, PAGEID_THROCURVES},
        {"one throttle mixer", CH1, 1, PAGEID_THROCURVES},
        {"pitch with two hold mixers", VIRT3, 4, PAGEID_PITCURVES},
        {"three aileron rates", VIRT1, 3, PAGEID_DREXP},
        {"three gyro gains", CH5, 3, PAGEID_GYROSENSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        load(2);
        Mixer m[8];
        int n = MIXER_GetMixers(c.dest, m, 8);
        // A group grows by repeating its last mixer. For a smaller size the loop does not run and
        // the shorter count below cuts the group.
        for (int i = n; i < c.size; i++)
            m[i] = m[n - 1];
        ASSERT_EQ(MIXER_SetMixers(m, c.size), 1);
        open(c.page);
        EXPECT_TRUE(invalid_shown());
        std::string before = group(c.dest);
        keys({BUT_DOWN, BUT_RIGHT, BUT_ENTER, BUT_DOWN, BUT_LEFT});
        EXPECT_EQ(group(c.dest), before);
        // The rate page still has its type row to select, so it is left out of this count.
        if (c.page != PAGEID_DREXP) {
            EXPECT_EQ(selectables(), 0) << "nothing but Exit works";
        }
    }
}

TEST_F(StdPages, KeysOnAPageNeverTouchAnotherFunctionsMixers)
{
    // the pitch group in the wrong order: hold mixer first, Normal last
    std::string ini = shipped_heli();
    std::string hold = "[mixer]\nsrc=THR\ndest=Virt3\nswitch=!HOLD0\ncurvetype=5point\npoints=-100,-50,0,50,100\n";
    size_t at = ini.find(hold);
    // The block is searched for as exact text. If the shipped file no longer has it in this form,
    // the test stops here instead of erasing at an invalid position.
    ASSERT_NE(at, std::string::npos);
    ini.erase(at, hold.size());
    // With the hold block already cut out, the search finds the first remaining pitch mixer, so
    // the hold lands ahead of Normal.
    ini.insert(ini.find("[mixer]\nsrc=THR\ndest=Virt3"), hold);
    for (const char *model : {"shipped", "pitch in the wrong order"}) {
        for (const PageGroups &p : page_groups) {
            SCOPED_TRACE(std::string(model) + " " + pages[p.id].pageName);
            // The model is read again for each page, because the keys of the page before have left
            // their edits in it.
            if (model[0] == 's')
                load(2);
            else
                load_text(ini);
            std::string others[NUM_CHANNELS];
            for (int d = 0; d < NUM_CHANNELS; d++)
                others[d] = group(d);
            Limit limits[NUM_OUT_CHANNELS];
            memcpy(limits, Model.limits, sizeof(limits));
            open(p.id);
            // Ten keys, four times over, so that the forty presses reach several rows of the page
            // and step values both ways.
            keys({BUT_RIGHT, BUT_DOWN, BUT_RIGHT, BUT_ENTER, BUT_RIGHT, BUT_DOWN, BUT_LEFT, BUT_ENTER,
                  BUT_RIGHT, BUT_UP},
                 4);
            for (int d = 0; d < NUM_CHANNELS; d++) {
                // Only destinations the page does not list have to be unchanged; edits to its own
                // groups are expected.
                if (std::find(p.dests.begin(), p.dests.end(), d) == p.dests.end()) {
                    EXPECT_EQ(group(d), others[d]) << "destination " << d;
                }
            }
            EXPECT_EQ(memcmp(limits, Model.limits, sizeof(limits)), 0);
        }
    }
}

// ---- Golden screens -----------------------------------------------------------------

TEST_F(StdPages, GoldenScreens)
{
    struct Case {
        const char *name;
        PageID id;
        std::vector<int> keys;
    } cases[] = {
        {"std_reverse", PAGEID_REVERSE, {BUT_RIGHT}},
        {"std_subtrim", PAGEID_SUBTRIM, {BUT_DOWN, BUT_LEFT, BUT_LEFT}},
        {"std_failsafe", PAGEID_FAILSAFE, {BUT_DOWN, BUT_ENTER, BUT_RIGHT}},
        {"std_travel", PAGEID_TRAVELADJ, {BUT_DOWN, BUT_DOWN, BUT_RIGHT}},
        {"std_throttle_hold", PAGEID_THROHOLD, {}},
        {"std_switches", PAGEID_SWITCHASSIGN, {BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_DOWN}},
        {"std_throttle_curve", PAGEID_THROCURVES, {BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_ENTER}},
        {"std_pitch_hold_off", PAGEID_PITCURVES, {BUT_RIGHT, BUT_RIGHT, BUT_DOWN, BUT_LEFT}},
        {"std_drexp", PAGEID_DREXP, {BUT_DOWN, BUT_DOWN, BUT_DOWN}},
        {"std_gyro", PAGEID_GYROSENSE, {}},
        {"std_swash", PAGEID_SWASH, {BUT_DOWN}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(2);
        // Pages remember their mode and row between visits. Without the reset a screen would
        // depend on the cases before it.
        STDPAGE_Reset();
        open(c.id);
        // The keys go in one at a time, so the screen is refreshed after each press and not just
        // after the last.
        for (int k : c.keys)
            keys({k});
        draw();
        EXPECT_TRUE(golden_screen(c.name));
    }
}

TEST_F(StdPages, GoldenInvalidModel)
{
    // Without its pitch group the model still loads, and the page then draws the message in place
    // of its fields.
    load_text(without_mixers(shipped_heli(), "dest=Virt3"));
    open(PAGEID_PITCURVES);
    draw();
    EXPECT_TRUE(golden_screen("std_invalid_model"));
}
}  // namespace
