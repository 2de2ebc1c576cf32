// "Channel monitor": output channels and stick inputs as numbers and bars, two per row.
#include "pages/chan_monitor.h"
#include "pages/pages.h"
#include "gui/gui.h"
#include "config/display.h"
#include "core/model.h"
#include "mixer/inputs.h"
#include "services/buttons.h"
#include <stdio.h>
#include <string.h>

// Shows live percentages two to a row in one scrollable list, with cp->type choosing between
// output channels and stick inputs. The row callback builds the objects of a row, and their
// callbacks find their value through an index carried in the data pointer. The event handler is
// the link to the live data: it refreshes the cache in cp->values and asks for redraws, while the
// bar and number callbacks read only that cache. Left and Right rebuild the page for the other
// view.
static struct chantest_page *const cp = &pagemem.chantest_page;
static struct chantest_obj *const gp = &gui_objs.u.chantest;

enum { VIEW_CHANNELS = 0, VIEW_INPUTS, VIEW_BUTTONS };
#define BAR_RANGE 125  // percent either way: a channel at its 150 % limit pins the bar

static s32 current_value(int i)
{
    // raw is indexed by source number, where 0 means no source, so input 0 is raw[1]; Channels
    // starts at 0. Dividing by 100 turns 10000 into 100 percent and drops fractions toward zero.
    return cp->type == VIEW_INPUTS ? raw[i + 1] / 100 : Channels[i] / 100;
}

static s32 bar_cb(void *data) { return cp->values[(intptr_t)data]; }

static const char *value_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    // name_cb writes the same buffer, so a returned text holds only until either callback runs
    // again.
    snprintf(cp->tmpstr, sizeof(cp->tmpstr), "%d", cp->values[(intptr_t)data]);
    return cp->tmpstr;
}

static const char *name_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    int i = (int)(intptr_t)data;
    if (cp->type == VIEW_INPUTS)
        return INPUT_SourceName(cp->tmpstr, i + 1);
    snprintf(cp->tmpstr, sizeof(cp->tmpstr), "%d", i + 1);
    return cp->tmpstr;
}

// Objects of value i in relative row k use slot 2k + (i & 1).
static void draw_chan(int i, int relrow, int y)
{
    int x = (i & 1) ? 63 : 0;
    int slot = relrow * 2 + (i & 1);
    // With the 4 pixel bar below, the text must fit the row heights given to the scrollable: 12 +
    // 4 in 17, or 7 + 4 in 12.
    int h = cp->type == VIEW_INPUTS ? 12 : 7;
    const struct LabelDesc *name_desc =
        cp->type == VIEW_INPUTS ? &Display.styles[STYLE_DEFAULT] : &Display.styles[STYLE_MICRO];
    void *data = (void *)(intptr_t)i;
    GUI_CreateLabelBox(&gp->name[slot], x, y, 0, h, name_desc, name_cb, NULL, data);
    GUI_CreateLabelBox(&gp->value[slot], x + 37, y, 23, h, &Display.styles[STYLE_MICRO],
                       value_cb, NULL, data);
    GUI_CreateBarGraph(&gp->bar[slot], x, y + h, 59, 4, -BAR_RANGE, BAR_RANGE, BAR_HORIZONTAL,
                       bar_cb, data);
}

static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    // The second bound leaves the right half empty for an odd count: with 7 values, row 3 draws
    // only index 6.
    for (int i = absrow * 2; i < absrow * 2 + 2 && i < cp->num_bars; i++)
        draw_chan(i, relrow, y);
    return 0;
}

static void show_bar_page(int n)
{
    cp->num_bars = (u8)n;
    // Clears the other view's numbers; the next event then sees every nonzero value as changed.
    memset(cp->values, 0, sizeof(cp->values));
    GUI_CreateLabelBox(&gp->title, 0, 0, 50, 12, &Display.styles[STYLE_DEFAULT], NULL, NULL,
                       cp->type == VIEW_INPUTS ? "Stick input" : "Channel output");
    GUI_CreateRect(&gp->line, 0, 12, 128, 1, &labelDesc);
    GUI_CreateScrollable(&gp->scrollable, 0, 13, 128, 47, cp->type == VIEW_INPUTS ? 17 : 12,
                         (n + 1) / 2, row_cb, NULL, NULL, NULL);  // nothing to select
    GUI_CreateLabelBox(&gp->indicator, 118, 0, 10, 7, &Display.styles[STYLE_MICRO], NULL, NULL,
                       cp->type == VIEW_INPUTS ? "<-" : "->");
}

static void switch_view(int type)
{
    // Both views build in the same gp objects, so the old ones are removed first. The type must be
    // set before show_bar_page, which picks title and row height from it.
    PAGE_RemoveAllObjects();
    cp->type = type;
    show_bar_page(type == VIEW_INPUTS ? NUM_INPUTS : Model.num_channels);
}

u8 PAGE_ChantestAction(u32 button, u8 flags, void *data)
{
    (void)data;
    if (!(flags & BUTTON_PRESS) || (flags & BUTTON_LONGPRESS))
        return 1;
    if (button & CHAN_ButtonMask(BUT_EXIT)) {
        labelDesc.font = Display.styles[STYLE_DEFAULT].font;
        PAGE_ChangeByID(PAGEID_MENU, -1);
        return 1;
    }
    if ((button & CHAN_ButtonMask(BUT_RIGHT)) && cp->type == VIEW_CHANNELS) {
        switch_view(VIEW_INPUTS);
        return 1;
    }
    if ((button & CHAN_ButtonMask(BUT_LEFT)) && cp->type == VIEW_INPUTS) {
        switch_view(VIEW_CHANNELS);
        return 1;
    }
    return 0;
}

void PAGE_ChantestInit(int page)
{
    (void)page;
    cp->type = VIEW_CHANNELS;
    show_bar_page(Model.num_channels);
}

void PAGE_ChantestEvent(void)
{
    if (cp->type == VIEW_BUTTONS)
        return;
    int first = GUI_ScrollableCurrentRow(&gp->scrollable);
    int visible = GUI_ScrollableVisibleRows(&gp->scrollable);
    for (int i = 0; i < cp->num_bars; i++) {
        s32 v = current_value(i);
        if (v == cp->values[i])
            continue;
        // Stored for rows out of view too, so they show a current value when scrolled in.
        cp->values[i] = (s16)v;
        int row = i / 2;
        if (row < first || row >= first + visible)
            continue;
        // Must match the slot formula in draw_chan: with first = 2, value 7 is in row 3 and uses
        // slot 3.
        int slot = (row - first) * 2 + (i & 1);
        _GUI_Redraw((struct GuiObject *)&gp->bar[slot]);
        _GUI_Redraw((struct GuiObject *)&gp->value[slot]);
    }
}


