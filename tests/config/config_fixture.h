// Shared set-up of the configuration tests: a fresh data folder as the working directory,
// records reset the way start-up resets them, and console capture.
#pragma once
#include "core/common.h"
#include "tests/support/test_base.h"
#include <string>

class ConfigTest : public TestBase {
public:
    void SetUp() override;
    void TearDown() override;
    // Writes text to a file of the data folder (relative path).
    void put(const std::string &path, const std::string &text);
    std::string get(const std::string &path);
    bool exists(const std::string &path);
    std::string dir;

private:
    std::string old_cwd;
};

// Fixture files of tests/fixtures/config.
std::string config_fixture(const std::string &name);
