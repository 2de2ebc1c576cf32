// The on-screen keyboard: layouts, the key cursor, typing, limits and its two ends.
#include "tests/gui/gui_fixture.h"
#include "services/music.h"
#include "tests/support/golden.h"
#include <string.h>

namespace {
int ended;
void kb_done(struct GuiObject *, void *) { ended++; }

class GuiKeyboard : public GuiTest {
protected:
    guiKeyboard kb;
    char text[24] = "";
    s32 result = -1;
    void SetUp() override
    {
        GuiTest::SetUp();
        ended = 0;
    }
    void open(KeyboardType type, s32 max_size)
    {
        GUI_CreateKeyboard(&kb, type, text, max_size, kb_done, &result);
        GUI_RefreshScreen();
        heard();
    }
    void moves(int button, int n)
    {
        for (int i = 0; i < n; i++)
            tap(button);
    }
};

TEST_F(GuiKeyboard, TypesLowerCaseUntilCapIsToggled)
{
    open(KEYBOARD_ALPHA, 10);
    EXPECT_EQ(&kb.header, GUI_IsModal());
    tap(BUT_ENTER);  // Q, highlighted first
    EXPECT_STREQ("q", text);
    moves(BUT_DOWN, 2);  // row 2, column 0: CAP
    EXPECT_EQ(KEY_CAPS, kb.lastchar);
    tap(BUT_ENTER);
    moves(BUT_UP, 2);
    tap(BUT_ENTER);
    EXPECT_STREQ("qQ", text);
}

TEST_F(GuiKeyboard, CursorWrapsRoundRowsAndColumns)
{
    open(KEYBOARD_ALPHA, 10);
    tap(BUT_UP);  // from row 0 to row 3
    EXPECT_EQ(3, kb.last_row);
    EXPECT_EQ(KEY_SPECIAL_MODE, kb.lastchar);
    tap(BUT_DOWN);
    moves(BUT_LEFT, 1);  // from Q wraps to P
    EXPECT_EQ('P', kb.lastchar);
    tap(BUT_RIGHT);  // and back
    EXPECT_EQ('Q', kb.lastchar);
    moves(BUT_LEFT, 1);
    tap(BUT_DOWN);  // column 9 into a row of 9 keys: its last, L
    EXPECT_EQ('L', kb.lastchar);
    std::vector<int> clicks = heard();
    EXPECT_EQ(6u, clicks.size());  // one click per move
}

TEST_F(GuiKeyboard, FullTextRefusesTheNextKeyWithItsTune)
{
    strcpy(text, "abcdefgh");
    open(KEYBOARD_ALPHA, 8);
    tap(BUT_ENTER);
    EXPECT_STREQ("abcdefgh", text);
    std::vector<int> notes = heard();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(MUSIC_NoteFrequency("d0"), notes[0]);  // the max_len tune
}

TEST_F(GuiKeyboard, ZeroMaxSizeTakesNothing)
{
    open(KEYBOARD_ALPHA, 0);
    tap(BUT_ENTER);
    EXPECT_STREQ("", text);
}

TEST_F(GuiKeyboard, NumberPadStaysInItsRange)
{
    struct Case {
        s32 max;
        const char *keys;  // digits typed
        const char *want;
    } cases[] = {{255, "256", "25"}, {255, "255", "255"}, {0, "00", "0"},
                 {0, "1", ""},       {9, "90", "9"},     {2147483647, "99999999999", "999999999"}};
    static const char pad[] = "1234567890";
    for (const Case &c : cases) {
        GUI_RemoveAllObjects();
        text[0] = 0;
        open(KEYBOARD_NUM, c.max);
        for (const char *k = c.keys; *k; k++) {
            // walk the cursor to the digit: rows of three, 0 below 8
            int i = (int)(strchr(pad, *k) - pad);
            kb.last_row = (u8)(i == 9 ? 3 : i / 3);
            kb.last_col = (u8)(i == 9 ? 0 : i % 3);
            kb.lastchar = (u8)*k;
            tap(BUT_ENTER);
        }
        EXPECT_STREQ(c.want, text) << c.max << " " << c.keys;
    }
}

TEST_F(GuiKeyboard, ExitGivesZeroAndDoneGivesOne)
{
    open(KEYBOARD_ALPHA, 10);
    tap(BUT_EXIT);
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, ended);
    tap(BUT_EXIT);  // its buttons are given back
    EXPECT_EQ(1, ended);

    GUI_RemoveAllObjects();
    open(KEYBOARD_ALPHA, 10);
    tap(BUT_UP);
    tap(BUT_LEFT);  // row 3 wraps from ".?12" to DONE
    EXPECT_EQ(KEY_DONE, kb.lastchar);
    tap(BUT_ENTER);
    EXPECT_EQ(1, result);
    EXPECT_EQ(2, ended);
}

TEST_F(GuiKeyboard, LongEnterOnDelClearsTheText)
{
    strcpy(text, "Glider");
    open(KEYBOARD_ALPHA, 10);
    moves(BUT_DOWN, 2);
    moves(BUT_LEFT, 1);  // row 2 wraps to DEL
    EXPECT_EQ(KEY_DEL, kb.lastchar);
    tap(BUT_ENTER);
    EXPECT_STREQ("Glide", text);
    press(BUT_ENTER);
    hold(600);
    release(BUT_ENTER);
    EXPECT_STREQ("", text);
}

TEST_F(GuiKeyboard, EachLayout)
{
    strcpy(text, "Heli 3");
    open(KEYBOARD_ALPHA, 16);
    EXPECT_TRUE(golden_screen("keyboard_letters"));
    tap(BUT_UP);
    tap(BUT_ENTER);  // ".?12": symbols, its mode key "ABC" highlighted
    EXPECT_EQ(KEYBOARD_SPECIAL, (int)kb.layout);
    EXPECT_EQ(KEY_ALPHA_MODE, kb.lastchar);
    GUI_RefreshScreen();
    EXPECT_TRUE(golden_screen("keyboard_symbols"));
    GUI_RemoveAllObjects();
    strcpy(text, "120");
    open(KEYBOARD_NUM, 999);
    EXPECT_TRUE(golden_screen("keyboard_numbers"));
}
}  // namespace
