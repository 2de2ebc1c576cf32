// Layouts and files the main and welcome pages must survive: a full layout with elements
// off the screen, icons past their sheet, a missing picture, the longest model name,
// telemetry texts too long for their box, a missing splash picture.
#include "tests/pages/page_scripts.h"
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
std::string bad_layout_model()
{
    std::string m = "name=ABCDEFGHIJKLMNOPQRSTUVW\nicon=missing.bmp\n[radio]\nprotocol=None\n"
                    "[timer4]\ntype=permanent\n"
                    "[gui-128x64]\n"
                    "Small-box=500,500,Timer1\n"      // off the screen
                    "Small-box=100,60,Timer2\n"       // half off the bottom right
                    "Small-box=0,22,TelemV1\n"        // a telemetry text
                    "Small-box=0,33,Timer4\n"         // a permanent timer past an hour
                    "Toggle=60,22,63,255,0,HOLD\n"    // icons past the sheets
                    "Toggle=70,22,200,0,0,AIL DR\n"
                    "V-trim=126,40,1\n"               // runs off the bottom
                    "H-trim=100,62,2\n"
                    "Model=90,40\n"                   // the picture is missing
                    "Big-box=10,10,Timer1\n"
                    "Bargraph=10,10,Ch1\n";
    for (int i = 0; i < 17; i++)  // past the 27 elements a layout holds
        m += "Small-box=" + std::to_string(48 + i) + "," + std::to_string(45 + i / 4) + ",Ch1\n";
    return m;
}

TEST(PageBadInput, FullLayoutOffScreenMissingPictureAndLongTextsGiveAReadableScreen)
{
    std::string dir = data_with_model(bad_layout_model());
    std::string model = dir + "/filesystem/devo10/models/model1.ini";
    std::string text = read_file(model);
    text.insert(text.find("[timer4]\ntype=permanent\n") + 24, "val=35999000\n");  // 9:59:59
    write_file(model, text);
    HeadlessResult r = run_headless(TO_MAIN "telemetry 1 65535\nwait 300\nprint gui\nprint screen\n",
                                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // the name is cut before the voltage at x 88; the long values are cut to their box
    EXPECT_NE(r.out.find("label 0 1 0 0 - ABCDEFGHIJKL"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ABCDEFGHIJKLMNOPQRSTUVW"), std::string::npos);
    EXPECT_NE(r.out.find("label 88 1 40 7 -  5.10V"), std::string::npos);
    EXPECT_NE(r.out.find("label 0 33 48 9 - 09:59:59\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("label 0 22 48 9 - 6553.5V\n"), std::string::npos) << r.out;
}

TEST(PageBadInput, MissingSplashPictureLeavesTheVersionText)
{
    std::string dir = model_data(3);
    ASSERT_EQ(unlink((dir + "/filesystem/devo10/media/splash.bmp").c_str()), 0);
    HeadlessResult r = run_headless("wait 150\nprint gui\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("gui: 24 Welcome\nlabel 0 51 128 12 - emu_devo7e-"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("image "), std::string::npos);
}
}  // namespace
