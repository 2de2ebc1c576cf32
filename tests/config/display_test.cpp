/*
 * Checks how theme text becomes the global Display record: colours, font styles, bar and trim
 * settings, widget sections, and the console lines for what is not understood. The ThemeTest cases
 * write a media/config.ini into a scratch folder, run CONFIG_ReadDisplay on it and compare both
 * its output and Display. Font numbers come from the shared FontNames table, so that table is
 * cleared before each theme is read. The last test reads the shipped theme instead and selects
 * each style's font.
 */
#include "config/display.h"
#include "screen/font.h"
#include "tests/screen/screen_support.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

namespace {

struct ThemeTest : TestBase {
    ScratchDir dir;
    void SetUp() override
    {
        TestBase::SetUp();
        // Font names get numbers from 1 in the order a theme first mentions them, so the expected
        // numbers below hold only with an empty table.
        memset(FontNames, 0, sizeof(FontNames));
    }
    // Reads a theme file with the given text; gives the console lines.
    std::string read(const std::string &text)
    {
        dir.write("media/config.ini", text);
        return console([] { CONFIG_ReadDisplay(); });
    }
};

}  // namespace

TEST(ThemeColor, HexTripletsBecomeRgb565)
{
    // The low bits of each channel are cut off, not rounded: 808080 gives 16, 32, 16 in 5, 6 and 5
    // bits, or 0x8410, and 070307 falls to 0.
    struct Case {
        const char *text;
        u16 color;
    } cases[] = {
        {"FFFFFF", 0xFFFF}, {"808080", 0x8410}, {"0000FF", 0x001F}, {"0x00FF00", 0x07E0},
        {"ff0000", 0xF800}, {"000000", 0x0000}, {"070307", 0x0000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(get_color(c.text), c.color) << c.text;
}

TEST_F(ThemeTest, MissingFileLeavesTheDefaults)
{
    // The fill pattern exposes a field that the reader fails to reset.
    memset(&Display, 0x55, sizeof(Display));
    EXPECT_EQ(console([] { CONFIG_ReadDisplay(); }), "");
    struct display_settings want;
    // memcmp also compares padding bytes, so the expected record is zeroed as a whole before its
    // fields are set.
    memset(&want, 0, sizeof(want));
    want.styles[STYLE_DEFAULT].font = 7;
    want.styles[STYLE_DEFAULT].font_color = 0xFFFF;
    EXPECT_EQ(memcmp(&Display, &want, sizeof(want)), 0);
}

TEST_F(ThemeTest, FontSectionsNameStylesByTheirSixthCharacterOn)
{
    std::string out = read("[font_title]\nbox_type = underline\nfont = Bold\n"
                           "[font.bigbox]\nfont_color = 808080\nbg_color = FFFFFF\n"
                           "outline_color = 0000FF\nbox_type = squarebox\nunknown = 1\n"
                           "[FONT_Default]\nfont = bold\nbox_type = nosuchbox\n"
                           "[fonttitle]\nfont = x\n[font_x9]\nfont = x\n[font]\nfont = x\n");
    // A bad style name is reported by section, but the unknown key and the unknown box type above
    // pass silently; the latter leaves LABEL_NONE.
    EXPECT_EQ(out, "Couldn't parse font: fonttitle\nCouldn't parse font: font_x9\n"
                   "Could not handle [font] font=x\n");
    EXPECT_EQ(Display.styles[STYLE_TITLE].style, LABEL_UNDERLINE);
    EXPECT_EQ(Display.styles[STYLE_TITLE].font, 1);
    EXPECT_EQ(Display.styles[STYLE_DEFAULT].font, 1);  // same name, other case
    EXPECT_EQ(Display.styles[STYLE_DEFAULT].style, LABEL_NONE);
    const LabelDesc &big = Display.styles[STYLE_BIGBOX];
    EXPECT_EQ(big.font_color, 0x8410);
    EXPECT_EQ(big.fill_color, 0xFFFF);
    EXPECT_EQ(big.outline_color, 0x001F);
    EXPECT_EQ(big.style, LABEL_SQUAREBOX);
}

TEST_F(ThemeTest, BarGraphsAndTrimsTakeTheirColoursAndFlags)
{
    std::string out = read("[bargraph]\nfg_color_pos = FFFFFF\nfg_color = 0000FF\n"
                           "outline_color = 808080\ntransparent = 1\nwhatever = 1\n"
                           "[trim]\nfg_color = FFFFFF\nfg_color_neg = 000000\ntransparent = 1\n"
                           "[general]\nbat_icon = 1\n");
    EXPECT_EQ(out, "");
    // Keys apply in file order: the later fg_color sets all three parts and so replaces the FFFFFF
    // given to fg_color_pos. In the trim section fg_color comes first, so fg_color_neg survives.
    EXPECT_EQ(Display.bargraph.fg_color_pos, 0x001F);
    EXPECT_EQ(Display.bargraph.fg_color_neg, 0x001F);
    EXPECT_EQ(Display.bargraph.fg_color_zero, 0x001F);
    EXPECT_EQ(Display.bargraph.outline_color, 0x8410);
    EXPECT_EQ(Display.trim.fg_color_pos, 0xFFFF);
    EXPECT_EQ(Display.trim.fg_color_neg, 0);
    EXPECT_EQ(Display.flags, (u32)(BAR_TRANSPARENT | TRIM_TRANSPARENT | SHOW_BAT_ICON));
    read("[bargraph]\nfg_color = FFFFFF\ntransparent = 1\ntransparent = 0\nfg_color = 000000\n");
    EXPECT_EQ(Display.bargraph.fg_color_pos | Display.bargraph.fg_color_neg |
                  Display.bargraph.fg_color_zero, 0);
    // The second theme names neither trim nor battery icon, so 0 also shows that each read starts
    // from fresh flags.
    EXPECT_EQ(Display.flags, 0u);
}

TEST_F(ThemeTest, WidgetSectionsAndWhatTheyDoNotKnow)
{
    std::string out = read("[keyboard]\nfont = tiny\nbg_color = FFFFFF\nfg_key3 = 0000FF\n"
                           "[listbox]\nfont = regular\nfg_select = 808080\n"
                           "[scrollbar]\nfg_color = FFFFFF\n"
                           "[xygraph]\ngrid_color = 0000FF\n"
                           "[select]\ncolor = FFFFFF\nwidth = -2\n"
                           "[listbox]\nspeed = 3\n[xygraph]\nfont = tiny\n"
                           "[general]\nname = x\n[nosuch]\na = 1\nb = 2\n");
    EXPECT_EQ(out, "Could not handle [listbox] speed=3\nCould not handle [xygraph] font=tiny\n"
                   "Could not handle [general] name=x\nCould not handle [nosuch] a=1\n"
                   "Could not handle [nosuch] b=2\n");
    EXPECT_EQ(Display.keyboard.font, 1);
    EXPECT_EQ(Display.keyboard.fill_color, 0xFFFF);
    EXPECT_EQ(Display.keyboard.fg_key3, 0x001F);
    EXPECT_EQ(Display.listbox.font, 2);
    EXPECT_EQ(Display.listbox.fg_select, 0x8410);
    EXPECT_EQ(Display.scrollbar.fg_color, 0xFFFF);
    EXPECT_EQ(Display.xygraph.grid_color, 0x001F);
}

namespace {
// Has neither the scratch folder nor the table clearing of ThemeTest, so its test does both
// itself.
class ShippedTheme : public TestBase {};
}  // namespace

TEST_F(ShippedTheme, SetsEveryStyleInFontsThatExist)
{
    ScratchDir dir;  // keep the working directory change local
    ASSERT_EQ(chdir(KESTRIX_SOURCE_DIR "/filesystem/devo10"), 0);
    memset(FontNames, 0, sizeof(FontNames));
    EXPECT_EQ(console([] { CONFIG_ReadDisplay(); }), "");
    for (int i = 0; i < NUM_STYLES; i++) {
        u8 id = Display.styles[i].font;
        // Numbers are one-based, with entry id - 1 in FontNames; 0 would mean the style got no
        // font.
        ASSERT_GE(id, 1) << i;
        ASSERT_LE(id, NUM_FONTS) << i;
        EXPECT_EQ(console([id] { LCD_SetFont(id); }), "") << FontNames[id - 1];
        EXPECT_EQ(LCD_GetFont(), id);
    }
    // These fields are 0 without a theme file, so a nonzero value proves that the shipped theme
    // set them.
    EXPECT_NE(Display.listbox.font, 0);
    EXPECT_NE(Display.keyboard.font, 0);
    EXPECT_NE(Display.bargraph.fg_color_pos, 0);
    EXPECT_NE(Display.trim.outline_color, 0);
    EXPECT_NE(Display.xygraph.point_color, 0);
    LCD_SetFont(0);
}
