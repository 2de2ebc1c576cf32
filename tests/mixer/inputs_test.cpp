/*
 * Checks how source numbers become names and switch positions. The numbers run from 0 for none
 * through sticks, switch positions, channels and virtual channels to PPM inputs, and bit 7 marks
 * inversion. Names of virtual channels can come from the model, so the name tests set up Model
 * first. Other tests cover stepping through sources, alias lookup and button names.
 */
#include "mixer/inputs.h"
#include "core/model.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {
class InputNames : public TestBase {};
class InputSwitches : public TestBase {};
}  // namespace

TEST_F(InputNames, FourVariations)
{
    clear_model(1);
    // Virtual channel i is source 25 + i, so these two names appear at sources 27 and 34.
    strcpy(Model.virtname[2], "Pitch");
    strcpy(Model.virtname[9], "ABCDEFGHI");  // the longest name
    // The real forms ignore the model's own names, and the abbreviated forms drop a switch's
    // position digit. Channel numbers are kept.
    struct Case {
        unsigned src;
        const char *full, *real, *abbrev, *abbrev_real;
    } cases[] = {
        {0, "None", "None", "None", "None"},
        {0x80, "None", "None", "None", "None"},
        {1, "AIL", "AIL", "AIL", "AIL"},
        {0x84, "!RUD", "!RUD", "!RUD", "!RUD"},
        {5, "HOLD0", "HOLD0", "HOLD", "HOLD"},
        {0x86, "!HOLD1", "!HOLD1", "!HOLD", "!HOLD"},
        {8, "AIL DR1", "AIL DR1", "AIL DR", "AIL DR"},
        {0x89, "!ELE DR0", "!ELE DR0", "!ELE DR", "!ELE DR"},
        {12, "FMODE1", "FMODE1", "FMODE", "FMODE"},
        {13, "Ch1", "Ch1", "Ch1", "Ch1"},
        {24, "Ch12", "Ch12", "Ch12", "Ch12"},
        {25, "Virt1", "Virt1", "Virt1", "Virt1"},
        {27, "Pitch", "Virt3", "Pitch", "Virt3"},
        {0x80 | 34, "!ABCDEFGHI", "!Virt10", "!ABCDEFGHI", "!Virt10"},
        {35, "PPM1", "PPM1", "PPM1", "PPM1"},
        {42, "PPM8", "PPM8", "PPM8", "PPM8"},
        {0xFF, "!PPM93", "!PPM93", "!PPM93", "!PPM93"},  // beyond the table: no overrun
    };
    for (const auto &c : cases) {
        char buf[INPUT_NAME_LEN];
        EXPECT_STREQ(INPUT_SourceName(buf, c.src), c.full) << c.src;
        EXPECT_STREQ(INPUT_SourceNameReal(buf, c.src), c.real) << c.src;
        EXPECT_STREQ(INPUT_SourceNameAbbrevSwitch(buf, c.src), c.abbrev) << c.src;
        EXPECT_STREQ(INPUT_SourceNameAbbrevSwitchReal(buf, c.src), c.abbrev_real) << c.src;
    }
    // A name that fills its array without a terminator is cut at 9 characters.
    memcpy(Model.virtname[0], "0123456789", 10);
    char buf[INPUT_NAME_LEN];
    EXPECT_STREQ(INPUT_SourceName(buf, 25), "012345678");
}

TEST_F(InputSwitches, PositionsAndFirstPositions)
{
    // A source that is no switch has position -1, no positions, and is its own first position.
    // Inversion survives the lookup: 0x86 leads to 0x85.
    struct Case {
        unsigned src;
        int pos;
        unsigned num, first;
    } cases[] = {
        {0, -1, 0, 0}, {3, -1, 0, 3},  {5, 0, 2, 5},      {6, 1, 2, 5},   {7, 0, 2, 7},
        {12, 1, 2, 11}, {13, -1, 0, 13}, {42, -1, 0, 42}, {0x86, 1, 2, 0x85}, {200, -1, 0, 200},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(INPUT_SwitchPos(c.src), c.pos) << c.src;
        EXPECT_EQ(INPUT_NumSwitchPos(c.src), c.num) << c.src;
        EXPECT_EQ(INPUT_GetFirstSwitch(c.src), c.first) << c.src;
    }
}

TEST_F(InputSwitches, AbbrevSourceStepsWholeSwitches)
{
    // Arguments are the old source, the proposed one and the direction. 6 is the second position
    // of the switch at 5, so going up skips to 7, and going down from 7 falls back to 5.
    EXPECT_EQ(INPUT_GetAbbrevSource(5, 6, 1), 7u);
    EXPECT_EQ(INPUT_GetAbbrevSource(7, 6, -1), 5u);
    EXPECT_EQ(INPUT_GetAbbrevSource(6, 6, 1), 6u);  // unchanged
    EXPECT_EQ(INPUT_GetAbbrevSource(3, 0, 1), 0u);
    EXPECT_EQ(INPUT_GetAbbrevSource(4, 5, 1), 5u);  // a first position stays
    EXPECT_EQ(INPUT_GetAbbrevSource(11, 12, 0), 11u);
    // A selector stepping up and back down over the switches sees each once.
    unsigned up[] = {5, 7, 9, 11, 13}, down[] = {11, 9, 7, 5, 4};
    // cur takes each result, so an error in one step carries into the next. Stepping down from 13
    // proposes 12, which becomes 11.
    unsigned cur = 4;
    for (unsigned want : up)
        EXPECT_EQ(cur = INPUT_GetAbbrevSource(cur, cur + 1, 1), want);
    for (unsigned want : down)
        EXPECT_EQ(cur = INPUT_GetAbbrevSource(cur, cur - 1, -1), want);
}

TEST_F(InputNames, AliasesAndButtons)
{
    u8 src = 0;
    int n = 0;
    // The count relies on null marking the end of the aliases.
    while (INPUT_MapSourceName(n, &src))
        n++;
    EXPECT_EQ(n, 17);
    EXPECT_STREQ(INPUT_MapSourceName(0, &src), "DR");
    EXPECT_EQ(src, 6);
    EXPECT_STREQ(INPUT_MapSourceName(11, &src), "FMODE2");
    EXPECT_EQ(src, 12);
    EXPECT_STREQ(INPUT_MapSourceName(12, &src), "MIX0");
    EXPECT_EQ(src, 11);
    EXPECT_STREQ(INPUT_MapSourceName(14, &src), "GEAR0");
    EXPECT_EQ(src, 5);
    // A failed lookup must leave the caller's source untouched; 99 would show a write.
    src = 99;
    EXPECT_EQ(INPUT_MapSourceName(1000, &src), nullptr);
    EXPECT_EQ(src, 99);

    // Listed in button number order; numbers past the last name give an empty string.
    const char *names[] = {"None", "TRIMLV-", "TRIMLV+", "TRIMRV-", "TRIMRV+", "TRIMLH-",
                           "TRIMLH+", "TRIMRH-", "TRIMRH+", "Left", "Right", "Down", "Up",
                           "Enter", "Exit"};
    for (unsigned b = 0; b < 15; b++)
        EXPECT_STREQ(INPUT_ButtonName(b), names[b]);
    EXPECT_STREQ(INPUT_ButtonName(15), "");
    EXPECT_STREQ(INPUT_ButtonName(255), "");
}
