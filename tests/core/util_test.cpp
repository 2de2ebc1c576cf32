/*
 * Checks the CRC against known CRC-32 results, the UTF-8 decoder by sequence length and on bad or
 * cut input, and the random generator for repeatable output after seeding.
 */
#include "core/util.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>

TEST(Crc, StandardCheckValues)
{
    EXPECT_EQ(Crc("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc("", 0), 0u);
    EXPECT_EQ(Crc("a", 1), 0xE8B7BE43u);
}

TEST(Utf8, DecodesByLeadByte)
{
    // For C3 A9 the lead byte gives 3 and the next 0x29, so the value is 3 x 64 + 41 = 233, or
    // 0xE9.
    struct Case {
        const char *in;
        s32 value;
        int consumed;  // -1: invalid lead byte
    } cases[] = {
        {"A", 65, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
        {"\x80", 0, -1},
        {"\xBF", 0, -1},
        {"\xFE", 0, -1},
        {"\xFF", 0, -1},
    };
    for (const auto &c : cases) {
        s32 out = -7;
        const char *next = utf8_to_u32(c.in, &out);
        if (c.consumed < 0) {
            EXPECT_EQ(next, nullptr) << c.in;
            EXPECT_EQ(out, -7) << "output untouched";
        } else {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next - c.in, c.consumed);
            EXPECT_EQ(out, c.value);
        }
    }
}

TEST(Utf8, SequenceCutShortStopsAtTerminator)
{
    const char s[] = "\xE2\x82";  // three-byte lead, only two bytes before the NUL
    s32 out;
    const char *next = utf8_to_u32(s, &out);
    ASSERT_NE(next, nullptr);
    // The result points at the NUL, not past it, so a caller looping over the string still stops.
    EXPECT_EQ(next, s + 2);
    EXPECT_EQ(*next, 0);
}

namespace {
class Rand32 : public TestBase {};
}  // namespace

TEST_F(Rand32, SameSeedSameSequence)
{
    rand32_seed(42);
    u32 a = rand32(), b = rand32();
    rand32_seed(42);
    EXPECT_EQ(rand32(), a);
    EXPECT_EQ(rand32(), b);
    // Without this, a generator stuck on one value would pass.
    EXPECT_NE(a, b);
}
