/*
 * Checks the emulator's ini settings against real files in a temporary folder. SETTINGS_UseFile
 * comes first in every test, directly or through use(), since it chooses the file that later reads
 * and writes work on. A successful set shows in the file at once, so tests compare its whole text
 * afterwards.
 */
#include "emu/settings.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
class Settings : public TestBase {
protected:
    // Must stay declared before path, which is built from it: members are initialised in
    // declaration order.
    std::string dir = make_temp_dir();
    std::string path = dir + "/emulator.ini";
    void use(const std::string &text)
    {
        write_file(path, text);
        SETTINGS_UseFile(path);
    }
};
}  // namespace

TEST_F(Settings, ReadsSectionsAndKeysIgnoringCaseAndBlanks)
{
    use("; the emulator's own settings\n"
        "top=1\n"
        "[Window]\r\n"
        "  Panel = 1  \n"
        "name = two words \n"
        "[other]\n"
        "panel=7\n"
        "bad line\n"
        "num=12x\n");
    // The carriage return after [Window] and the blanks around the key and value must not spoil
    // the match.
    EXPECT_EQ(SETTINGS_GetInt("window", "panel", -1), 1);
    EXPECT_EQ(SETTINGS_Get("WINDOW", "NAME"), "two words");
    EXPECT_EQ(SETTINGS_GetInt("other", "panel", -1), 7);
    EXPECT_EQ(SETTINGS_GetInt("other", "num", -1), -1) << "not a number: the fallback";
    EXPECT_EQ(SETTINGS_GetInt("window", "top", -1), -1) << "keys before any section belong to none";
    EXPECT_EQ(SETTINGS_Get("missing", "panel", "fb"), "fb");
}

TEST_F(Settings, SetRewritesOnlyWhatChangedAndKeepsTheRest)
{
    use("# comment kept\n[window]\npanel=0\nunknown=kept\n\n[replay]\nfile=a b.log\n");
    ASSERT_TRUE(SETTINGS_SetInt("window", "panel", 1));
    ASSERT_TRUE(SETTINGS_Set("window", "spring", "0"));
    ASSERT_TRUE(SETTINGS_Set("replay", "speed", "2"));
    ASSERT_TRUE(SETTINGS_Set("joystick", "poll", "100"));
    // A changed key keeps its place, a new key goes after the last one of its section, ahead of
    // the blank line, and a new section is added at the end.
    EXPECT_EQ(read_file(path), "# comment kept\n[window]\npanel=1\nunknown=kept\nspring=0\n\n"
                               "[replay]\nfile=a b.log\nspeed=2\n\n[joystick]\npoll=100\n");
    EXPECT_EQ(temporaries_in(dir), std::vector<std::string>{}) << "no temporary file left behind";

    SETTINGS_UseFile(path);  // read again from the disk
    EXPECT_EQ(SETTINGS_GetInt("window", "panel", 0), 1);
    EXPECT_EQ(SETTINGS_Get("joystick", "poll"), "100");
}

TEST_F(Settings, MissingFileIsCreatedAndLineBreaksCannotAddKeys)
{
    SETTINGS_UseFile(path);
    EXPECT_EQ(SETTINGS_GetInt("window", "panel", 5), 5);
    ASSERT_TRUE(SETTINGS_Set("window", "title", "a\n[evil]\nx=1"));
    // Line breaks become spaces; kept as they were, they would start a section [evil] with its own
    // key x. The fallback 5 read earlier is not saved.
    EXPECT_EQ(read_file(path), "[window]\ntitle=a [evil] x=1\n");
}

TEST_F(Settings, UnwritableFolderReportsAndKeepsTheValueForThisRun)
{
    SETTINGS_UseFile(dir + "/no/such/folder/emulator.ini");
    std::string out = console([] { EXPECT_FALSE(SETTINGS_SetInt("window", "panel", 1)); });
    EXPECT_NE(out.find("Couldn't save " + dir + "/no/such/folder/emulator.ini (open failed"),
              std::string::npos) << out;
    // The fallback here is 0, so the 1 can only be the value kept in memory after the failed save.
    EXPECT_EQ(SETTINGS_GetInt("window", "panel", 0), 1);
}
