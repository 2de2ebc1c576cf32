// The load and save chooser in process: the lists it builds from the data folder (also
// from awkward folders), and what each choice does to the files and the model.
#include "tests/pages/model_pages_fixture.h"
#include "config/layout.h"
#include "config/model.h"
#include "core/model.h"
#include "mixer/mixer_config.h"
#include "pages/pages.h"
#include "protocol/protocol.h"
#include "tests/support/golden.h"
#include "tests/support/headless.h"
#include "tests/support/no_new_files.h"
#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Drives the load and save chooser by button taps, then compares the list, the screen, the files
// on disk and the global Model with what the choice should give. A test first shapes the data
// folder with put() or remove_dir_files(), since that folder decides what the chooser lists, and
// then opens the chooser through choose(), the Icon row or MODELPage_ShowLoadSave(). Key presses
// and pass() alternate because the page manager does part of its work in its periodic event. The
// last test opens the model and mixer pages with the shipped files and expects an empty console.
class LoadSave : public ModelPagesTest {
protected:
    // Model setup of model n, then the File row's choice (0 load .. 3 reset) pressed.
    void choose(int model, int file_choice)
    {
        // The model is read again first, so changes a former call left in memory do not carry
        // over. The page opens on the File row at "Load...", so file_choice presses of Right reach
        // the wanted choice.
        load(model);
        PAGE_ChangeByID(PAGEID_MODELCFG, -1);
        taps(BUT_RIGHT, file_choice);
        tap(BUT_ENTER);
        pass();
    }
    struct guiListbox *list() { return &gui_objs.u.loadsave.listbox; }
    // Asks the list box's own text callback for every index, so rows scrolled out of view are
    // included. Each text is copied before the next call.
    std::vector<std::string> entries()
    {
        std::vector<std::string> v;
        for (int i = 0; i < list()->item_count; i++)
            v.push_back(list()->string_cb((u8)i, list()->cb_data));
        return v;
    }
    void put(const std::string &rel, const std::string &text) { write_file(dir + "/" + rel, text); }
    void remove_dir_files(const std::string &rel)
    {
        // The star stands outside the quotes so that the shell expands it. With -f an already
        // empty folder still gives status 0; the folder itself stays.
        std::string cmd = "rm -f '" + dir + "/" + rel + "'/*";
        ASSERT_EQ(0, system(cmd.c_str()));
    }
};

TEST_F(LoadSave, LoadListStopsAtTheFirstGapAndNamesWhatItCan)
{
    put("models/model4.ini", "");                         // empty
    put("models/model5.ini", "[radio]\nprotocol=DEVO\n");  // no name
    put("models/model7.ini", "name=Beyond the gap\n");
    // A name that only begins like model6.ini must not fill the gap at 6, so the list ends at 5
    // and model 7 stays out.
    mkdir((dir + "/models/model6.ini.d").c_str(), 0755);
    choose(1, 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"1: Trainer", "2: Heli DSMX", "3: Quad", "4: NONE", "5: NONE"}));
    EXPECT_EQ(list()->selected, 0) << "the current model";
    EXPECT_TRUE(golden_screen("load_models"));
    tap(BUT_EXIT);
    pass();
    EXPECT_EQ(PAGE_GetModal(), 0);
    EXPECT_STREQ(selected_text(), "Load...") << "back on Model setup";
}

// Five whole rows fit in the 51-pixel box; a sixth would lose its bottom pixel row, and
// the highlight scrolled to the end must stay whole on screen.
TEST_F(LoadSave, LoadListShowsWholeRowsAndTheLastHighlightWhole)
{
    // With the three shipped models this makes eight entries, so seven presses of Down from index
    // 0 reach the last one.
    for (int n = 4; n <= 8; n++)
        put("models/model" + std::to_string(n) + ".ini", "name=M" + std::to_string(n) + "\n");
    choose(1, 0);
    EXPECT_EQ(list()->entries_per_page, 5);
    taps(BUT_DOWN, 7);
    pass();
    EXPECT_EQ(list()->selected, 7);
    // The first visible row: 8 entries less 5 per page is 3, which shows indexes 3 to 7.
    EXPECT_EQ(list()->cur_pos, 3);
    EXPECT_TRUE(golden_screen("load_models_end"));
}

TEST_F(LoadSave, HundredModelsAtMost)
{
    // Numbers 1 to 255 now exist without a gap, so only the limit can end the list.
    for (int n = 4; n <= 255; n++)
        put("models/model" + std::to_string(n) + ".ini", "name=M" + std::to_string(n) + "\n");
    choose(1, 0);
    ASSERT_EQ(list()->item_count, LOADSAVE_MAX_MODELS);
    EXPECT_EQ(entries().back(), "100: M100");
    // Indexes count from 0 and model numbers from 1: index 99 is model 100.
    GUI_ListBoxSelect(list(), 99);
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(Transmitter.current_model, 100);
    EXPECT_STREQ(Model.name, "M100");
}

TEST_F(LoadSave, LoadingSavesTheChangedModelAndStartsTheNewOne)
{
    choose(1, 0);
    // Edited in memory only, so the name can reach model1.ini only if loading the other model
    // saves this one first.
    strcpy(Model.name, "Changed");
    tap(BUT_DOWN);
    tap(BUT_ENTER);
    pass();
    EXPECT_STREQ(Model.name, "Heli DSMX");
    EXPECT_EQ(Transmitter.current_model, 2);
    EXPECT_EQ(Model.protocol, PROTOCOL_DSMX);
    EXPECT_TRUE(PROTOCOL_State() & PROTO_LOADED) << "the new model's radio is started";
    // rfind with position 0 matches only at the start of the file, so the name has to be its first
    // line.
    EXPECT_EQ(file("models/model1.ini").rfind("name=Changed\n", 0), 0u) << "saved before leaving";
    EXPECT_NE(file("tx.ini").find("current_model=2\n"), std::string::npos);
    EXPECT_EQ(PAGE_GetID(), PAGEID_MODELCFG);
}

// A model whose file cannot be written stays current with its changes: loading or copying
// on would drop them.
TEST_F(LoadSave, AFailedWriteKeepsTheModelBeingLeft)
{
    struct Case {
        int choice;        // 0 load, 1 copy to
        // The load list opens on model 1 (index 0), so one Down gives model 2. The copy list opens
        // with nothing selected (-1), so four give index 3, the free number 4.
        int downs;         // to the entry chosen
        const char *what;
    } cases[] = {
        {0, 1, "saving model 1 before loading model 2"},
        {1, 4, "copying to the free number 4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        choose(1, c.choice);
        // The name differs per case because the save at the end of the first case puts "Changed 0"
        // into model1.ini; the same name again would leave nothing to save.
        snprintf(Model.name, sizeof(Model.name), "Changed %d", c.choice);
        taps(BUT_DOWN, c.downs);
        std::string out = console([this] {
            // Lives only as long as this lambda, so writing fails for the Enter press alone and
            // the save checked at the end of the loop can succeed.
            NoNewFiles none;  // the write fails
            tap(BUT_ENTER);
        });
        EXPECT_NE(out.find("Couldn't open file: models/model"), std::string::npos) << out;
        pass();
        EXPECT_EQ(Transmitter.current_model, 1);
        EXPECT_EQ(std::string(Model.name), "Changed " + std::to_string(c.choice));
        EXPECT_EQ(PAGE_GetID(), PAGEID_MODELCFG);
        EXPECT_EQ(PAGE_GetModal(), 0);
        EXPECT_EQ(CONFIG_SaveModelIfNeeded(), 1) << "still due to be saved";
    }
}

TEST_F(LoadSave, UnreadableModelLoadsAsDefaults)
{
    mkdir((dir + "/models/model4.ini").c_str(), 0755);  // opens, cannot be read
    choose(1, 0);
    ASSERT_EQ(list()->item_count, 4);
    EXPECT_EQ(entries()[3], "4: NONE");
    taps(BUT_DOWN, 3);
    console([this] { tap(BUT_ENTER); });
    pass();
    EXPECT_EQ(Transmitter.current_model, 4);
    // Model is a global that the next read overwrites, so the loaded result is copied out before
    // the defaults are built in its place.
    struct Model got = Model;
    console([] { CONFIG_ReadModel(200); });  // no file: the defaults
    // A nameless model is named after its number, so the defaults read as 200 need the name of
    // model 4. Clearing first matters because the comparison also covers the bytes behind the
    // terminator.
    memset(Model.name, 0, sizeof(Model.name));
    snprintf(Model.name, sizeof(Model.name), "Model4");
    size_t first = 0;
    // Finds the offset of the first differing byte, which a failure then prints; reaching
    // sizeof(Model) means both are identical.
    while (first < sizeof(Model) && ((u8 *)&got)[first] == ((u8 *)&Model)[first])
        first++;
    EXPECT_EQ(first, sizeof(Model)) << "nothing of model 1 is left";
}

TEST_F(LoadSave, CopyToANewNumberMakesItCurrent)
{
    choose(1, 1);
    EXPECT_EQ(entries().back(), "4: NONE") << "one free number after the last model";
    EXPECT_EQ(list()->selected, -1);
    // From -1, four presses pass the three existing models and stop on index 3, "4: NONE".
    taps(BUT_DOWN, 4);
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(Transmitter.current_model, 4);
    EXPECT_STREQ(Model.name, "Trainer");
    EXPECT_EQ(file("models/model4.ini"), file("models/model1.ini"));
}

TEST_F(LoadSave, TemplateKeepsNameProtocolAndTimers)
{
    // With a single template left, index 0 is known whatever order the folder is read in.
    remove_dir_files("template");
    put("template/deltawng.ini", read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/template/deltawng.ini"));
    choose(1, 2);
    EXPECT_EQ(entries(), (std::vector<std::string>{"1: Delta wing (elevons)"}));
    struct Timer timers[NUM_TIMERS];
    memcpy(timers, Model.timer, sizeof(timers));
    tap(BUT_ENTER);
    pass();
    EXPECT_STREQ(Model.name, "Trainer");
    EXPECT_EQ(Model.protocol, PROTOCOL_DEVO);
    EXPECT_EQ(memcmp(timers, Model.timer, sizeof(timers)), 0);
    struct Mixer m[4];
    // The array has room for more than the two expected mixers, so surplus ones would show in the
    // count. The assertion also guards the read of m[1] below.
    ASSERT_EQ(MIXER_GetMixers(0, m, 4), 2) << "the elevon mix replaced the rates";
    EXPECT_EQ(m[1].muxtype, MUX_ADD);
}

TEST_F(LoadSave, EmptyOrLongNamedFoldersListNothingAndTakeNoEnter)
{
    remove_dir_files("template");
    put("template/averyverylongname.ini", "template=Long\n");  // cut by the directory reader
    choose(1, 2);
    EXPECT_EQ(list()->item_count, 0);
    EXPECT_TRUE(golden_screen("load_templates_empty"));
    // A byte copy of the whole model, to show that Enter on an empty list changes nothing at all.
    struct Model before = Model;
    tap(BUT_ENTER);
    pass();
    EXPECT_EQ(memcmp(&before, &Model, sizeof(Model)), 0);
    tap(BUT_EXIT);
    pass();
    EXPECT_EQ(PAGE_GetModal(), 0);

    remove_dir_files("layout");  // the layout chooser then lists the models alone
    // Opened directly, because the File row used by choose() does not offer the layout list.
    MODELPage_ShowLoadSave(LOADSAVE_LAYOUT, PAGE_Reopen);
    pass();
    EXPECT_EQ(entries(), (std::vector<std::string>{"1: Trainer(M)", "2: Heli DSMX(M)", "3: Quad(M)"}));
    tap(BUT_EXIT);
}

TEST_F(LoadSave, PictureChooserPreviewsAndApplies)
{
    put("modelico/notabmp.bmp", "this is text\n");
    load(1);
    PAGE_ChangeByID(PAGEID_MODELCFG, -1);
    taps(BUT_DOWN, 2);  // Icon
    tap(BUT_ENTER);
    pass();
    EXPECT_STREQ(selected_text(), "Default");
    EXPECT_TRUE(golden_screen("load_picture_default"));
    std::vector<std::string> seen;
    // The order of the pictures depends on the folder, so the names are collected and sorted
    // before comparing.
    for (int i = 0; i < 3; i++) {
        console([this] { tap(BUT_RIGHT); pass(); });  // a picture that is not one draws nothing
        seen.push_back(selected_text());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"heli.bmp", "notabmp.bmp", "plane.bmp"}));
    while (std::string(selected_text()) != "heli.bmp")
        tap(BUT_LEFT);
    pass();
    EXPECT_TRUE(golden_screen("load_picture_heli"));
    tap(BUT_ENTER);
    pass();
    EXPECT_STREQ(Model.icon, "modelico/heli.bmp");
    EXPECT_STREQ(selected_text(), "heli") << "the Icon row without folder and extension";
    tap(BUT_ENTER);
    pass();
    EXPECT_STREQ(selected_text(), "heli.bmp") << "the chooser starts on the model's picture";
    // The picture is at most three steps from "Default", so four presses also show that the
    // selector stops there instead of wrapping round.
    taps(BUT_LEFT, 4);
    EXPECT_STREQ(selected_text(), "Default");
    tap(BUT_ENTER);
    EXPECT_STREQ(Model.icon, "");
}

// The chooser takes a plain function pointer, which cannot capture, so the page it passes back is
// kept in a variable outside the test. The test sets it to 0 first, so that -1 proves the call.
int returned;
void back_from_layout(int page) { returned = page; }

TEST_F(LoadSave, LayoutChooserMovesWithUpDownAndApplies)
{
    load(1);
    returned = 0;
    MODELPage_ShowLoadSave(LOADSAVE_LAYOUT, back_from_layout);
    pass();
    std::vector<std::string> e = entries();
    ASSERT_EQ(e.size(), 6u) << "three layouts, then three models";
    EXPECT_EQ(e[3], "4: Trainer(M)");
    int def = list()->selected;
    // The number before the name depends on the folder order, so the comparison starts at the
    // first space: "2: default" gives " default".
    EXPECT_EQ(e[def].substr(e[def].find(' ')), " default") << "layout files are named by their file";
    // Indexes 0 to 2 are layouts and 3 to 5 models, so index 4 is model 2.
    while (list()->selected < 4)
        tap(BUT_DOWN);
    tap(BUT_ENTER);  // model 2's own layout
    EXPECT_EQ(returned, -1);
    EXPECT_EQ(PAGE_GetModal(), 0);
    EXPECT_NE(Model.pagecfg[0].y, 0);
}

}  // namespace

namespace {

// Every shipped model, and every shipped template and layout applied to it, opens each
// of these pages without a console line.
TEST_F(LoadSave, ShippedFilesOpenEveryPageQuietly)
{
    auto visit_all = [this] {
        PAGE_ChangeByID(PAGEID_MODELCFG, -1);
        for (int mode = LOADSAVE_LOAD; mode <= LOADSAVE_LAYOUT; mode++) {
            MODELPage_ShowLoadSave(mode, PAGE_Reopen);
            pass();
            tap(BUT_EXIT);
        }
        MODELPAGE_Config();
        pass();
        tap(BUT_EXIT);
        MODELPROTO_Config();
        pass();
        tap(BUT_EXIT);
        PAGE_ChangeByID(PAGEID_MIXER, -1);
        for (int index = 0; index < Model.num_channels + NUM_VIRT_CHANNELS; index++) {
            // Maps a running index to a mixer destination, leaving out the outputs the model does
            // not use. With 6 channels, indexes 0 to 5 are outputs 0 to 5, and index 6 becomes
            // NUM_OUT_CHANNELS, the first virtual channel.
            int dest = index < Model.num_channels ? index : index - Model.num_channels + NUM_OUT_CHANNELS;
            MIXPAGE_EditMixers(dest);
            pass();
            tap(BUT_EXIT);
            if (dest < NUM_OUT_CHANNELS) {
                // Only outputs have limits. The limits page is opened here without the page that
                // normally leads to it, so its limit and channel are filled into pagemem
                // beforehand.
                MIXER_GetLimit(dest, &pagemem.mixer_page.limit);
                pagemem.mixer_page.channel = (u8)dest;
                MIXPAGE_EditLimits();
                pass();
                tap(BUT_EXIT);
            }
        }
        PAGE_ChangeByID(PAGEID_MAIN, 0);
    };
    const char *templates[] = {"plane.ini", "deltawng.ini", "heli_std.ini"};
    const char *layouts[] = {"layout/default.ini", "layout/channels.ini", "layout/telemtry.ini"};
    for (int model = 1; model <= 3; model++) {
        load(model);
        EXPECT_EQ(console(visit_all), "") << "model " << model;
        for (const char *t : templates) {
            // Reloaded for each template, so that it is applied to the shipped model and not on
            // top of the template before it.
            load(model);
            EXPECT_EQ(console([&] { CONFIG_ReadTemplate(t); visit_all(); }), "") << model << " " << t;
        }
        for (const char *l : layouts) {
            if (model == 2 && strstr(l, "telemtry"))
                continue;  // DEVO telemetry names: a DSM model has none of them
            load(model);
            // The layout is read inside the capture, so a complaint from reading it fails the test
            // just as one from a page does.
            EXPECT_EQ(console([&] { CONFIG_ReadLayout(l); visit_all(); }), "") << model << " " << l;
        }
    }
}

}  // namespace
