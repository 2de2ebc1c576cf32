/*
 * Checks mounting and directory listing against a real temporary folder. The test makes that
 * folder the working directory, since the mount starts from there, then reads the models directory
 * entry by entry.
 */
#include "core/hardware.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {
class FileSystem : public TestBase {};
}  // namespace

TEST_F(FileSystem, MountsBelowTheStartDirectoryAndListsEveryEntry)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/filesystem/devo10/models/model1.ini", "name=A\n");
    write_file(dir + "/filesystem/devo10/models/model22.ini", "");
    write_file(dir + "/filesystem/devo10/models/averyverylongname.ini", "");
    write_file(dir + "/filesystem/devo10/models/sub/x", "");
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
    // The working directory belongs to the whole process, so the old one is kept and restored at
    // the end.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_TRUE(FS_Mount());
    EXPECT_TRUE(FS_Mount()) << "a second mount counts from the start directory too";
    ASSERT_TRUE(FS_OpenDir("models"));
    std::vector<std::string> names;
    // Room for 12 characters and the terminator; the long name therefore comes back cut to
    // "averyverylon".
    char name[13];
    while (FS_ReadDir(name))
        names.push_back(name);
    FS_CloseDir();
    EXPECT_FALSE(FS_ReadDir(name)) << "nothing after close";
    EXPECT_FALSE(FS_OpenDir("no-such-dir"));
    // Directory order is not defined, so sort before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "averyverylon", "model1.ini", "model22.ini", "sub"}));
    ASSERT_EQ(chdir(cwd), 0);
}
