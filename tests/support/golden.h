// Golden screens: the whole LCD compared with tests/fixtures/golden/NAME.txt, the text of
// `print screen` (64 lines of 128 '#' dark / '.' light).
//   EXPECT_TRUE(golden_screen("label_styles"));
// On mismatch NAME.actual.pbm and NAME.actual.png are written beside the fixture and the
// failure lists the rows that differ. With KESTRIX_UPDATE_GOLDEN=1 in the environment
// the fixture is (re)written from the screen instead, and the check passes.
#pragma once
#include <gtest/gtest.h>
#include <string>

// The LCD as `print screen` text.
std::string golden_screen_text();
::testing::AssertionResult golden_screen(const std::string &name);
