// The browser's data folder: pilot files copied once, shipped files refreshed unless edited.
#include "host/web/seed_data.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

class WebSeedData : public TestBase {
protected:
    std::string shipped = make_temp_dir(), home = make_temp_dir();
    // Built from shipped and home, so they must stay declared after them: members are initialised
    // in the order of declaration.
    std::string src = shipped + "/filesystem/devo10/", dst = home + "/filesystem/devo10/";
    // Returns the number of files copied, which the tests compare along with the contents.
    int seed() { return WEBDATA_Seed(shipped.c_str(), home.c_str()); }
};

TEST_F(WebSeedData, KeepsWhatThePilotOwnsOrEdited)
{
    write_file(src + "tx.ini", "shipped tx\n");
    write_file(src + "models/model1.ini", "shipped model\n");
    write_file(src + "media/config.ini", "theme 1\n");
    write_file(src + "media/sound.ini", "tunes 1\n");
    EXPECT_EQ(seed(), 4);
    EXPECT_EQ(read_file(dst + "tx.ini"), "shipped tx\n");
    EXPECT_EQ(read_file(dst + "models/model1.ini"), "shipped model\n");
    EXPECT_EQ(read_file(dst + "media/config.ini"), "theme 1\n");
    EXPECT_EQ(seed(), 0) << "nothing new: nothing copied";

    // From here both sides change. Only media/config.ini is left alone in the home folder, which
    // makes it the one existing file that may be refreshed.
    write_file(dst + "tx.ini", "pilot tx\n");
    write_file(dst + "models/model1.ini", "pilot model\n");
    write_file(dst + "media/sound.ini", "pilot tunes\n");
    write_file(src + "tx.ini", "shipped tx 2\n");
    write_file(src + "models/model1.ini", "shipped model 2\n");
    write_file(src + "models/model2.ini", "new shipped model\n");
    write_file(src + "media/config.ini", "theme 2\n");
    write_file(src + "media/sound.ini", "tunes 2\n");
    // The two are models/model2.ini, which was missing, and media/config.ini, which still held
    // what the first run had copied. The other three differ from that first copy and stay.
    EXPECT_EQ(seed(), 2);
    EXPECT_EQ(read_file(dst + "tx.ini"), "pilot tx\n");
    EXPECT_EQ(read_file(dst + "models/model1.ini"), "pilot model\n");
    EXPECT_EQ(read_file(dst + "models/model2.ini"), "new shipped model\n") << "a missing model is copied";
    EXPECT_EQ(read_file(dst + "media/config.ini"), "theme 2\n") << "unchanged shipped file refreshed";
    EXPECT_EQ(read_file(dst + "media/sound.ini"), "pilot tunes\n") << "edited shipped file kept";
}

// A file that was there before the folder was ever filled is of unknown origin: kept.
TEST_F(WebSeedData, KeepsAFileItDidNotCopy)
{
    write_file(src + "media/config.ini", "theme 1\n");
    // The same file is refreshed in the test above. The difference here is that no earlier run
    // copied it, so its text cannot be known to be a shipped one.
    write_file(dst + "media/config.ini", "from elsewhere\n");
    EXPECT_EQ(seed(), 0);
    EXPECT_EQ(read_file(dst + "media/config.ini"), "from elsewhere\n");
}

TEST_F(WebSeedData, NoShippedFolderCopiesNothing)
{
    EXPECT_EQ(WEBDATA_Seed((shipped + "/missing").c_str(), home.c_str()), 0);
    struct stat st;
    // stat must fail: with nothing to copy, not even an empty folder may be left behind.
    EXPECT_NE(stat((home + "/filesystem").c_str(), &st), 0);
}
