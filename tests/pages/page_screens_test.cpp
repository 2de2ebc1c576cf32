// Golden screens of the pages, drawn by the real program through the headless runner:
// the screen after a script is compared with tests/fixtures/golden/NAME.txt. On mismatch
// NAME.actual.png is written beside it; KESTRIX_UPDATE_GOLDEN=1 rewrites the fixtures.
#include "tests/pages/page_scripts.h"
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>
#include <string.h>

namespace {
const std::string golden_dir = KESTRIX_SOURCE_DIR "/tests/fixtures/golden/";

// The last `print screen` block of out: 64 rows of 128 '#' and '.'.
std::string last_screen(const std::string &out)
{
    // Rows gather in run, which moves to last on reaching 64, so a later complete screen replaces
    // an earlier one. With none complete the result is empty.
    std::istringstream in(out);
    std::string line, run, last;
    int rows = 0;
    while (std::getline(in, line)) {
        // A line that is not a screen row drops the partial run, so a block cannot be pieced
        // together across other output. The length test also turns away empty lines, which hold no
        // foreign character.
        if (line.size() != 128 || line.find_first_not_of("#.") != std::string::npos) {
            run.clear();
            rows = 0;
            continue;
        }
        run += line + "\n";
        // Counting restarts at 64, so two screens printed back to back are split instead of read
        // as one of 128 rows.
        if (++rows == 64) {
            last = run;
            run.clear();
            rows = 0;
        }
    }
    return last;
}

::testing::AssertionResult headless_golden(const std::string &name, const std::string &script,
                                           const std::string &data)
{
    std::string tmp = make_temp_dir();
    // Both commands come after the script, so the text and the picture show the state it leaves.
    // The script must end with a newline, or its last command would run into "print screen".
    HeadlessResult r = run_headless(script + "print screen\nscreenshot " + tmp + "/s.png\n", data);
    if (r.status != 0)
        return ::testing::AssertionFailure() << "exit " << r.status << ": " << r.err;
    std::string got = last_screen(r.out);
    // A row is 128 characters and its newline, so a screen has 129 * 64 = 8256. Checked before the
    // update branch, so that an empty result never overwrites a fixture.
    if (got.size() != 129u * 64)
        return ::testing::AssertionFailure() << "no screen printed:\n" << r.out;
    const char *update = getenv("KESTRIX_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites; unset or other values compare. Rewriting passes without
    // looking at the old fixture and stores the picture too, for viewing the new screen.
    if (update && strcmp(update, "1") == 0) {
        write_file(golden_dir + name + ".txt", got);
        write_file(golden_dir + name + ".actual.png", read_file(tmp + "/s.png"));
        return ::testing::AssertionSuccess();
    }
    // The text alone decides the result; the picture is there for a person to look at.
    std::string want = read_file(golden_dir + name + ".txt");
    if (want == got)
        return ::testing::AssertionSuccess();
    write_file(golden_dir + name + ".actual.png", read_file(tmp + "/s.png"));
    return ::testing::AssertionFailure() << "screen '" << name << "' differs; see " << golden_dir
                                         << name << ".actual.png\n" << got;
}

// The name is both the fixture's file name and the label in a failure, so two entries must not
// share one.
struct Screen {
    const char *name;
    std::string data;    // start directory
    std::string script;  // keys and waits before the screen is taken
};

TEST(PageScreens, GoldenScreensOfThePages)
{
    const std::string shipped = KESTRIX_SOURCE_DIR;
    std::string unsafe4 = model_data(1);
    write_file(unsafe4 + "/filesystem/devo10/models/model4.ini",
               "name=Safety DEVO\n[radio]\nprotocol=DEVO\n[safety]\nAuto=min\n");
    const Screen screens[] = {
        {"page_splash", model_data(3), "wait 150\n"},
        {"page_main_trainer", model_data(1), TO_MAIN},
        {"page_main_heli_dsmx", model_data(2), TO_MAIN},
        {"page_main_quad", model_data(3), TO_MAIN},
        {"page_main_countdown_negative", countdown_data(), TO_MAIN "key Right\nwait 2600\n"},
        {"page_main_menu", model_data(1), TO_MAIN "key Return\nwait 200\n"},
        {"page_model_menu_advanced", model_data(1), TO_MAIN "key Return\nkey Return\nwait 200\n"},
        {"page_model_menu_standard", model_data(2), TO_MAIN "key Return\nkey Return\nwait 200\n"},
        {"page_tx_menu", model_data(1), TO_MAIN "key Return\nkey Down\nkey Return\nwait 200\n"},
        {"page_usb", model_data(1), TO_MAIN "key Return\nkey Down\nkey Down\nkey Return\nwait 200\n"},
        {"page_about", model_data(1),
         TO_MAIN "key Return\nkey Down\nkey Down\nkey Down\nkey Return\nwait 200\n"},
        {"dialog_safety_devo", safety_data("DEVO"), "wait 400\n"},
        {"dialog_safety_dsm2", safety_data("DSM2"), "wait 400\n"},
        {"dialog_safety_two_sources",
         data_with_model("name=S2\n[radio]\nprotocol=DEVO\n[safety]\nAuto=min\nAIL=max\nRUD=max\n"),
         "wait 400\n"},
        {"dialog_binding", model_data(1), "wait 3000\n"},
        // Model setup, Load..., the fourth model: the safety dialog stands over Model setup
        {"dialog_safety_after_load", unsafe4,
         TO_MAIN "key Return\nkey Return\nkey Down\nkey Return\nkey Return\n"
                 "key Down\nkey Down\nkey Down\nkey Return\nwait 1000\n"},
        {"dialog_low_battery", model_data(1), TO_MAIN "battery 3800\nwait 300\n"},
        // Main page config, the first toggle's button, then position 1, which opens on
        // its current icon
        {"page_toggle_chooser", model_data(1),
         TO_MAIN "key Return\nkey Return\n" + repeat_script("key Down\n", 5) +
             "key Return\nkey Down\nkey Down\nkey Return\nkey Down\nwait 200\n"},
        // Mixer, the first channel's template made Complex, then its Page row
        {"page_reorder_list_mixer", model_data(1),
         TO_MAIN "key Return\nkey Return\nkey Return\nkey Down\nkey Return\nkey Right\n"
                 "key Down\nkey Down\nkey Down\nkey Return\nwait 200\n"},
    };
    for (const Screen &s : screens)
        EXPECT_TRUE(headless_golden(s.name, s.script, s.data));
}
}  // namespace
