// Toggle icons, their chooser and the reorder list, in process with the shipped sheets.
#include "tests/gui/gui_fixture.h"
#include "pages/pages.h"
#include "tests/support/golden.h"
#include "tests/support/headless.h"
#include <unistd.h>
#include <string.h>
#include <string>

namespace {
// Tests the toggle icon chooser and the reorder list by opening each one directly, tapping buttons
// and then reading the GUI objects and stored data. The chooser tests work on element 0 of
// Model.pagecfg, whose extra bytes hold one icon number per switch position. The reorder tests
// work on an array owned by the fixture, with rl as the page's state and static members catching
// what the callback receives. In both, the data has to be in place before the tap that reads it.
class ToggleIcons : public GuiTest {
protected:
    struct tglico_obj *const obj = &gui_objs.u.tglico;
    // Each call puts icons 0, 5 and 0 back, so a test that wants another icon must set it after
    // this call. A src of 0 gives a toggle with no switch behind it.
    void OpenChooser(u8 src = SRC_SWITCH1)
    {
        struct Element &e = Model.pagecfg[0];
        e.type = ELEM_TOGGLE;
        e.src = src;
        e.x = 10;
        e.y = 20;
        e.extra[0] = 0;
        e.extra[1] = 5;
        e.extra[2] = 0;
        PAGE_Init();
        TGLICO_Select(NULL, (const void *)0);
    }
    // The position whose label is drawn underlined.
    int EditedPosition()
    {
        for (int p = 0; p < 2; p++)
            if (obj->pos[p].desc.style == LABEL_UNDERLINE)
                return p;
        return -1;
    }
};

TEST_F(ToggleIcons, SheetsGiveTheirIconsAndAnIndexPastASheetFallsBackToTheFirst)
{
    // The shipped sheets are 72, 64, 48 and 56 pixels wide.
    EXPECT_EQ(get_toggle_icon_count(), 9 + 8 + 6 + 7);
    // The top two bits of an icon number pick the sheet and the low six the icon in it, each 8
    // pixels wide: (1 << 6) | 7 is icon 7 of sheet 1, at 7 x 8 = 56. Sheet 0 holds icons 0 to 8,
    // so 9 is already past its end.
    struct Case {
        u8 icon;
        const char *file;
        u16 x_off;
    } cases[] = {
        {8, "media/toggle0.bmp", 64},          {9, "media/toggle0.bmp", 0},
        {(1 << 6) | 7, "media/toggle1.bmp", 56}, {(3 << 6) | 63, "media/toggle0.bmp", 0},
    };
    for (const Case &c : cases) {
        struct ImageMap map;
        TGLICO_GetImage(&map, c.icon);
        EXPECT_STREQ(map.file, c.file) << (int)c.icon;
        EXPECT_EQ(map.x_off, c.x_off) << (int)c.icon;
    }
    // Numbers have gaps between sheets: 8 is followed by 64, not 9.
    EXPECT_EQ(get_next_icon(8), 1 << 6) << "the next sheet's first icon";
    EXPECT_EQ(get_next_icon((3 << 6) | 6), -1) << "after the last";
}

TEST_F(ToggleIcons, OneSheetOf32PixelsGivesOneRowOfFourIcons)
{
    // A data folder whose only sheet is toggle0.bmp with its width field set to 32.
    std::string dir = make_temp_dir();
    std::string bmp = read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/media/toggle0.bmp");
    // A BMP file keeps its width as four little-endian bytes from offset 18, so all four are set;
    // 32 / 8 gives four icons.
    bmp[18] = 32;
    bmp[19] = bmp[20] = bmp[21] = 0;
    write_file(dir + "/media/toggle0.bmp", bmp);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Sheet paths are relative to the working directory, so the reset must follow chdir for the
    // new folder to count.
    TGLICO_Reset();
    EXPECT_EQ(get_toggle_icon_count(), 4);
    OpenChooser();
    EXPECT_EQ(obj->scrollable.item_count, 1);
    for (int i = 0; i < TGLICO_COLS; i++)
        EXPECT_EQ((obj->symbol[0][i].header.flags & OBJ_IN_USE) != 0, i < 4) << i;
}

TEST_F(ToggleIcons, UpAndDownWrapOverTheSwitchPositions)
{
    OpenChooser();
    EXPECT_EQ(EditedPosition(), 0);
    tap(BUT_UP);
    EXPECT_EQ(EditedPosition(), 1);
    tap(BUT_DOWN);
    EXPECT_EQ(EditedPosition(), 0);
    tap(BUT_DOWN);
    EXPECT_EQ(EditedPosition(), 1);
}

// The icon number the selected grid image stands for, or -1.
int SelectedIcon()
{
    struct GuiObject *sel = GUI_GetSelected();
    // The type is checked before the cast because the selection can also be a button, such as
    // revert.
    if (!sel || sel->type != TYPE_IMAGE)
        return -1;
    // The number is stored in the pointer value itself, which must not be dereferenced.
    return (int)(intptr_t)((struct guiImage *)sel)->cb_data & 0xFF;
}

TEST_F(ToggleIcons, EachPositionStartsOnItsIconSoEnterKeepsIt)
{
    struct Case {
        u8 icon;
        int selected;
    } cases[] = {
        {0, 0}, {5, 5}, {(1 << 6) | 2, (1 << 6) | 2}, {(3 << 6) | 63, 0},  // past its sheet
    };
    for (const Case &c : cases) {
        OpenChooser();
        // Set while position 0 is being edited; the tap on Up then builds position 1 from this
        // value. For the number past its sheet the grid starts on icon 0, so Enter replaces the
        // bad number with 0.
        Model.pagecfg[0].extra[1] = c.icon;
        tap(BUT_UP);  // position 1
        EXPECT_EQ(SelectedIcon(), c.selected) << (int)c.icon;
        tap(BUT_ENTER);
        EXPECT_EQ(Model.pagecfg[0].extra[1], c.selected) << (int)c.icon;
    }
}

TEST_F(ToggleIcons, EnterOnAnIconStoresItAndRevertRestores)
{
    OpenChooser();
    tap(BUT_RIGHT);  // from the current icon (0) to the next
    tap(BUT_ENTER);
    EXPECT_EQ(Model.pagecfg[0].extra[0], 1);
    EXPECT_EQ(EditedPosition(), 0) << "rebuilt at the same position";
    EXPECT_EQ(SelectedIcon(), 1) << "on the icon just chosen";
    // The search is bounded, and the assertion after it stops the test before Enter could act on
    // some other object.
    for (int i = 0; i < 3 && GUI_GetSelected() != &obj->revert.header; i++)
        tap(BUT_LEFT);
    ASSERT_EQ(GUI_GetSelected(), &obj->revert.header);
    tap(BUT_ENTER);
    EXPECT_EQ(Model.pagecfg[0].extra[0], 0);
    EXPECT_EQ(Model.pagecfg[0].extra[1], 5);
}

TEST_F(ToggleIcons, ToggleWithoutSourceOpensNoChooser)
{
    OpenChooser(0);
    EXPECT_EQ(obj->scrollable.header.flags & OBJ_IN_USE, 0);
}

// The callbacks are static so that they can be passed as plain functions, which is why their
// results go to static members; Open clears those before each run.
class ReorderList : public GuiTest {
public:
    static u8 *returned;
    static int calls;

protected:
    // Must hold at least the max given to Open. It needs no initial values: opening fills it with
    // 1 to count, then zeros.
    u8 list[10];
    struct reorder_obj *const obj = &gui_objs.u.reorder;
    static const char *name(u8 v)
    {
        // Three buffers take turns, so a returned text stays valid through the next two calls.
        static char buf[3][12];
        static int n;
        n = (n + 1) % 3;
        if (v == 0)
            return "";
        if (v == REORDER_NEW)
            return "New";
        snprintf(buf[n], sizeof(buf[n]), "Mixer %d", v);
        return buf[n];
    }
    static void done(u8 *l)
    {
        returned = l;
        calls++;
    }
    void Open(u8 count, u8 selected, u8 max)
    {
        returned = NULL;
        calls = 0;
        PAGE_ShowReorderList(list, count, selected, max, name, done);
    }
    std::string Entries()
    {
        std::string s;
        // Runs to rl.max rather than rl.count, so the empty slots are checked as well.
        for (int i = 0; i < rl.max; i++)
            s += std::to_string(list[i]) + (i + 1 < rl.max ? " " : "");
        return s;
    }
    void Press(struct guiButton *b)
    {
        GUI_SetSelected(&b->header);
        tap(BUT_ENTER);
    }
};
u8 *ReorderList::returned;
int ReorderList::calls;

TEST_F(ReorderList, InsertAndDeleteAroundTheHighlight)
{
    Open(3, 1, 10);
    EXPECT_EQ(Entries(), "1 2 3 0 0 0 0 0 0 0");
    EXPECT_TRUE(PAGE_GetModal());
    Press(&obj->insert);
    EXPECT_EQ(Entries(), "1 255 2 3 0 0 0 0 0 0");
    EXPECT_EQ(rl.selected, 2) << "the entry that was highlighted";
    // Removes index 2, where the insert had pushed the highlighted entry 2; the count goes from 3
    // to 4 and back.
    Press(&obj->remove);
    EXPECT_EQ(Entries(), "1 255 3 0 0 0 0 0 0 0");
    EXPECT_EQ(rl.count, 3);
}

TEST_F(ReorderList, MovesStopAtTheEndsAndTheHighlightSnapsBackFromEmptySlots)
{
    Open(3, 0, 5);
    Press(&obj->up);
    EXPECT_EQ(Entries(), "1 2 3 0 0");
    Press(&obj->down);
    EXPECT_EQ(Entries(), "2 1 3 0 0");
    EXPECT_EQ(rl.selected, 1);
    Press(&obj->down);
    // The limit is the last of the three entries, not the last of the five slots.
    Press(&obj->down);  // already last
    EXPECT_EQ(Entries(), "2 3 1 0 0");
    GUI_SetSelected(&obj->up.header);
    // Index 3 is empty, so the highlight returns to 2, the last used entry, in both rl and the
    // list box.
    tap(BUT_RIGHT);  // the list box: onto an empty slot
    EXPECT_EQ(rl.selected, 2);
    EXPECT_EQ(obj->list.selected, 2);
}

TEST_F(ReorderList, CopyToOverwritesTheTargetEntry)
{
    Open(3, 0, 3);
    GUI_SetSelected(&obj->copyto.header);
    tap(BUT_LEFT);  // the copy target one entry on
    tap(BUT_LEFT);
    EXPECT_EQ(rl.copyto, 2);
    Press(&obj->copy);
    // Entry 0, the highlighted one, is written over index 2, so value 1 now appears twice.
    EXPECT_EQ(Entries(), "1 2 1");
}

TEST_F(ReorderList, SaveHandsTheListBackAndExitHandsNull)
{
    Open(2, 0, 4);
    Press(&obj->down);
    Press(&obj->save);
    EXPECT_EQ(calls, 1);
    // The callback gets the caller's own array, edited in place, not a copy.
    EXPECT_EQ(returned, list);
    EXPECT_EQ(list[0], 2);
    Open(2, 0, 4);
    Press(&obj->down);
    tap(BUT_EXIT);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(returned, nullptr);
    EXPECT_TRUE(GUI_IsEmpty());
}

TEST_F(ReorderList, GoldenScreen)
{
    Open(4, 1, 10);
    Press(&obj->insert);
    GUI_SetSelected(&obj->up.header);
    draw();
    EXPECT_TRUE(golden_screen("page_reorder_list"));
}
}  // namespace
