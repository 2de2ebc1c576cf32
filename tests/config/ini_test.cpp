/*
 * Feeds short texts to the INI reader and checks which handler calls come out and which number it
 * returns. parse_text() opens the text as an in-memory stream, and collect() logs each call in a
 * Collect, which can also make a chosen call reject its line or stop the reading. The returned
 * number is 0 without errors, the number of the first bad line, or -1 when the file cannot be
 * opened.
 */
#include "config/ini.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Collect {
    std::vector<std::string> calls;  // "section|name|value"
    int stop_at = 0;                 // call number that returns -1
    int reject_at = 0;               // call number that returns 0
};

int collect(void *user, const char *section, const char *name, const char *value)
{
    Collect *c = static_cast<Collect *>(user);
    c->calls.push_back(std::string(section) + "|" + name + "|" + value);
    int n = (int)c->calls.size();
    if (n == c->stop_at)
        return -1;
    if (n == c->reject_at)
        return 0;
    return 1;
}

int parse_text(const std::string &text, Collect &c)
{
    // The length is passed along, so a NUL byte inside the text still reaches the reader.
    FILE *f = fmemopen((void *)text.data(), text.size(), "r");
    int r = ini_parse_file(f, collect, &c);
    fclose(f);
    return r;
}

}  // namespace

TEST(IniReader, SplitsNamesValuesAndComments)
{
    // A ';' after other text opens a comment only when a blank precedes it, so "a = b;c" keeps
    // b;c. '=' wins over ':', so "a:b=c" gives the name a:b, but in "a:b ;x=c" the '=' lies in the
    // comment and ':' splits the line.
    struct Case {
        const char *text;
        const char *call;  // expected first handler call, "" for none
        int result;
    } cases[] = {
        {"a = b ; note\n", "|a|b", 0},
        {"a = b;c\n", "|a|b;c", 0},
        {"a=;x\n", "|a|;x", 0},
        {"a : b\n", "|a|b", 0},
        {"a:b=c\n", "|a:b|c", 0},
        {"a:b ;x=c\n", "|a|b", 0},
        {"  ; indented comment\n", "", 0},
        {"\t# hash comment\n", "", 0},
        {"   \n", "", 0},
        {"no delimiter\n", "", 1},
        {"a ;b=c\n", "", 1},
        {"  name with  blanks  =  value with blanks  \r\n", "|name with  blanks|value with blanks", 0},
        {"\xEF\xBB\xBFk=v\n", "|k|v", 0},
        {"k=v\n\xEF\xBB\xBFk=v\n", "|k|v", 0},
        {"x=\n", "|x|", 0},
    };
    for (const auto &tc : cases) {
        Collect c;
        int r = parse_text(tc.text, c);
        SCOPED_TRACE(tc.text);
        EXPECT_EQ(r, tc.result);
        if (tc.call[0]) {
            ASSERT_FALSE(c.calls.empty());
            EXPECT_EQ(c.calls[0], tc.call);
        } else {
            EXPECT_TRUE(c.calls.empty());
        }
    }
}

TEST(IniReader, ByteOrderMarkOnlyOnFirstLine)
{
    Collect c;
    EXPECT_EQ(parse_text("k=v\n\xEF\xBB\xBFk=v\n", c), 0);
    ASSERT_EQ(c.calls.size(), 2u);
    EXPECT_EQ(c.calls[1], "|\xEF\xBB\xBFk|v");
}

TEST(IniReader, SectionsAreKeptUntrimmedAndCut)
{
    Collect c;
    std::string long_name(60, 's');
    int r = parse_text("[ one ]\na=1\n[broken\nb=2\n[" + long_name + "]\nc=3\n[x ;y]\nd=4\n", c);
    EXPECT_EQ(r, 3);
    ASSERT_EQ(c.calls.size(), 4u);
    EXPECT_EQ(c.calls[0], " one |a|1");
    EXPECT_EQ(c.calls[1], " one |b|2");
    EXPECT_EQ(c.calls[2], std::string(49, 's') + "|c|3");
    EXPECT_EQ(c.calls[3], std::string(49, 's') + "|d|4");  // "[x ;y]" is an error line
}

TEST(IniReader, LongLineIsSplitIntoChunks)
{
    Collect c;
    std::string line = "k=" + std::string(248, 'v');  // 250 characters
    int r = parse_text(line + "\nnext=1\n", c);
    // The 51-character tail has no '=' and is line 2; the next line is counted as line 3.
    EXPECT_EQ(r, 2);
    ASSERT_EQ(c.calls.size(), 2u);
    EXPECT_EQ(c.calls[0], "|k|" + std::string(197, 'v'));
    EXPECT_EQ(c.calls[1], "|next|1");

    Collect tail;
    EXPECT_EQ(parse_text(std::string(199, 'x') + "a=b\n", tail), 1);
    ASSERT_EQ(tail.calls.size(), 1u);
    EXPECT_EQ(tail.calls[0], "|a|b");
}

TEST(IniReader, HandlerErrorsAndStop)
{
    Collect reject;
    reject.reject_at = 2;
    EXPECT_EQ(parse_text("a=1\nb=2\nc=3\nbad\n", reject), 2);
    EXPECT_EQ(reject.calls.size(), 3u);  // reading goes on after an error

    Collect stop;
    stop.stop_at = 3;
    EXPECT_EQ(parse_text("a=1\nb=2\nc=3\nd=4\n", stop), 3);
    EXPECT_EQ(stop.calls.size(), 3u);

    Collect late;
    late.stop_at = 2;
    EXPECT_EQ(parse_text("junk\na=1\nb=2\nc=3\n", late), 1);  // first error wins
    EXPECT_EQ(late.calls.size(), 2u);
}

TEST(IniReader, BinaryGarbageAndNulStaySafe)
{
    // The explicit length 6 keeps the text behind the NUL, which a plain C string would lose; the
    // value then ends at the NUL, as b.
    std::string text("a=b\0c\n", 6);
    text += std::string("\xff\xfe[\x01=\x02\n", 7);
    text += "[unterminated";
    Collect c;
    int r = parse_text(text, c);
    EXPECT_EQ(r, 3);
    ASSERT_EQ(c.calls.size(), 2u);
    EXPECT_EQ(c.calls[0], "|a|b");
    EXPECT_EQ(c.calls[1], "|\xff\xfe[\x01|\x02");
}

TEST(IniReader, MissingFileCallsNothing)
{
    Collect c;
    EXPECT_EQ(CONFIG_IniParse("/nonexistent/dir/file.ini", collect, &c), -1);
    EXPECT_TRUE(c.calls.empty());
}
