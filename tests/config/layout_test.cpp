/*
 * Checks how layout and template files change the global Model, what they print, and how a layout
 * is written back. layout() stores a text as layout/test.ini, reads it and returns the console
 * output, while the parsed result stays in Model.pagecfg and Model.quickpage. written() turns that
 * same state into text again, so a test can read, inspect and then write. Templates go through
 * CONFIG_ReadTemplate, which resets part of Model before it fills in the mixers.
 */
#include "config/layout.h"
#include "config/model.h"
#include "core/model.h"
#include "pages/page_names.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include "tests/config/config_fixture.h"
#include "tests/support/headless.h"
#include <string>

class Layout : public ConfigTest {
public:
    std::string layout(const std::string &text)
    {
        put("layout/test.ini", text);
        return console([] { CONFIG_ReadLayout("layout/test.ini"); });
    }
    // Returns what CONFIG_WriteLayout makes of the current Model. The stream's buffer and size are
    // final only after fclose(), and the buffer is the caller's to free, so the text is copied in
    // between.
    std::string written()
    {
        char *buf = NULL;
        size_t size = 0;
        FILE *fh = open_memstream(&buf, &size);
        CONFIG_WriteLayout(fh);
        fclose(fh);
        std::string s(buf, size);
        free(buf);
        return s;
    }
};

TEST_F(Layout, ElementLines)
{
    // The number in src depends on the element. In a box Timer2 is 2, TelemT4 is 11 and Ch1 is 14,
    // while a bar counts channels alone, so Ch12 is 12. A toggle has its source last, after three
    // numbers that go to extra; with only two numbers the line is dropped. Coordinates are
    // clamped, not wrapped: -5,9000 becomes 0,511. A known source that does not suit the element,
    // such as AIL in a box, gives 0 silently, while an unknown one in a box also prints a message.
    struct Case {
        const char *line;
        int type, x, y, src, e0, e1, e2;  // type -1: the line is ignored
        const char *console;
    } cases[] = {
        {"Small-box=1,2,Timer2", ELEM_SMALLBOX, 1, 2, 2, 0, 0, 0, ""},
        {"SMALL-BOX=1,2,ch1", ELEM_SMALLBOX, 1, 2, 14, 0, 0, 0, ""},
        {"Big-box=3,4,None", ELEM_BIGBOX, 3, 4, 0, 0, 0, 0, ""},
        {"Big-box=3,4,TelemT4", ELEM_BIGBOX, 3, 4, 11, 0, 0, 0, ""},
        {"Small-box=3,4,AIL", ELEM_SMALLBOX, 3, 4, 0, 0, 0, 0, ""},
        {"Small-box=3,4,Nowhere", ELEM_SMALLBOX, 3, 4, 0, 0, 0, 0, "gui-128x64: Could not parse Source Nowhere\n"},
        {"Small-box=1,2,3,Timer1", -1, 0, 0, 0, 0, 0, 0, ""},
        {"Toggle=5,6,1,2,3,HOLD", ELEM_TOGGLE, 5, 6, 5, 1, 2, 3, ""},
        {"Toggle=5,6,1,2,3,ail_dr", ELEM_TOGGLE, 5, 6, 7, 1, 2, 3, ""},
        {"Toggle=5,6,1,2,3,Nothing", ELEM_TOGGLE, 5, 6, 0, 1, 2, 3, ""},
        {"Toggle=5,6,1,2,HOLD", -1, 0, 0, 0, 0, 0, 0, ""},
        {"Bargraph=7,8,Ch12", ELEM_BAR, 7, 8, 12, 0, 0, 0, ""},
        {"Bargraph=7,8,THR", ELEM_BAR, 7, 8, 0, 0, 0, 0, ""},
        {"V-trim=10,20,3", ELEM_VTRIM, 10, 20, 3, 0, 0, 0, ""},
        {"H-trim=10,20,4,5,6", ELEM_HTRIM, 10, 20, 4, 0, 0, 0, ""},
        {"Model=9,9,9", ELEM_MODELICO, 9, 9, 0, 0, 0, 0, ""},
        {"Model=-5,9000", ELEM_MODELICO, 0, 511, 0, 0, 0, 0, ""},
        {"Model=5", -1, 0, 0, 0, 0, 0, 0, "Could not parse coordinates from Model=5\n"},
        {"Model=a,b", -1, 0, 0, 0, 0, 0, 0, "Could not parse coordinates from Model=a,b\n"},
        {"Wheel=1,2", -1, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::string out = layout(std::string("[gui-128x64]\n") + c.line + "\n");
        EXPECT_EQ(out, c.console);
        // Slot 0 is the right one for each case because a read drops the elements of the layout
        // before it.
        const struct Element &e = Model.pagecfg[0];
        if (c.type < 0) {
            // A y of 0 marks an unused slot, so this shows that the line added nothing.
            EXPECT_EQ(e.y, 0u);
            continue;
        }
        EXPECT_EQ((int)e.type, c.type);
        EXPECT_EQ((int)e.x, c.x);
        EXPECT_EQ((int)e.y, c.y);
        EXPECT_EQ((int)e.src, c.src);
        EXPECT_EQ(e.extra[0], c.e0);
        EXPECT_EQ(e.extra[1], c.e1);
        EXPECT_EQ(e.extra[2], c.e2);
    }
}

TEST_F(Layout, LimitsQuickPagesAndOtherScreens)
{
    std::string text = "[gui-128x64]\n";
    // One line more than there are slots: x runs from 0 to NUM_ELEMS, the last line is refused,
    // and the last slot keeps x = NUM_ELEMS - 1. The y of 1 makes each slot count as used.
    for (int i = 0; i < NUM_ELEMS + 1; i++)
        text += "Model=" + std::to_string(i) + ",1\n";
    // The Model line under gui-320x240 belongs to another screen and is skipped; were it read, a
    // second "No free element" message would appear. Page names match without regard to case, and
    // '_' stands for a blank.
    text += "quickpage1=timers\nquickpage5=Mixer\nquickpage3=Nowhere\nquickpage2=channel_monitor\n"
            "[gui-320x240]\nModel=1,1\nquickpage4=Trims\n";
    std::string out = layout(text);
    EXPECT_EQ(out, "No free element available (max = 27)\n"
                   "gui-128x64: Only 4 quickpages are supported\n"
                   "gui-128x64: Unknown page 'Nowhere' for quickpage3\n");
    EXPECT_EQ(Model.pagecfg[NUM_ELEMS - 1].x, (u32)NUM_ELEMS - 1);
    EXPECT_EQ(Model.quickpage[0], 15);
    EXPECT_EQ(Model.quickpage[1], 21);
    EXPECT_EQ(Model.quickpage[2], 0);
    EXPECT_EQ(Model.quickpage[3], 17) << "quick pages count in any section";
    EXPECT_STREQ(PAGE_GetName(1), "None");
    EXPECT_STREQ(PAGE_GetName(23), "About Kestrix");
    EXPECT_EQ(PAGE_GetNumPages(), 25);

    // A missing file returns 0, yet the old elements and quick pages are gone afterwards.
    out = console([] { EXPECT_EQ(CONFIG_ReadLayout("layout/missing.ini"), 0); });
    EXPECT_EQ(out, "Failed to parse Layout file: layout/missing.ini\n");
    EXPECT_EQ(Model.pagecfg[0].y, 0u);
    EXPECT_EQ(Model.quickpage[0], 0);
}

TEST_F(Layout, WriterNamesEverySource)
{
    // A user name on the virtual channel must not leak into the file: the layout reads and writes
    // Virt1, and only GetBoxSource() shows Pitch.
    strcpy(Model.virtname[0], "Pitch");
    layout("[gui-128x64]\nSmall-box=1,2,None\nSmall-box=1,3,Timer4\nBig-box=1,4,TelemRPM2\nSmall-box=1,5,Virt1\n"
           "Toggle=1,6,1,2,3,FMODE\nToggle=1,7,1,2,3,RUD\nBargraph=1,8,Ch2\nV-trim=1,9,2\nH-trim=1,10,3\n"
           "Model=1,11\nquickpage4=Telemetry monitor\n");
    EXPECT_EQ(Model.pagecfg[3].src, 26u) << "Virt1 read by its own name";
    // The text does not come back unchanged everywhere: the third toggle number is written as 0
    // for FMODE but stays 3 for RUD.
    EXPECT_EQ(written(), "[gui-128x64]\nSmall-box=1,2,None\nSmall-box=1,3,Timer4\nBig-box=1,4,TelemRPM2\n"
                         "Small-box=1,5,Virt1\nToggle=1,6,1,2,0,FMODE\nToggle=1,7,1,2,3,RUD\n"
                         "Bargraph=1,8,Ch2\nV-trim=1,9,2\nH-trim=1,10,3\nModel=1,11\n"
                         "quickpage4=Telemetry monitor\n");
    char buf[24];
    EXPECT_STREQ(GetBoxSource(buf, 26), "Pitch") << "the screen shows the user name";
    EXPECT_STREQ(GetBoxSource(buf, 2), "Timer2");
    EXPECT_STREQ(GetBoxSource(buf, 5), "TelemV1");
    EXPECT_STREQ(GetBoxSource(buf, 0), "None");
    EXPECT_STREQ(GetElemName(7), "");

    Model.quickpage[0] = 1;  // the layout editor's "None", which the reader gives back as 0
    EXPECT_EQ(written().find("quickpage1"), std::string::npos) << "an empty slot is not written";
}

TEST_F(Layout, TemplateReplacesOnlyTheMixing)
{
    // Sets a value in each area that the template must either keep or reset, so that a wrong reset
    // shows up below.
    put("models/model1.ini", "name=Kept\n[radio]\nprotocol=DEVO\n[channel1]\ntemplate=simple\n[mixer]\nsrc=AIL\n"
                             "dest=Ch1\n[channel2]\nreverse=1\n[trim1]\nsrc=LEFT_V\nstep=5\n[swash]\ntype=140\n"
                             "[timer1]\nsrc=THR\n[gui-128x64]\nModel=1,1\n");
    console([] { CONFIG_ReadModel(1); });
    put("template/t.ini", "template=Title\nautomap=1\n[channel3]\ntemplate=simple\n[mixer]\nsrc=THR\ndest=Ch3\n");
    std::string out = console([] { EXPECT_EQ(CONFIG_ReadTemplate("t.ini"), 1); });
    EXPECT_EQ(out, "");
    EXPECT_STREQ(Model.name, "Kept");
    EXPECT_EQ(Model.protocol, PROTOCOL_DEVO);
    EXPECT_EQ(Model.limits[1].flags, CH_REVERSE);
    EXPECT_EQ(Model.timer[0].src, 3);
    EXPECT_EQ(Model.pagecfg[0].y, 1u);
    // Trims go back to their defaults, so the step is 1 and not the 5 from the model file.
    EXPECT_EQ(Model.trims[0].src, 0);
    EXPECT_EQ(Model.trims[0].step, 1);
    EXPECT_EQ(Model.swash_type, SWASH_TYPE_NONE);
    // The template's THR mixer takes slot 0 from the model's AIL mixer, and slot 1 is empty. Its
    // destination is still Ch3 (index 2), because automap moves nothing under DEVO.
    EXPECT_EQ(Model.mixers[0].src, 3);
    EXPECT_EQ(Model.mixers[0].dest, 2);
    EXPECT_EQ(Model.mixers[1].src, 0);
    EXPECT_EQ(Model.templates[0], MIXERTEMPLATE_NONE);

    Model.protocol = PROTOCOL_DSM2;
    console([] { CONFIG_ReadTemplate("t.ini"); });
    EXPECT_EQ(Model.mixers[0].dest, 0) << "automap: throttle to Ch1 under DSM2";

    // The mixing is cleared before the file is parsed, so a missing template returns 0 but the old
    // mixers are lost all the same.
    out = console([] { EXPECT_EQ(CONFIG_ReadTemplate("none.ini"), 0); });
    EXPECT_EQ(out, "Failed to parse Model file: template/none.ini\n");
    EXPECT_EQ(Model.mixers[0].src, 0) << "the partial reset happened";
}

TEST_F(Layout, ShippedLayoutsAndTemplatesReadWithoutComplaint)
{
    std::string shipped = KESTRIX_SOURCE_DIR "/filesystem/devo10/";
    for (const char *name : {"default.ini", "channels.ini", "telemtry.ini"}) {
        SCOPED_TRACE(name);
        put(std::string("layout/") + name, read_file(shipped + "layout/" + name));
        std::string path = std::string("layout/") + name;
        std::string out = console([&] { EXPECT_EQ(CONFIG_ReadLayout(path.c_str()), 1); });
        EXPECT_EQ(out, "");
        // An empty console alone would also fit a file that set nothing, so the first slots are
        // checked too.
        EXPECT_NE(Model.pagecfg[0].y, 0u);
        EXPECT_NE(Model.quickpage[0], 0);
    }
    for (const char *name : {"plane.ini", "deltawng.ini", "heli_std.ini"}) {
        SCOPED_TRACE(name);
        put(std::string("template/") + name, read_file(shipped + "template/" + name));
        // Clears what the previous template left, so the mixers and trims found below come from
        // this file.
        clear_model(1);
        Model.protocol = PROTOCOL_DEVO;
        std::string out = console([&] { EXPECT_EQ(CONFIG_ReadTemplate(name), 1); });
        EXPECT_EQ(out, "");
        EXPECT_NE(Model.mixers[0].src, 0);
        EXPECT_NE(Model.trims[0].src, 0);
    }
}
