// Labels, buttons, rectangles and images: how each looks and what it takes.
#include "tests/gui/gui_fixture.h"
#include "core/hardware.h"
#include "core/model.h"
#include "core/util.h"
#include "screen/font.h"
#include "emu/emu.h"
#include "tests/screen/screen_support.h"
#include "tests/support/golden.h"
#include <string.h>

namespace {
// Does nothing when called; passing it instead of NULL is what makes a label or an image
// selectable.
void no_press(struct GuiObject *, s8, const void *) {}

class GuiLabels : public GuiTest {
protected:
    guiLabel labels[12];
    // Every style 0..11 in a 3 x 4 grid of 40 x 13 boxes, the text "Ab9".
    void style_grid(int selected)
    {
        for (int s = 0; s < 12; s++) {
            LabelDesc d = Display.styles[STYLE_DEFAULT];
            d.style = (LabelStyle)s;
            // 0xFFFF draws dark and 0 light, so the filled style swaps the text colour to keep its
            // text visible on the dark box.
            d.fill_color = s == LABEL_FILL ? 0xFFFF : 0;
            d.font_color = s == LABEL_FILL ? 0 : 0xFFFF;
            // center frames only because the colours differ; outline frames in its colour
            d.outline_color = s == LABEL_CENTER || s == LABEL_OUTLINE ? 0xFFFF : 0;
            // Column s % 3 and row s / 3: style 11 lands in column 2, row 3, so its box starts at
            // x 2 + 84 = 86 and y 2 + 45 = 47.
            GUI_CreateLabelBox(&labels[s], 2 + 42 * (s % 3), 2 + 15 * (s / 3), 40, 13, &d,
                               NULL, no_press, "Ab9");
        }
        if (selected >= 0)
            GUI_SetSelected(&labels[selected].header);
        draw();
    }
};

TEST_F(GuiLabels, EveryStyleUnselected)
{
    style_grid(-1);
    // a blinking label toggles its colour at each drawing: the first is blank
    std::string blank;
    for (int i = 0; i < 13; i++)
        blank += std::string(40, '.') + "\n";
    // The box at 86, 47 is the last cell of the grid, where the blinking style sits.
    EXPECT_EQ(blank, screen_region(86, 47, 40, 13));
    // The second drawing toggles the blinking label to its visible colour, so the golden screen
    // includes its text.
    GUI_DrawObject(&labels[LABEL_BLINK].header);
    EXPECT_TRUE(golden_screen("label_styles"));
}

TEST_F(GuiLabels, EveryStyleSelected)
{
    // Each label drawn as the selected object in turn, so all show their selected look.
    style_grid(-1);
    for (int s = 0; s < 12; s++) {
        // Sets the pointer directly and draws just this one label, so the labels drawn earlier in
        // the loop keep their selected look on the screen. Selecting through the toolkit and
        // refreshing could redraw them as unselected.
        objSELECTED = &labels[s].header;
        GUI_DrawObject(&labels[s].header);
    }
    // Ends the selection made by hand, so label 11 does not stay the selected object.
    objSELECTED = nullptr;
    EXPECT_TRUE(golden_screen("label_styles_selected"));
}

TEST_F(GuiLabels, ZeroWidthTurnsBoxesIntoPlainTextButKeepsTheUnderline)
{
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    d.style = LABEL_OUTLINE;
    GUI_CreateLabelBox(&labels[0], 10, 10, 0, 12, &d, NULL, NULL, "X");
    EXPECT_EQ(LABEL_NONE, labels[0].desc.style);
    d.style = LABEL_UNDERLINE;
    GUI_CreateLabelBox(&labels[1], 10, 30, 0, 0, &d, NULL, NULL, "X");
    EXPECT_EQ(LABEL_UNDERLINE, labels[1].desc.style);
    draw();
    // Rows 0 to 29 hold the first label only; the second starts at row 30 and is left out of the
    // comparison.
    std::string drawn = screen_region(0, 0, 128, 30);
    LCD_Clear(0);
    LCD_SetFont(d.font);
    LCD_SetFontColor(d.font_color);
    LCD_PrintStringXY(10, 10, "X");  // the same text at the corner, nothing else
    EXPECT_EQ(screen_region(0, 0, 128, 30), drawn);
    // The clear above also wiped the second label, so it is drawn again before its underline is
    // examined.
    GUI_DrawObject(&labels[1].header);
    u16 w, h;
    LCD_GetStringDimensions((const u8 *)"X", &w, &h);
    // The underline lies in the row just below the text and is exactly as wide: columns 10 to 10 +
    // w - 1 are dark, and the next one is not.
    for (int x = 10; x < 10 + w; x++)
        EXPECT_TRUE(EMU_PixelDark(x, 30 + h)) << "underline at column " << x;
    EXPECT_FALSE(EMU_PixelDark(10 + w, 30 + h));
}

TEST_F(GuiLabels, CenterStyleFramesOnlyWhenFillAndOutlineDiffer)
{
    // Equal colours give no frame whether both are light or both dark, so the decision rests on
    // the difference and not on the outline colour alone.
    struct Case {
        u16 fill, outline;
        bool framed;
    } cases[] = {{0, 0, false}, {0xFFFF, 0xFFFF, false}, {0, 0xFFFF, true}};
    for (const Case &c : cases) {
        // The same label record serves each case, so it is taken off the list before being created
        // again, and the clear removes the pixels of the case before.
        GUI_RemoveAllObjects();
        LCD_Clear(0);
        LabelDesc d = Display.styles[STYLE_DEFAULT];
        d.style = LABEL_CENTER;
        d.fill_color = c.fill;
        d.outline_color = c.outline;
        GUI_CreateLabelBox(&labels[0], 20, 20, 50, 14, &d, NULL, NULL, "");
        draw();
        // The text is empty, so it cannot darken the corners. The box spans x 20 to 20 + 50 - 1 =
        // 69 and y 20 to 20 + 14 - 1 = 33, which makes these its top left and bottom right pixels.
        EXPECT_EQ(c.framed, EMU_PixelDark(20, 20) && EMU_PixelDark(69, 33)) << c.outline;
    }
}

TEST_F(GuiLabels, SelectableOnlyWithAPressCallback)
{
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    GUI_CreateLabelBox(&labels[0], 0, 0, 20, 10, &d, NULL, NULL, "a");
    GUI_CreateLabelBox(&labels[1], 0, 20, 20, 10, &d, NULL, no_press, "b");
    EXPECT_FALSE(GUI_IsSelectable(&labels[0].header));
    EXPECT_TRUE(GUI_IsSelectable(&labels[1].header));
    EXPECT_EQ(Display.styles[STYLE_DEFAULT].font, labels[0].desc.font);  // font 0: theme's
}

TEST_F(GuiLabels, SetLabelDescMarksDirtyOnlyOnAChange)
{
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    GUI_CreateLabelBox(&labels[0], 0, 0, 20, 10, &d, NULL, NULL, "a");
    draw();
    // Copies the stored description and not d, because creating a label can change it, as a zero
    // width does to the style. The draw before it leaves the label clean, so a redraw mark can
    // only come from the calls below.
    LabelDesc same = labels[0].desc;
    GUI_SetLabelDesc(&labels[0], &same);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&labels[0].header));
    same.style = LABEL_INVERTED;
    GUI_SetLabelDesc(&labels[0], &same);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&labels[0].header));
}

TEST_F(GuiLabels, StyleTwoLooksTheSameSelected)
{
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    d.style = LABEL_FILL;
    d.fill_color = 0xFFFF;
    d.font_color = 0;
    GUI_CreateLabelBox(&labels[0], 10, 10, 40, 12, &d, NULL, no_press, "Fill");
    draw();
    std::string plain = golden_screen_text();
    // The selection really changes here, since the label has a press callback; the picture must
    // still match the one taken before.
    GUI_SetSelected(&labels[0].header);
    GUI_RefreshScreen();
    EXPECT_EQ(plain, golden_screen_text());
}

TEST_F(GuiLabels, ButtonsPlateStates)
{
    guiButton b[4];
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    GUI_CreateButtonPlateText(&b[0], 2, 4, 40, 14, &d, NULL, 0, NULL, "Plain");
    GUI_CreateButtonPlateText(&b[1], 46, 4, 40, 14, &d, NULL, 0, NULL, "Sel");
    GUI_CreateButtonPlateText(&b[2], 2, 24, 40, 14, &d, NULL, 0, NULL, "Off");
    // Width and height 0 give no fixed plate size, unlike the other three buttons.
    GUI_CreateButtonPlateText(&b[3], 46, 24, 0, 0, &d, NULL, 0, NULL, "Fit");
    GUI_ButtonEnable(&b[2].header, 0);
    GUI_SetSelected(&b[1].header);
    draw();
    EXPECT_TRUE(golden_screen("buttons"));
}

TEST_F(GuiLabels, PressedButtonLooksSelected)
{
    // A plate shows the selection, not the press: the pressed button is the selected one.
    guiButton b[2];
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    GUI_CreateButtonPlateText(&b[0], 10, 20, 50, 15, &d, NULL, 0, NULL, "Ok");
    GUI_CreateButtonPlateText(&b[1], 66, 20, 50, 15, &d, NULL, 0, NULL, "Cancel");
    GUI_SetSelected(&b[0].header);
    draw();
    std::string selected = golden_screen_text();
    // Enter stays down after this call, so the refresh below draws the button in the middle of a
    // press.
    press(BUT_ENTER);
    EXPECT_EQ(&b[0].header, objTOUCHED);
    GUI_RefreshScreen();
    EXPECT_EQ(selected, golden_screen_text());
    EXPECT_TRUE(golden_screen("button_pressed"));
    // Ends the press while the button records, local to this test, still exist.
    release(BUT_ENTER);
}

TEST_F(GuiLabels, RectOutlineAndFill)
{
    guiRect r[2];
    LabelDesc d = Display.styles[STYLE_DEFAULT];
    d.style = LABEL_OUTLINE;
    d.outline_color = 0xFFFF;
    GUI_CreateRect(&r[0], 4, 4, 30, 20, &d);
    d.style = LABEL_FILL;
    d.fill_color = 0xFFFF;
    GUI_CreateRect(&r[1], 40, 4, 30, 20, &d);
    draw();
    EXPECT_EQ(std::string(30, '#') + "\n", screen_region(4, 4, 30, 1));
    // Row 10 crosses the inside of the outlined box: one dark pixel at each end and 28 light ones
    // between make its width of 30. The same row of the filled box is dark throughout.
    EXPECT_EQ("#" + std::string(28, '.') + "#\n", screen_region(4, 10, 30, 1));
    EXPECT_EQ(std::string(30, '#') + "\n", screen_region(40, 10, 30, 1));
    EXPECT_FALSE(GUI_IsSelectable(&r[0].header));
}

TEST_F(GuiLabels, ImageShowsItsWindowAndASelectedFrameJustOutside)
{
    guiImage img;
    GUI_CreateImageOffset(&img, 20, 10, 20, 20, 0, 0, "media/toggle0.bmp", no_press, NULL);
    EXPECT_TRUE(GUI_IsSelectable(&img.header));
    GUI_SetSelected(&img.header);
    draw();
    // The frame lies one pixel outside the 20 x 20 image on each side: it starts at 19, 9, is 20 +
    // 2 = 22 wide, and its bottom row is 9 + 21 = 30.
    EXPECT_EQ(std::string(22, '#') + "\n", screen_region(19, 9, 22, 1));
    EXPECT_EQ(std::string(22, '#') + "\n", screen_region(19, 30, 22, 1));
    EXPECT_EQ(0, screen_dark_outside(19, 9, 22, 22));
}

TEST_F(GuiLabels, ChangeImageNoticesAReusedBufferThroughItsCrc)
{
    // A writable array, so that the name can change while its address stays the same.
    char path[32] = "media/toggle0.bmp";
    guiImage img;
    GUI_CreateImageOffset(&img, 0, 0, 10, 10, 0, 0, path, NULL, NULL);
    draw();
    GUI_ChangeImage(&img, path, 0, 0);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&img.header));
    // The pointer passed next equals the earlier one, so comparing addresses would miss the new
    // picture; the checksum of the characters reveals it. It covers the name without its
    // terminating zero.
    strcpy(path, "media/toggle1.bmp");
    GUI_ChangeImage(&img, path, 0, 0);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&img.header));
    EXPECT_EQ(Crc(path, (int)strlen(path)), img.crc);
}
}  // namespace
