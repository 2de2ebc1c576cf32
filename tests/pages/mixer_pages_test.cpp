// The channel list, the mixer editor, the limits and the curve editor, driven by buttons
// in process: what they store in Model (and only when they should), and their screens.
#include "tests/pages/model_pages_fixture.h"
#include "core/model.h"
#include "mixer/inputs.h"
#include "mixer/mixer.h"
#include "mixer/mixer_config.h"
#include "pages/pages.h"
#include "tests/support/golden.h"
#include <string.h>
#include <vector>

namespace {

class MixerPages : public ModelPagesTest {
protected:
    void open_list(int model)
    {
        load(model);
        PAGE_ChangeByID(PAGEID_MIXER, -1);
        pass();
    }
    // Down to the template cell of list entry k, then Enter: the mixer editor.
    void edit(int k)
    {
        taps(BUT_DOWN, 2 * k + 1);
        tap(BUT_ENTER);
        pass();
    }
    // Down to the row object n (0 = the first row) of the editor, from the template selector.
    void row(int n)
    {
        taps(BUT_DOWN, n + 2);
        pass();
    }
    void down(int n)
    {
        taps(BUT_DOWN, n);
        pass();
    }
    std::vector<struct Mixer> group(int dest)
    {
        struct Mixer m[NUM_MIXERS];
        int n = MIXER_GetMixers(dest, m, NUM_MIXERS);
        return std::vector<struct Mixer>(m, m + n);
    }
    struct mixer_page *mp() { return &pagemem.mixer_page; }
};

TEST_F(MixerPages, ListShowsUsedChannelsThenVirtualOnes)
{
    open_list(1);  // six DEVO channels
    EXPECT_TRUE(golden_screen("mixer_list_top"));
    EXPECT_STREQ(selected_text(), "1-ELE");
    EXPECT_EQ(mp()->max_scroll, 14);
    taps(BUT_RIGHT, 10);  // page down to the end
    pass();
    EXPECT_EQ(mp()->top_channel, 14);
    EXPECT_TRUE(golden_screen("mixer_list_end"));
    EXPECT_STREQ(selected_text(), "None") << "the template cell of Virt10";
    tap(BUT_UP);
    EXPECT_STREQ(selected_text(), "Virt10");
    tap(BUT_EXIT);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MENU);
    PAGE_ChangeByID(PAGEID_MIXER, -1);
    EXPECT_EQ(mp()->top_channel, 14) << "the list comes back where it was left";
}

// Right shows the next two channels whichever cell is selected, Left the two before.
TEST_F(MixerPages, PageStepsShowEveryChannel)
{
    const char *const first_shown[4] = {"3-THR", "5-HOLD", "Virt1", "Virt3"};
    for (int downs : {0, 1, 2, 3}) {  // the first entry's cells, then the second entry's
        open_list(1);
        taps(BUT_LEFT, 8);  // the list comes back where it was left: to the top
        pass();
        ASSERT_EQ(mp()->top_channel, 0);
        for (int step = 0; step < 4; step++) {
            down(downs);  // from the first name cell, where each page step lands
            tap(BUT_RIGHT);
            pass();
            EXPECT_EQ(mp()->top_channel, 2 * (step + 1)) << downs << " down, step " << step;
            EXPECT_STREQ(text_of(&gui_objs.u.mixpage.u.list.name[0].header), first_shown[step]);
        }
        tap(BUT_LEFT);
        pass();
        EXPECT_EQ(mp()->top_channel, 6) << "Left steps back by two";
    }
}

TEST_F(MixerPages, HeliCyclicInputsAndProtocolOrderNames)
{
    load(2);  // DSMX helicopter: Ch2 and Ch3 are cyclic outputs
    Model.mixer_mode = MIXER_ADVANCED;
    Model.limits[1].flags |= CH_REVERSE;
    PAGE_ChangeByID(PAGEID_MIXER, -1);
    pass();
    taps(BUT_DOWN, 2);
    EXPECT_STREQ(selected_text(), "!2-AIL");
    taps(BUT_RIGHT, 3);  // page down to Ch7 and Virt1
    pass();
    EXPECT_EQ(mp()->top_channel, 6);
    EXPECT_STREQ(text_of((struct GuiObject *)&gui_objs.u.mixpage.u.list.cyc_name[1]), "CYC-AIL");
    taps(BUT_DOWN, 2);
    pass();
    EXPECT_STREQ(selected_text(), "Complex") << "CYC-AIL cannot be selected: its template is";
    EXPECT_TRUE(golden_screen("mixer_list_cyclic"));
    taps(BUT_UP, 3);  // over Ch7's cells, then scrolls back: Ch6's template
    EXPECT_EQ(mp()->top_channel, 5);
    EXPECT_EQ(GUI_GetSelected(), (struct GuiObject *)&gui_objs.u.mixpage.u.list.tmpl[0]);
}

TEST_F(MixerPages, RenamedVirtualChannelShowsEverywhere)
{
    open_list(1);
    taps(BUT_DOWN, 2 * 9);  // Virt4's name cell (list index 9)
    EXPECT_STREQ(selected_text(), "Virt4");
    tap(BUT_ENTER);
    pass();
    ASSERT_TRUE(GUI_IsModal());
    // DEL three times leaves "Vi"; down through the last row to the top row's O.
    taps(BUT_DOWN, 2);
    tap(BUT_LEFT);  // DEL
    taps(BUT_ENTER, 3);
    taps(BUT_DOWN, 2);
    tap(BUT_ENTER);
    taps(BUT_DOWN, 3);  // DONE
    tap(BUT_ENTER);
    pass();
    EXPECT_STREQ(Model.virtname[3], "Vio");
    EXPECT_STREQ(selected_text(), "Vio");
    char buf[16];
    EXPECT_STREQ(INPUT_SourceName(buf, SRC_VIRT1 + 3), "Vio");
    Model.virtname[3][0] = 0;
    EXPECT_STREQ(INPUT_SourceName(buf, SRC_VIRT1 + 3), "Virt4");
}

TEST_F(MixerPages, SimpleFromNoneSavesTheTemplateWithoutAMixer)
{
    open_list(1);
    edit(6);  // Virt1: no template
    EXPECT_STREQ(selected_text(), "None");
    tap(BUT_RIGHT);  // Simple
    pass();
    EXPECT_TRUE(golden_screen("mixer_edit_simple_new"));
    row(0);
    EXPECT_STREQ(selected_text(), "None") << "no source yet";
    taps(BUT_UP, 2);
    tap(BUT_DOWN);  // Save
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(PAGE_GetModal(), 0) << "back on the list";
    EXPECT_EQ(MIXER_GetTemplate(NUM_OUT_CHANNELS), MIXERTEMPLATE_SIMPLE);
    EXPECT_TRUE(group(NUM_OUT_CHANNELS).empty());
}

TEST_F(MixerPages, ExitAfterChangesLeavesTheModelAlone)
{
    open_list(1);
    struct Model before = Model;
    edit(0);  // Ch1: Expo&DR
    tap(BUT_RIGHT);  // Complex
    row(4);          // Src
    taps(BUT_RIGHT, 3);
    tap(BUT_EXIT);
    pass();
    EXPECT_EQ(memcmp(&before, &Model, sizeof(Model)), 0);
    EXPECT_EQ(PAGE_GetModal(), 0);
}

TEST_F(MixerPages, ExpoAndRatesWithOneSwitchSavesTwoLinkedMixers)
{
    open_list(1);
    edit(3);  // Ch4: simple RUD
    tap(BUT_RIGHT);  // Expo&DR
    row(3);  // Switch1
    taps(BUT_RIGHT, 8);  // AIL DR1
    EXPECT_STREQ(selected_text(), "AIL DR1");
    pass();
    EXPECT_TRUE(golden_screen("mixer_edit_expo"));
    down(2);  // the mid rate's curve: linked to the high rate
    EXPECT_STREQ(selected_text(), "Linked");
    down(1);  // Scale1
    taps(BUT_LEFT, 8);
    long_press(BUT_LEFT, 550);  // one big step of 5
    EXPECT_STREQ(selected_text(), "87");
    long_press(BUT_ENTER);  // save and stay
    pass();
    EXPECT_TRUE(PAGE_GetModal()) << "still in the editor";
    EXPECT_STREQ(selected_text(), "87") << "the selection stays";
    std::vector<struct Mixer> g = group(3);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].sw, 0);
    EXPECT_EQ(g[1].sw, 8);
    EXPECT_EQ(g[1].src, g[0].src);
    EXPECT_EQ(g[1].scalar, 87);
    EXPECT_EQ(memcmp(&g[1].curve, &g[0].curve, sizeof(struct Curve)), 0) << "linked";
    EXPECT_EQ(MIXER_GetTemplate(3), MIXERTEMPLATE_EXPO_DR);
}

// Saving from the curve editor (long Enter) must store the group as the editor shapes it:
// a linked mid rate takes the high rate's new curve.
TEST_F(MixerPages, CurveEditorLongEnterKeepsALinkedRateLinked)
{
    open_list(1);
    edit(3);  // Ch4: simple RUD
    tap(BUT_RIGHT);  // Expo&DR
    row(3);  // Switch1
    taps(BUT_RIGHT, 8);  // AIL DR1
    taps(BUT_UP, 2);  // High-Rate
    taps(BUT_RIGHT, CURVE_EXPO);
    EXPECT_STREQ(selected_text(), "EXPO 0");
    tap(BUT_ENTER);
    pass();
    ASSERT_EQ(mp()->pointsel, -1);
    down(1);  // Value
    taps(BUT_RIGHT, 3);
    long_press(BUT_ENTER);
    pass();
    std::vector<struct Mixer> g = group(3);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].curve.points[0], 3);
    EXPECT_EQ(memcmp(&g[1].curve, &g[0].curve, sizeof(struct Curve)), 0) << "the mid rate follows the high rate";
}

// With no room for the bigger group the save stores nothing of it: the channel keeps its
// template and mixers, and the editor stays open.
TEST_F(MixerPages, SaveWithoutRoomKeepsTheTemplate)
{
    open_list(1);
    const int filler = NUM_OUT_CHANNELS + NUM_VIRT_CHANNELS - 1;  // Virt10
    MIXER_SetTemplate(filler, MIXERTEMPLATE_COMPLEX);
    for (int i = 0; i < NUM_MIXERS; i++)
        if (!Model.mixers[i].src) {
            MIXER_InitMixer(&Model.mixers[i], filler);
            Model.mixers[i].src = 1;
        }
    std::vector<struct Mixer> before = group(3);
    edit(3);  // Ch4: simple RUD
    taps(BUT_RIGHT, 2);  // Complex
    row(0);  // Mixers
    tap(BUT_RIGHT);
    tap(BUT_UP);  // Save
    ASSERT_EQ(GUI_GetSelected(), (struct GuiObject *)&gui_objs.u.mixpage.u.edit.save);
    std::string out = console([this] { tap(BUT_ENTER); });
    pass();
    EXPECT_EQ(out.rfind("Need 2 free mixers", 0), 0u) << out;
    EXPECT_EQ(MIXER_GetTemplate(3), MIXERTEMPLATE_SIMPLE);
    std::vector<struct Mixer> after = group(3);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(memcmp(after.data(), before.data(), sizeof(struct Mixer) * after.size()), 0);
    EXPECT_TRUE(PAGE_GetModal()) << "still in the editor";
}

TEST_F(MixerPages, ComplexMixersCountNotBelowTheCurrentOne)
{
    open_list(1);
    edit(4);  // Ch5: simple HOLD1
    taps(BUT_RIGHT, 2);  // Complex
    row(0);              // Mixers
    taps(BUT_RIGHT, 2);
    EXPECT_STREQ(selected_text(), "3");
    down(1);  // Page
    tap(BUT_RIGHT);
    EXPECT_STREQ(selected_text(), "2");
    pass();
    EXPECT_TRUE(golden_screen("mixer_edit_complex"));
    tap(BUT_UP);  // Mixers
    taps(BUT_LEFT, 3);
    EXPECT_STREQ(selected_text(), "2") << "mixer 2 is shown";
    down(2);  // Switch of mixer 2
    taps(BUT_RIGHT, 12);
    EXPECT_STREQ(selected_text(), "FMODE1");
    down(2);  // Src: a mixer added by the count starts on AIL
    EXPECT_STREQ(selected_text(), "AIL");
    tap(BUT_RIGHT);
    taps(BUT_UP, 5);
    EXPECT_STREQ(selected_text(), "Save");
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(PAGE_GetID(), PAGEID_MIXER);
    std::vector<struct Mixer> g = group(4);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].src, 6) << "HOLD1 kept";
    EXPECT_EQ(g[1].sw, 12);
    EXPECT_EQ(g[1].src, 2);
    EXPECT_EQ(MIXER_GetTemplate(4), MIXERTEMPLATE_COMPLEX);
}

TEST_F(MixerPages, FixedCurveDisablesTheSource)
{
    open_list(3);  // quad: Ch3 complex, mixer 3 a fixed cut
    edit(2);
    row(1);  // Page
    taps(BUT_RIGHT, 2);
    down(3);  // Src of mixer 3
    EXPECT_STREQ(selected_text(), "None");
    EXPECT_FALSE(GUI_IsTextSelectEnabled(GUI_GetSelected()));
    tap(BUT_DOWN);  // Curve
    tap(BUT_RIGHT);  // min/max
    tap(BUT_UP);
    EXPECT_STREQ(selected_text(), "HOLD1");
}

TEST_F(MixerPages, PlaneTemplatesStopAtComplex)
{
    open_list(1);
    edit(0);
    taps(BUT_RIGHT, 5);
    EXPECT_STREQ(selected_text(), "Complex");
}

TEST_F(MixerPages, LimitsApplyAtOnceAndRevert)
{
    open_list(1);
    struct Limit before = Model.limits[0];
    tap(BUT_ENTER);  // Ch1's name: limits, Reverse selected
    pass();
    EXPECT_TRUE(golden_screen("limits_edit"));
    tap(BUT_RIGHT);
    EXPECT_TRUE(Model.limits[0].flags & CH_REVERSE) << "applied at once";
    EXPECT_STREQ(text_of((struct GuiObject *)&gui_objs.u.mixpage.u.limits.title), "!1-ELE");
    down(2);  // Safety
    tap(BUT_RIGHT);  // AIL
    down(1);
    taps(BUT_LEFT, 3);
    EXPECT_EQ(Model.limits[0].safetysw, 1);
    EXPECT_EQ(Model.limits[0].safetyval, -3);
    tap(BUT_UP);
    tap(BUT_LEFT);  // no switch: the value goes too
    EXPECT_EQ(Model.limits[0].safetysw, 0);
    EXPECT_EQ(Model.limits[0].safetyval, 0);
    down(5);  // Scale-
    EXPECT_STREQ(selected_text(), "100") << "follows Scale+";
    tap(BUT_LEFT);
    EXPECT_EQ(Model.limits[0].servoscale_neg, 99);
    tap(BUT_RIGHT);
    EXPECT_EQ(Model.limits[0].servoscale_neg, 0) << "equal to Scale+: follows it again";
    tap(BUT_UP);
    tap(BUT_RIGHT);
    EXPECT_STREQ(selected_text(), "101");
    down(1);
    EXPECT_STREQ(selected_text(), "101");
    taps(BUT_UP, 8);
    EXPECT_STREQ(selected_text(), "Revert");
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(memcmp(&before, &Model.limits[0], sizeof(before)), 0);
    tap(BUT_EXIT);
    pass();
    EXPECT_EQ(PAGE_GetID(), PAGEID_MIXER);
    EXPECT_EQ(memcmp(&before, &Model.limits[0], sizeof(before)), 0);
}

TEST_F(MixerPages, CurveEditorWorksOnACopy)
{
    open_list(3);
    edit(2);  // Ch3: 5-point smooth throttle
    row(5);   // Curve of mixer 1
    EXPECT_STREQ(selected_text(), "5 Point");
    struct Curve before = mp()->mixer[0].curve;
    tap(BUT_ENTER);
    pass();
    EXPECT_TRUE(golden_screen("curve_edit_points"));
    tap(BUT_RIGHT);  // point 2
    down(1);
    taps(BUT_RIGHT, 5);
    EXPECT_EQ(mp()->curve.points[1], -35);
    tap(BUT_EXIT);  // no write
    pass();
    EXPECT_EQ(memcmp(&mp()->mixer[0].curve, &before, sizeof(before)), 0);
    EXPECT_STREQ(selected_text(), "5 Point") << "back on the row that opened it";
    tap(BUT_ENTER);
    pass();
    tap(BUT_RIGHT);
    down(1);
    taps(BUT_RIGHT, 5);
    taps(BUT_UP, 2);  // Smooth
    tap(BUT_LEFT);
    EXPECT_EQ(mp()->curve.smooth, 0);
    tap(BUT_UP);  // Save
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(mp()->mixer[0].curve.points[1], -35);
    EXPECT_EQ(mp()->mixer[0].curve.smooth, 0);
    EXPECT_EQ(group(2)[0].curve.points[1], -40) << "the model waits for the editor's save";
}

TEST_F(MixerPages, SymmetricExpoKeepsBothSides)
{
    open_list(3);
    edit(0);  // Ch1 Expo&DR, expo 30/30
    row(1);
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(mp()->pointsel, -1);
    EXPECT_STREQ(selected_text(), "Symmetric");
    EXPECT_TRUE(golden_screen("curve_edit_expo"));
    down(1);
    taps(BUT_RIGHT, 2);
    EXPECT_EQ(mp()->curve.points[0], 32);
    EXPECT_EQ(mp()->curve.points[1], 32);
    tap(BUT_UP);
    tap(BUT_RIGHT);  // Pos
    down(1);
    tap(BUT_LEFT);
    EXPECT_EQ(mp()->curve.points[0], 31);
    EXPECT_EQ(mp()->curve.points[1], 32);
}

TEST_F(MixerPages, PointCountChangeKeepsThePoints)
{
    open_list(3);
    edit(2);
    row(5);
    tap(BUT_ENTER);
    taps(BUT_UP, 3);  // the curve's name: the point count
    tap(BUT_RIGHT);
    EXPECT_STREQ(selected_text(), "7 Point");
    EXPECT_EQ(mp()->curve.points[4], 100) << "points 1..5 kept";
    down(3);  // Point
    taps(BUT_RIGHT, 10);
    EXPECT_EQ(mp()->pointsel, 6);
}

}  // namespace

namespace {

TEST_F(MixerPages, ReorderListSwapsTheComplexMixers)
{
    open_list(3);
    edit(2);  // Ch3: THR, THR on FMODE1, the HOLD1 cut
    row(1);   // Page
    tap(BUT_ENTER);
    pass();
    ASSERT_EQ(rl.count, 3);
    EXPECT_STREQ(rl.text_cb(rl.list[0]), "Mixer 1");
    tap(BUT_DOWN);  // "Dn"
    tap(BUT_ENTER);
    EXPECT_EQ(rl.list[0], 2);
    EXPECT_EQ(rl.list[1], 1);
    while (std::string(selected_text()) != "Save")
        tap(BUT_DOWN);
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(mp()->mixer[0].sw, 12) << "the FMODE1 mixer first";
    EXPECT_EQ(mp()->mixer[1].sw, 0);
    EXPECT_EQ(mp()->cur_mixer, &mp()->mixer[1]) << "the current mixer followed its entry";
    EXPECT_EQ(group(2)[0].sw, 0) << "the model waits for the save";
    long_press(BUT_ENTER);
    EXPECT_EQ(group(2)[0].sw, 12);
}

}  // namespace
