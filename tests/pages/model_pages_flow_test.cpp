// Whole flows through the headless program: keys from the main page into Model setup, the
// chooser and the mixer pages, checked with `print gui`, `print channels` and the files
// the program saved.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Start-up (a DEVO model binds for its first 12 s over the splash), then the main menu and
// the model menu.
const char *const to_model_menu = "wait 13000\nkey Return\nkey Return\n";
// Advanced mode: Mixer is the first entry of the model menu and Model setup the second.
const std::string to_model_setup = std::string(to_model_menu) + "key Down\nkey Return\n";
// Starts a script and cannot be used midway, since it carries the start-up wait and the keys from
// the main page.
const std::string to_mixer = std::string(to_model_menu) + "key Return\n";

// One data folder for the life of the object, so a second run() starts from the files that the
// first one saved. Edits with put() have to come before the run that should see them.
struct Flow {
    std::string root = make_temp_dir();
    Flow() { copy_shipped_data(root); }
    std::string file(const std::string &rel) { return read_file(root + "/filesystem/devo10/" + rel); }
    void put(const std::string &rel, const std::string &text) { write_file(root + "/filesystem/devo10/" + rel, text); }
    HeadlessResult run(const std::string &script)
    {
        HeadlessResult r = run_headless(script, root);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
};

// The objects of the nth `print gui` of out, one line each, without the console lines
// the radio prints in between.
std::string gui(const std::string &out, int nth = 0)
{
    static const std::regex object("^ *(button|label|image|dialog|xygraph|bargraph|textselect|listbox|"
                                   "keyboard|scrollbar|scrollable|rect) .*");
    std::istringstream in(out);
    std::string line, block;
    // Starts at -1 so that the first header line makes it 0, the default nth. The header after the
    // wanted block ends the search; with too few blocks the result is empty, and a check that
    // looks for a text in it fails.
    int seen = -1;
    while (std::getline(in, line)) {
        if (line.rfind("gui: ", 0) == 0) {
            if (++seen > nth)
                break;
            if (seen == nth)
                block += line + "\n";
        } else if (seen == nth && std::regex_match(line, object)) {
            block += line + "\n";
        }
    }
    return block;
}

// The added newline ties the match to the end of a line, so "LO" does not pass for "LOG". The
// start is free: the match may begin in the middle of a line.
bool has(const std::string &block, const std::string &line) { return block.find(line + "\n") != std::string::npos; }

TEST(ModelPagesFlow, RenameWithTheKeyboardAndSave)
{
    Flow f;
    // The long DEL empties the old name, so L and O are the whole new one. The first print shows
    // the keyboard still open, the second the page after DONE.
    HeadlessResult r = f.run(to_model_setup +
                             "key Down\nkey Return\n"                        // Model name: keyboard
                             "key Down\nkey Down\nkey Return\n"              // CAP
                             "key Left\npress Return\nwait 700\nrelease Return\nwait 50\n"  // long DEL
                             "key Up\nkey Return\nkey Up\nkey Return\n"      // L, O
                             "print gui\n"
                             "key Down\nkey Down\nkey Down\nkey Return\n"    // DONE
                             "print gui\n");
    EXPECT_TRUE(has(gui(r.out, 0), "keyboard 0 0 0 0 - upper LO")) << gui(r.out, 0);
    EXPECT_TRUE(has(gui(r.out, 1), "  button 63 26 59 12 * LO")) << gui(r.out, 1);
    // The script has no power-off, so this text does not come from a save at shutdown.
    EXPECT_EQ(f.file("models/model1.ini").rfind("name=LO\n", 0), 0u) << "saved when the keyboard closed";
}

// The file drops the blanks around a value, so the page must not keep them in memory: the
// saved model would read back with another name than the one shown.
TEST(ModelPagesFlow, RenamedModelReadsBackAsItWasNamed)
{
    const std::string to_keyboard = to_model_setup + "key Down\nkey Return\n";
    const std::string clear = "key Left\npress Return\nwait 700\nrelease Return\nwait 50\n";  // long DEL
    // Starts from the O key, where the two Ups in the script below leave the cursor: it types one
    // blank, then presses DONE.
    const std::string space_then_done = "key Down\nkey Down\nkey Down\nkey Left\nkey Return\nkey Right\nkey Return\n";
    struct Case {
        const char *what, *keys, *name;
    } cases[] = {
        {"a trailing blank", "key Return\n", "O"},
        {"only a blank", "", "Model1"},  // named as loading names it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Flow f;
        // Both cases walk the same way over the keyboard and differ only in whether O is pressed
        // on the way. print model comes before power-off, so it shows the name in memory.
        HeadlessResult r = f.run(to_keyboard + "key Down\nkey Down\nkey Return\n" + clear +  // CAP, clear
                                 "key Up\nkey Up\n" + c.keys + space_then_done +  // O
                                 "print model\npower-off\nwait 1000\n");
        std::string saved = f.file("models/model1.ini");
        // The file and the memory have to agree: "O " is kept as "O", and a lone blank becomes
        // "Model1".
        EXPECT_EQ(saved.rfind(std::string("name=") + c.name + "\n", 0), 0u) << saved;
        EXPECT_NE(r.out.find(std::string("name=") + c.name + "\n"), std::string::npos) << r.out;
    }
}

TEST(ModelPagesFlow, ProtocolChangeResetsChannelsAndOptions)
{
    Flow f;
    HeadlessResult r = f.run(to_model_setup + "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                                              "key Right\nkey Right\nkey Right\nkey Right\n"
                                              "key Escape\n"  // No: the channels stay
                                              "key Down\nkey Down\nkey Down\nprint gui\npower-off\nwait 1000\n");
    std::string g = gui(r.out);
    EXPECT_NE(g.find("textselect 0 26 59 12 - DSM2"), std::string::npos) << g;
    EXPECT_NE(g.find("Bind"), std::string::npos) << "DSM binds on request: " << g;
    EXPECT_NE(g.find("textselect 63 52 59 12 * 7"), std::string::npos) << "DSM2's channel count: " << g;
    std::string model = f.file("models/model1.ini");
    EXPECT_NE(model.find("protocol=DSM2\nnum_channels=7\n"), std::string::npos) << model;
    EXPECT_NE(model.find("Telemetry=Off\n"), std::string::npos) << "options back to their first value";
}

TEST(ModelPagesFlow, BindFromModelSetupShowsTheBindingDialog)
{
    Flow f;  // model 2: DSMX, standard mode (Model setup is the first entry)
    f.put("tx.ini", std::regex_replace(f.file("tx.ini"), std::regex("current_model=1"), "current_model=2"));
    // In standard mode one Return opens Model setup, and seven Downs stop on Bind. The first print
    // proves that the key lands there, the second shows what it opened.
    HeadlessResult r = f.run(std::string(to_model_menu) + "key Return\n" +
                             "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                             "print gui\nkey Return\nwait 300\nprint gui\n");
    EXPECT_NE(gui(r.out, 0).find("button 63 52 59 12 * Bind"), std::string::npos) << gui(r.out, 0);
    std::string g = gui(r.out, 1);
    EXPECT_NE(g.find("dialog 2 2 124 60 - "), std::string::npos) << g;
    EXPECT_NE(g.find("Binding... / Press ENT to stop"), std::string::npos) << g;
}

TEST(ModelPagesFlow, CopyToANewNumberThenLoadModelsBackAndForth)
{
    Flow f;
    // After each copy or load Model setup has its File row on Load again, so Return opens the
    // chooser, which starts on the current model: two Ups go from 4 to 2, and two Downs from 2 to
    // 4. The Down before a print moves to the name row, and Up goes back to File.
    HeadlessResult r = f.run(to_model_setup +
                             "key Right\nkey Return\n"                       // Copy To...
                             "key Down\nkey Down\nkey Down\nkey Down\nprint gui\nkey Return\n"
                             "key Return\nkey Up\nkey Up\nkey Return\n"      // load 2
                             "key Down\nprint gui\nkey Up\n"
                             "key Return\nkey Down\nkey Down\nkey Return\n"  // load 4
                             "key Down\nprint gui\npower-off\nwait 1000\n");
    EXPECT_NE(gui(r.out, 0).find("[4: NONE]"), std::string::npos) << gui(r.out, 0);
    EXPECT_NE(gui(r.out, 1).find("* Heli DSMX"), std::string::npos) << gui(r.out, 1);
    // model 4 is the DEVO trainer: it binds when it starts, the dialog over the page
    EXPECT_NE(gui(r.out, 2).find("button 63 26 59 12 - Trainer"), std::string::npos) << gui(r.out, 2);
    EXPECT_EQ(f.file("models/model4.ini").rfind("name=Trainer\n", 0), 0u);
    EXPECT_NE(f.file("tx.ini").find("current_model=4\n"), std::string::npos);
}

TEST(ModelPagesFlow, TemplateKeepsNameProtocolAndTimers)
{
    Flow f;
    std::string delta = f.file("template/deltawng.ini");
    EXPECT_EQ(system(("rm " + f.root + "/filesystem/devo10/template/*").c_str()), 0);
    f.put("template/deltawng.ini", delta);
    std::string before = f.file("models/model1.ini");
    f.run(to_model_setup + "key Right\nkey Right\nkey Return\nprint gui\nkey Return\npower-off\nwait 1000\n");
    std::string after = f.file("models/model1.ini");
    EXPECT_EQ(after.rfind("name=Trainer\nmixermode=Advanced\ntype=plane\n[radio]\nprotocol=DEVO\n", 0), 0u) << after;
    // Cuts from the key to the end of the text. If the key is missing, substr throws and the test
    // fails, so two files without timers cannot pass as equal.
    auto from = [](const std::string &s, const std::string &key) { return s.substr(s.find(key)); };
    EXPECT_EQ(from(after, "[timer1]"), from(before, "[timer1]")) << "timers and the layout stay";
    EXPECT_NE(after.find("[mixer]\nsrc=AIL\ndest=Ch1\nscalar=50\nmuxtype=add\n"), std::string::npos) << after;
}

std::string keys(const std::string &key, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "key " + key + "\n";
    return s;
}
// Held 700 ms, past the 500 ms where long-press events begin. The mixer scripts send it before
// Escape to keep their edits.
const char *const long_enter = "press Return\nwait 700\nrelease Return\nwait 50\n";

TEST(ModelPagesFlow, ExpoAndRatesAndComplexChannelsDriveTheOutputs)
{
    Flow f;
    // Keys are counted from one selected row to the next, so a row added to these pages shifts
    // everything after it. Holding Left for 1050 ms repeats the step and takes Scale1 down to 70.
    // On Ch5 the Page selector reaches mixers 2 and 3 in turn, and the long Enter keeps each
    // channel once its mixers are set.
    std::string build = to_mixer + keys("Down", 7) + "key Return\n"     // Ch4's template
                        "key Right\n" + keys("Down", 5) + keys("Right", 8) +  // Expo&DR, Switch1 AIL DR1
                        keys("Down", 3) + "press Left\nwait 1050\nrelease Left\nwait 50\n" +  // Scale1 70
                        "print gui\n" + long_enter + "key Escape\n" +
                        keys("Down", 2) + "key Return\n"                  // Ch5's template
                        "key Right\nkey Right\n" + keys("Down", 2) + "key Right\nkey Right\n" +  // Complex, 3 mixers
                        "key Down\nkey Right\n"                           // Page 2
                        "key Down\n" + keys("Right", 12) +                // Switch FMODE1
                        "key Down\nkey Right\nkey Right\n"                // Mux add
                        "key Down\nkey Right\n"                           // Src ELE
                        "key Up\nkey Up\nkey Up\nkey Right\n"             // Page 3
                        "key Down\nkey Down\nkey Right\nkey Right\n"      // Mux add, source AIL
                        "print gui\n" + long_enter + "key Escape\npower-off\nwait 1000\n";
    HeadlessResult r = f.run(build);
    EXPECT_NE(gui(r.out, 0).find("textselect 0 52 60 12 * 70"), std::string::npos) << gui(r.out, 0);
    EXPECT_NE(gui(r.out, 1).find("bargraph 70 14 5 49 - "), std::string::npos) << gui(r.out, 1);
    std::string model = f.file("models/model1.ini");
    // Values at their default are left out of the file: the first RUD mixer, at full rate and
    // without a switch, has neither a switch nor a scalar line.
    EXPECT_NE(model.find("[channel4]\ntemplate=expo_dr\n[mixer]\nsrc=RUD\ndest=Ch4\n[mixer]\nsrc=RUD\ndest=Ch4\n"
                         "switch=AIL DR1\nscalar=70\n"), std::string::npos) << model;
    EXPECT_NE(model.find("[channel5]\ntemplate=complex\n[mixer]\nsrc=HOLD1\ndest=Ch5\n[mixer]\nsrc=ELE\ndest=Ch5\n"
                         "switch=FMODE1\nusetrim=0\nmuxtype=add\n[mixer]\nsrc=AIL\n"
                         "dest=Ch5\nusetrim=0\nmuxtype=add\n"), std::string::npos) << model;

    // The saved file read back: sticks full up and right, then the two switches.
    HeadlessResult back = f.run("wait 13000\n" + keys("e", 5) + keys("r", 5) + keys("w", 5) +
                                "print channels\nkey c\nkey v\nwait 100\nprint channels\n");
    std::vector<int> before = printed_values(back.out, "channels:", 0);
    std::vector<int> after = printed_values(back.out, "channels:", 1);
    ASSERT_EQ(before.size(), 12u);
    ASSERT_EQ(after.size(), 12u);
    // Entry 3 is Ch4 and entry 4 is Ch5, in hundredths of a percent.
    EXPECT_EQ(before[3], 10000) << "high rate";
    EXPECT_EQ(after[3], 7000) << "AIL DR1: the mid rate at 70 %";
    // The sum is -10000 from HOLD1 plus 10000 from AIL. Once FMODE1 is on, ELE adds another 10000,
    // which gives the 10000 expected below.
    EXPECT_EQ(before[4], 0) << "HOLD1 off (-100 %) plus AIL";
    EXPECT_EQ(after[4], 10000) << "FMODE1 adds ELE";
}

TEST(ModelPagesFlow, LimitsStayWhenLeftAndRevertUndoes)
{
    Flow f;
    // No long Enter here: Escape alone keeps Ch1's new maximum. On Ch2, Right reverses the
    // channel, then Up goes to the revert button and Return takes the change back, so the two
    // prints show the label with and without the "!".
    HeadlessResult r = f.run(to_mixer + "key Return\n" + keys("Down", 5) + keys("Right", 2) +  // Ch1 Max 152
                             "key Escape\nkey Down\nkey Down\nkey Return\n"                    // Ch2's limits
                             "key Right\nprint gui\nkey Up\nkey Return\nprint gui\nkey Escape\n"
                             "power-off\nwait 1000\n");
    EXPECT_NE(gui(r.out, 0).find("label 0 0 78 12 - !2-AIL"), std::string::npos) << gui(r.out, 0);
    EXPECT_NE(gui(r.out, 1).find("label 0 0 78 12 - 2-AIL"), std::string::npos) << gui(r.out, 1);
    EXPECT_NE(gui(r.out, 1).find("- Normal"), std::string::npos) << gui(r.out, 1);
    std::string model = f.file("models/model1.ini");
    EXPECT_NE(model.find("[channel1]\nmax=152\ntemplate=expo_dr\n"), std::string::npos) << model;
    // With the template line directly below the header, there is no room for a limit or a reverse
    // setting.
    EXPECT_NE(model.find("[channel2]\ntemplate=expo_dr\n"), std::string::npos) << "reverted: " << model;
}

TEST(ModelPagesFlow, SmoothFivePointCurveEditedAndSaved)
{
    Flow f;
    f.put("tx.ini", std::regex_replace(f.file("tx.ini"), std::regex("current_model=1"), "current_model=3"));
    // Five Rights move the point by one each, from -40 to -35. Up and Return leave the curve
    // editor with its changes, then the long Enter keeps the channel they belong to.
    HeadlessResult r = f.run(to_mixer + keys("Down", 5) + "key Return\n" +  // Ch3: the complex throttle
                             keys("Down", 7) + "key Return\n"               // its first curve
                             "key Right\nkey Down\n" + keys("Right", 5) +   // point 2: -40 to -35
                             "key Up\nkey Up\nkey Left\n"                   // not smooth
                             "print gui\nkey Up\nkey Return\n" + long_enter +
                             "key Escape\npower-off\nwait 1000\n");
    std::string g = gui(r.out);
    EXPECT_NE(g.find("textselect 0 0 60 12 - 5 Point"), std::string::npos) << g;
    EXPECT_NE(g.find("textselect 39 13 35 12 * No"), std::string::npos) << g;
    EXPECT_NE(g.find("textselect 0 52 74 12 - -35"), std::string::npos) << g;
    std::string model = f.file("models/model3.ini");
    // The text ends at the next [mixer], so no further line, such as one for smoothing, may follow
    // the points.
    EXPECT_NE(model.find("[mixer]\nsrc=THR\ndest=Ch3\ncurvetype=5point\npoints=-100,-35,10,55,100\n[mixer]"),
              std::string::npos) << model;
}

}  // namespace

namespace {
// Model setup of the trainer made a helicopter, then Right on "Mixer GUI": the trainer's
// mixers do not fit the standard mixer, so the reset question opens.
const std::string to_reset_question = to_model_setup + "key Down\nkey Down\nkey Down\nkey Left\n" +
                                      "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                                      "key Down\nkey Right\n";

// The text of the selected button in a `print gui` block.
std::string selected_button(const std::string &block)
{
    std::smatch m;
    static const std::regex sel("(^|\n) *button \\d+ \\d+ \\d+ \\d+ \\* ([^\n]*)");
    return std::regex_search(block, m, sel) ? m[2].str() : "(none)";
}
}  // namespace

// In a dialog Left and Right move between its buttons, wrapping round as Up and Down do.
TEST(ModelPagesFlow, DialogButtonsMoveWithLeftAndRight)
{
    Flow f;
    HeadlessResult r = f.run(to_reset_question + "wait 100\nprint gui\n"
                             "key Right\nprint gui\nkey Right\nprint gui\n"
                             "key Left\nprint gui\nkey Left\nprint gui\n"
                             "press Right\nwait 1200\nrelease Right\nwait 50\nprint gui\n"
                             "key Up\nprint gui\n");
    ASSERT_NE(gui(r.out, 0).find("Model needs reset / for standard mixer"), std::string::npos)
        << gui(r.out, 0);
    const char *const want[] = {"Cancel", "Ok", "Cancel", "Ok", "Cancel",
                                "Ok",  // a held Right moves once
                                "Cancel"};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(selected_button(gui(r.out, i)), want[i]) << "step " << i << "\n" << gui(r.out, i);
}

// The model menu lists other entries once the model is standard; Exit still comes back to
// the entry the pilot came from.
TEST(ModelPagesFlow, ExitAfterTheResetQuestionSelectsModelSetupAgain)
{
    struct Case {
        const char *answer;  // keys on the question, Cancel selected
        const char *mode;
    } cases[] = {
        {"key Left\nkey Return\n", "mixermode=Standard"},  // Ok: reset for the standard mixer
        {"key Return\n", "mixermode=Advanced"},            // Cancel
    };
    for (const Case &c : cases) {
        Flow f;
        HeadlessResult r = f.run(to_reset_question + "wait 100\n" + c.answer +
                                 "wait 100\nkey Escape\nwait 100\nprint page\nprint model\n");
        EXPECT_NE(r.out.find("page: 1 Model menu\nselected: Model setup\n"), std::string::npos)
            << c.answer << r.out.substr(r.out.find("page:"));
        EXPECT_NE(r.out.find(c.mode), std::string::npos) << c.answer;
    }
}

// DSMX announces a bind of 2 s but binds on for its packets: the countdown shows 0 for at
// most a second, then the dialog says only that it binds, until the bind ends.
TEST(ModelPagesFlow, BindCountdownShowsZeroForOneSecondAtMost)
{
    Flow f;  // model 2: DSMX, standard mode (Model setup is the first entry)
    f.put("tx.ini", std::regex_replace(f.file("tx.ini"), std::regex("current_model=1"), "current_model=2"));
    std::string script = std::string(to_model_menu) + "key Return\n" +
                         "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                         "key Return\n";
    for (int i = 0; i < 80; i++)
        script += "wait 250\nprint page\n";
    HeadlessResult r = f.run(script);
    int zero = 0, without_seconds = 0, counting = 0;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("dialog: Binding...", 0) != 0)
            continue;
        if (line.find(" 0 seconds left") != std::string::npos)
            zero++;
        else if (line.find("seconds left") != std::string::npos)
            counting++;
        else if (line == "dialog: Binding... Press ENT to stop")
            without_seconds++;
    }
    EXPECT_GT(counting, 0) << r.out;
    EXPECT_LE(zero, 4) << "0 seconds left for more than a second";
    EXPECT_GT(without_seconds, 20) << "the bind runs on past its announced time";
}

// A walk of the soak test: a DSMX helicopter in advanced mode, its throttle (Ch1) held by
// !HOLD0 and Ch3 given a safety of its own, switched to Standard on Model setup. The
// throttle keeps its own safety switch; Ch3 (now the elevator) loses its one.
TEST(ModelPagesFlow, StandardModeKeepsTheThrottlesOwnSafetySwitch)
{
    Flow f;
    f.put("tx.ini", std::regex_replace(f.file("tx.ini"), std::regex("current_model=1"), "current_model=2"));
    std::string model = f.file("models/model2.ini");
    model = std::regex_replace(model, std::regex("mixermode=Standard"), "mixermode=Advanced");
    model = std::regex_replace(model, std::regex("safetysw=HOLD1\n"), "safetysw=!HOLD0\n");
    model = std::regex_replace(model, std::regex("\\[channel3\\]\n"),
                               "[channel3]\nsafetysw=!AIL DR0\nsafetyval=50\n");
    f.put("models/model2.ini", model);
    HeadlessResult r = f.run(to_model_setup + repeat_script("key Down\n", 10) +
                             "print gui\nkey Right\nwait 100\nprint model\n");
    ASSERT_NE(gui(r.out).find("textselect 63 52 59 12 * Advanced"), std::string::npos) << gui(r.out);
    std::string shown = r.out.substr(r.out.rfind("name=Heli DSMX"));
    EXPECT_NE(shown.find("mixermode=Standard"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[channel1]\nsafetysw=!HOLD0\nsafetyval=-100\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("AIL DR0\nsafetyval=50"), std::string::npos) << shown;
}

// A PPM model without options in its file: the defaults the protocol fills in are what
// the file means, so starting it, opening its options and powering off writes nothing.
TEST(ModelPagesFlow, FreshPpmModelIsNotSavedUnedited)
{
    Flow f;
    const std::string fresh = "name=Fresh PPM\n[radio]\nprotocol=PPM\nnum_channels=6\n";
    f.put("models/model1.ini", fresh);
    HeadlessResult r = f.run("wait 4000\nkey Return\nkey Return\nkey Down\nkey Return\n" +
                             repeat_script("key Down\n", 6) + "key Return\nwait 200\nprint gui\n"
                             "key Escape\nkey Escape\nwait 200\nprint model\npower-off\nwait 1000\n");
    EXPECT_NE(gui(r.out).find("Center PW"), std::string::npos) << "the options page: " << gui(r.out);
    EXPECT_NE(r.out.find("Center PW=1100"), std::string::npos) << "the defaults are in use";
    EXPECT_EQ(f.file("models/model1.ini"), fresh) << "the file the pilot never edited";
}
