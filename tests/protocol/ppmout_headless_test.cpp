// PPM output and the USB joystick in the real program: a model file with known channel
// values (ends, beyond the ends, reversed) read from disk, mixed and sent.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <string>

namespace {
// Ch1 +100 %, Ch2 +100 % reversed, Ch3 +125 %, Ch4 -125 %, Ch5 no mixer, Ch6 +50 %
// reversed: fixed-curve mixers, so the sticks do not matter.
const char *const kMixers =
    "[channel1]\ntemplate=simple\n"
    "[channel2]\nreverse=1\ntemplate=simple\n"
    "[channel3]\ntemplate=simple\n"
    "[channel4]\ntemplate=simple\n"
    "[channel6]\nreverse=1\ntemplate=simple\n"
    "[mixer]\nsrc=AIL\ndest=Ch1\ncurvetype=fixed\n"
    "[mixer]\nsrc=AIL\ndest=Ch2\ncurvetype=fixed\n"
    "[mixer]\nsrc=AIL\ndest=Ch3\nscalar=125\ncurvetype=fixed\n"
    "[mixer]\nsrc=AIL\ndest=Ch4\nscalar=-125\ncurvetype=fixed\n"
    "[mixer]\nsrc=AIL\ndest=Ch6\nscalar=50\ncurvetype=fixed\n";

HeadlessResult run_model(const std::string &radio, const std::string &script)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini", "name=Sim\n" + radio + kMixers);
    return run_headless(script, dir);
}
}  // namespace

TEST(PpmUsbHeadless, PpmFramesFromTheModelFile)
{
    // Starts at 100 ms, first frame 1000 later, then every 3000.
    HeadlessResult r = run_model("[radio]\nprotocol=PPM\nnum_channels=6\n", "wait 7200\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string frame = "PPM: low=400 1500 0700 1600 0600 1100 0900 \n";
    EXPECT_EQ(lines_starting(r.out, "PPM:"), frame + frame + frame);

    r = run_model("[radio]\nprotocol=PPM\nnum_channels=4\n[protocol_opts]\n"
                  "Center PW=1500\nDelta PW=500\nNotch PW=300\n",
                  "wait 1200\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_starting(r.out, "PPM:"), "PPM: low=300 2000 1000 2125 0875 \n");
}

TEST(PpmUsbHeadless, UsbReportsFromTheModelFile)
{
    HeadlessResult r =
        run_model("[radio]\nprotocol=USB HID\nnum_channels=5\n", "wait 1200\nbind\nwait 1200\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Ch6 is past the model's 5 channels; bind restarts, so a second report follows.
    const std::string report = "USB HID: 100 -100 125 -125 0 0 0 0 0 0 0 0\n";
    EXPECT_EQ(lines_starting(r.out, "USB HID:"), report + report);
}
