// Value rows: each limit steps its own field within its range and leaves the rest of the
// record alone; the text reads as the pages show it.
#include "tests/support/test_base.h"
#include "core/model.h"
#include "pages/value_rows.h"
#include <stddef.h>
#include <string.h>
#include <string>

namespace {
class ValueRows : public TestBase {};

TEST_F(ValueRows, EachLimitStepsItsOwnFieldToBothEnds)
{
    struct Case {
        int row;
        int lowest, highest;  // as shown
        const char *low_text;
    } cases[] = {
        {LIMIT_FAILSAFE, -125, 125, "-125"},  {LIMIT_SAFEVAL, -150, 150, "-150"},
        {LIMIT_MIN, -250, 0, "-250"},         {LIMIT_MAX, 0, 250, "0"},
        {LIMIT_SCALE, 1, 250, "1"},           {LIMIT_SUBTRIM, -500, 500, "-50.0"},
        {LIMIT_SPEED, 0, 250, "0"},           {LIMIT_STD_TRAVEL, 1, 175, "+1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const struct ValueRow *r = &LimitRows[c.row];
        struct Limit l;
        memset(&l, 0x5A, sizeof(l));
        struct Limit before = l;
        for (int i = 0; i < 200; i++)
            VALROW_Step(r, &l, 2);
        EXPECT_EQ(VALROW_Get(r, &l), c.highest);
        EXPECT_FALSE(VALROW_Step(r, &l, 1)) << "no change at the top";
        for (int i = 0; i < 200; i++)
            VALROW_Step(r, &l, -2);
        EXPECT_EQ(VALROW_Get(r, &l), c.lowest);
        char text[16];
        EXPECT_STREQ(VALROW_Text(r, &l, text, sizeof(text)), c.low_text);
        // every other byte of the record as it was
        const u8 *a = (const u8 *)&l, *b = (const u8 *)&before;
        size_t width = r->width == VW_S16 ? 2 : 1;
        for (size_t i = 0; i < sizeof(l); i++) {
            if (i < r->offset || i >= r->offset + width) {
                EXPECT_EQ(a[i], b[i]) << "byte " << i;
            }
        }
    }
}

TEST_F(ValueRows, MinimumIsStoredAsItsMagnitude)
{
    struct Limit l = {};
    l.min = 100;
    EXPECT_EQ(VALROW_Get(&LimitRows[LIMIT_MIN], &l), -100);
    EXPECT_TRUE(VALROW_Step(&LimitRows[LIMIT_MIN], &l, -2));  // big step away from zero
    EXPECT_EQ(l.min, 105);
}

TEST_F(ValueRows, TenthsReadWithTheirSign)
{
    struct Case {
        s16 subtrim;
        const char *text;
    } cases[] = {{0, "0.0"}, {-5, "-0.5"}, {5, "0.5"}, {-123, "-12.3"}, {500, "50.0"}};
    for (const Case &c : cases) {
        struct Limit l = {};
        l.subtrim = c.subtrim;
        char text[16];
        EXPECT_STREQ(VALROW_Text(&LimitRows[LIMIT_SUBTRIM], &l, text, sizeof(text)), c.text);
    }
}

// A record with the kinds of field the transmitter settings have.
struct Settings {
    u8 flags;
    u32 ms;
    u16 mv;
    u8 level;
};
const char *const units[] = {"Celsius", "Fahren"};
const char *const off_on[] = {"Off", "On"};
int last_changed = -1;
void note_changed(int v) { last_changed = v; }

TEST_F(ValueRows, ScaledMaskedAndNamedFields)
{
    const struct ValueRow seconds = {(u16)offsetof(Settings, ms), VW_U32, 0, 0, 120, 5, 10,
                                     VF_TIME, 1, 1000, 0, nullptr, nullptr, note_changed};
    const struct ValueRow flag = {(u16)offsetof(Settings, flags), VW_U8, 0, 0, 1, 1, 1,
                                  VF_NAMES, 0, 1, 0x40, units};
    const struct ValueRow volts = {(u16)offsetof(Settings, mv), VW_U16, 0, 3300, 12000, 10, 500,
                                   VF_VOLTS};
    const struct ValueRow level = {(u16)offsetof(Settings, level), VW_U8, 0, 0, 1, 1, 1, VF_NAMES,
                                   0, 1, 0, off_on};
    Settings s = {0x81, 30999, 4100, 0};
    char text[16];
    last_changed = -1;

    // milliseconds step in whole seconds; the part below a second goes with the first step
    EXPECT_EQ(VALROW_Get(&seconds, &s), 30);
    EXPECT_STREQ(VALROW_Text(&seconds, &s, text, sizeof(text)), "00:30");
    EXPECT_TRUE(VALROW_Step(&seconds, &s, 1));
    EXPECT_EQ(s.ms, 35000u);
    EXPECT_EQ(last_changed, 35) << "the hook hears the number as shown";
    last_changed = -1;
    for (int i = 0; i < 10; i++)
        VALROW_Step(&seconds, &s, -2);
    EXPECT_EQ(s.ms, 0u);
    EXPECT_FALSE(VALROW_Step(&seconds, &s, -1));
    EXPECT_EQ(last_changed, 0) << "no call without a change";

    // one bit of the flag byte, the others kept
    EXPECT_STREQ(VALROW_Text(&flag, &s, text, sizeof(text)), "Celsius");
    EXPECT_TRUE(VALROW_Step(&flag, &s, 1));
    EXPECT_EQ(s.flags, 0xC1);
    EXPECT_STREQ(VALROW_Text(&flag, &s, text, sizeof(text)), "Fahren");
    EXPECT_TRUE(VALROW_Step(&flag, &s, -1));
    EXPECT_EQ(s.flags, 0x81);

    EXPECT_STREQ(VALROW_Text(&volts, &s, text, sizeof(text)), " 4.10V");
    s.mv = 12000;
    EXPECT_STREQ(VALROW_Text(&volts, &s, text, sizeof(text)), "12.00V");

    // a number past the names (a hand-edited file) reads as the last name, not past it
    s.level = 7;
    EXPECT_STREQ(VALROW_Text(&level, &s, text, sizeof(text)), "On");
}
}  // namespace
