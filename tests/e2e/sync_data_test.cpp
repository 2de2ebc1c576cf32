// make run's data folder: user files copied once, shipped files refreshed unless edited.
#include "tests/support/headless.h"
#include <gtest/gtest.h>
#include <stdlib.h>

TEST(SyncData, KeepsWhatTheUserOwnsOrEdited)
{
    // The kestrix folder does not exist yet, so the first sync also has to create it.
    std::string repo = make_temp_dir(), home = make_temp_dir() + "/kestrix";
    std::string src = repo + "/filesystem/devo10/", dst = home + "/filesystem/devo10/";
    // The script runs from a copy inside the temporary repo, so the test can change the shipped
    // files without touching the real source tree.
    ASSERT_EQ(system(("mkdir -p " + repo + "/scripts && cp " KESTRIX_SOURCE_DIR "/scripts/sync-data " + repo +
                      "/scripts/").c_str()), 0);
    write_file(src + "tx.ini", "shipped tx\n");
    write_file(src + "models/model1.ini", "shipped model\n");
    write_file(src + "media/config.ini", "theme 1\n");
    write_file(src + "media/sound.ini", "tunes 1\n");
    std::string sync = repo + "/scripts/sync-data " + home;
    ASSERT_EQ(system(sync.c_str()), 0);
    EXPECT_EQ(read_file(dst + "tx.ini"), "shipped tx\n");
    EXPECT_EQ(read_file(dst + "media/config.ini"), "theme 1\n");

    // The second round covers each case: tx.ini and sound.ini change on both sides, model1.ini
    // only on the user's side and config.ini only on the shipped side.
    write_file(dst + "tx.ini", "user tx\n");
    write_file(dst + "models/model1.ini", "user model\n");
    write_file(dst + "media/sound.ini", "user tunes\n");
    write_file(src + "tx.ini", "shipped tx 2\n");
    write_file(src + "media/config.ini", "theme 2\n");
    write_file(src + "media/sound.ini", "tunes 2\n");
    ASSERT_EQ(system(sync.c_str()), 0);
    // The user's text wins even though the shipped file changed as well.
    EXPECT_EQ(read_file(dst + "tx.ini"), "user tx\n");
    EXPECT_EQ(read_file(dst + "models/model1.ini"), "user model\n");
    EXPECT_EQ(read_file(dst + "media/config.ini"), "theme 2\n") << "unchanged shipped file refreshed";
    EXPECT_EQ(read_file(dst + "media/sound.ini"), "user tunes\n") << "edited shipped file kept";
}
