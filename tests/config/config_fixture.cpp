/*
 * Gives each configuration test its own data folder and default records. SetUp changes into the
 * folder before loading anything, because the program's file names are relative to the working
 * directory. TearDown changes back before deleting it. The helpers prefix dir to their paths.
 */
#include "tests/config/config_fixture.h"
#include "config/tx.h"
#include "core/model.h"
#include "protocol/protocol.h"
#include "services/telemetry.h"
#include "tests/support/headless.h"
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

void ConfigTest::SetUp()
{
    TestBase::SetUp();
    char cwd[4096];
    // A failed ASSERT leaves SetUp at once, with no data folder made yet.
    ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
    old_cwd = cwd;
    dir = make_temp_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    mkdir("models", 0755);
    mkdir("layout", 0755);
    mkdir("template", 0755);
    console([] { CONFIG_LoadTx(); });  // defaults: no tx.ini here
    clear_model(1);
    TELEMETRY_SetType(TELEM_DEVO);
    PROTOCOL_Load();
}

void ConfigTest::TearDown()
{
    EXPECT_EQ(chdir(old_cwd.c_str()), 0);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
    TestBase::TearDown();
}

void ConfigTest::put(const std::string &path, const std::string &text)
{
    write_file(dir + "/" + path, text);
}

std::string ConfigTest::get(const std::string &path)
{
    return read_file(dir + "/" + path);
}

bool ConfigTest::exists(const std::string &path)
{
    struct stat st;
    // stat also succeeds for a folder, so exists is true for models or layout.
    return stat((dir + "/" + path).c_str(), &st) == 0;
}

std::string config_fixture(const std::string &name)
{
    return read_file(std::string(KESTRIX_SOURCE_DIR) + "/tests/fixtures/config/" + name);
}
