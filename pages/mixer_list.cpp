// The "Mixer" page: the used output channels then the ten virtual channels, two per
// screen, each with its name, template, first source and rate switches.
#include "config/display.h"
#include "config/ini.h"
#include "mixer/inputs.h"
#include "mixer/mixer.h"
#include "mixer/mixer_config.h"
#include "pages/mixer_page.h"
#include "pages/pages.h"
#include "protocol/protocol.h"
#include "services/buttons.h"
#include <stdio.h>
#include <string.h>

// Shows the mixer destinations as a scrolling list of two entries and moves a selection over four
// cells, a name and a template per entry. Key presses change the cell, and a move past the screen
// goes through scroll_to, which rebuilds the screen from a new top entry. Widgets carry the
// destination number in their data pointer, and their callbacks read the model afresh from it. The
// editors opened from here share mixmem with the list, and PAGE_MixerInit clears it, so the
// position survives in file statics.
#define DEFAULT_FONT (Display.styles[STYLE_DEFAULT])
#define TINY_FONT (Display.styles[STYLE_TINY])
#define objs (&gui_objs.u.mixpage.u.list)
#define mixmem (&pagemem.mixer_page)

#define VIRTNAME_MAX 9

static u8 top_channel;  // scroll position kept while the page is away
// Runs from 0 to 3: 2 is the name of the second entry, 3 its template.
static u8 selectedIdx;  // selected cell on screen: entry * 2, + 1 for the template
// Static because the keyboard is given its address and outlives the callback that opens it.
static s32 keyboard_result;

static u8 list_action_cb(u32 buttons, u8 flags, void *data);

// List index to destination: the used output channels, then the virtual channels.
static int dest_of(int index)
{
    // With 6 channels in use, index 5 is destination 5 and index 6 is NUM_OUT_CHANNELS, the first
    // virtual channel.
    return index < Model.num_channels ? index : index - Model.num_channels + NUM_OUT_CHANNELS;
}

static int heli_has_cyclic(void)
{
    if (Model.type != MODELTYPE_HELI)
        return 0;
    for (int ch = 0; ch < Model.num_channels && ch < NUM_OUT_CHANNELS; ch++)
        if (Model.templates[ch] >= MIXERTEMPLATE_CYC1 && Model.templates[ch] <= MIXERTEMPLATE_CYC3)
            return 1;
    return 0;
}

static int is_cyclic_input(int dest)
{
    // The first three virtual channels count as cyclic inputs only while a used output channel of
    // a heli has a cyclic template.
    return dest >= NUM_OUT_CHANNELS && dest < NUM_OUT_CHANNELS + 3 && heli_has_cyclic();
}

// data is the destination number itself, not an address. The text is built in the page's shared
// tmpstr, so the next callback that writes there replaces it.
const char *MIXPAGE_ChanNameProtoCB(struct GuiObject *obj, const void *data)
{
    (void)obj;
    static const char *const cyc[] = {"AIL", "ELE", "COL"};
    int ch = (int)(uintptr_t)data;
    char *out = mixmem->tmpstr;
    if (is_cyclic_input(ch)) {
        snprintf(out, sizeof(mixmem->tmpstr), "%s-%s", "CYC", cyc[ch - NUM_OUT_CHANNELS]);
        return out;
    }
    // The range test comes first, so limits is not read for a virtual channel.
    int reversed = ch < NUM_OUT_CHANNELS && (Model.limits[ch].flags & CH_REVERSE);
    // The cast turns a negative protocol into a huge number, so one comparison rejects both ends
    // of the range.
    const u8 *map = (unsigned)Model.protocol < PROTOCOL_COUNT ? ProtocolChannelMap[Model.protocol] : NULL;
    char name[INPUT_NAME_LEN];
    if (map && ch < PROTO_MAP_LEN) {
        INPUT_SourceNameAbbrevSwitch(name, map[ch]);
        // A reversed ch 2 whose mapped source abbreviates to THR reads "!3-THR".
        snprintf(out, sizeof(mixmem->tmpstr), "%s%d-%s", reversed ? "!" : "", ch + 1, name);
        return out;
    }
    INPUT_SourceName(name, (unsigned)(ch + SRC_CH1));
    snprintf(out, sizeof(mixmem->tmpstr), "%s%s", reversed ? "!" : "", name);
    return out;
}

static const char *template_text_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    return MIXER_TemplateName(MIXER_GetTemplate((int)(uintptr_t)data));
}

// The source of the first mixer, and the switches of an expo & rates group.
static const char *src_text_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    struct Mixer m;
    if (MIXER_GetMixers((int)(uintptr_t)data, &m, 1) == 0)
        return "";
    return INPUT_SourceName(mixmem->tmpstr, m.src);
}

static const char *sw_text_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    // The low byte is the destination and the bits above it the mixer: 0x204 is the third mixer of
    // destination 4.
    int dest = (int)(uintptr_t)data & 0xff;
    int which = (int)(uintptr_t)data >> 8;  // 1 second mixer, 2 third
    struct Mixer m[3];
    int n = MIXER_GetMixers(dest, m, 3);
    // The count is tested first, because entries of m beyond n were not filled in. A mixer with
    // another source or destination than the first is not taken as a rate of the same group.
    if (n <= which || m[which].src != m[0].src || m[which].dest != m[0].dest || !m[which].sw)
        return "";
    return INPUT_SourceName(mixmem->tmpstr, m[which].sw);
}

static void limits_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    int ch = (int)(uintptr_t)data;
    MIXER_GetLimit(ch, &mixmem->limit);
    // PAGE_MixerEvent later stores the edited limit under this channel, so both must be set before
    // the editor opens.
    mixmem->channel = (u8)ch;
    MIXPAGE_EditLimits();
}

static void virtname_done_cb(struct GuiObject *obj, void *data)
{
    (void)data;
    GUI_RemoveObj(obj);
    // The channel and the typed text must be used before PAGE_MixerInit, which zeroes the page
    // state holding them.
    int v = mixmem->channel - NUM_OUT_CHANNELS;
    // With a result other than 1 the old name stays.
    if (keyboard_result == 1)
        snprintf(Model.virtname[v], sizeof(Model.virtname[v]), "%.9s", ini_trim_value(mixmem->tmpstr));
    PAGE_MixerInit(0);
}

static void virtname_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    int dest = (int)(uintptr_t)data;
    int v = dest - NUM_OUT_CHANNELS;
    mixmem->channel = (u8)dest;
    PAGE_NewScreen(NULL, 1, NULL);  // the keyboard takes the keys
    // An unnamed channel starts from its 1-based number, so the first one offers "Virt1".
    if (Model.virtname[v][0])
        snprintf(mixmem->tmpstr, sizeof(mixmem->tmpstr), "%s", Model.virtname[v]);
    else
        snprintf(mixmem->tmpstr, sizeof(mixmem->tmpstr), "Virt%d", v + 1);
    keyboard_result = 0;
    GUI_CreateKeyboard(&objs->keyboard, KEYBOARD_ALPHA, mixmem->tmpstr, VIRTNAME_MAX, virtname_done_cb, &keyboard_result);
}

static void template_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    MIXPAGE_EditMixers((int)(uintptr_t)data);
}

static void draw_entry(int e, int index)
{
    int dest = dest_of(index);
    // Entry 0 has its rows at 13 and 26, entry 1 at 39 and 52.
    int y = 13 + 26 * e;
    void *data = (void *)(uintptr_t)dest;
    // A copy, so the style changes below leave the shared display font alone.
    struct LabelDesc desc = DEFAULT_FONT;
    desc.style = LABEL_LEFT;
    // This choice must agree with name_selectable: for a cyclic input name[e] is not created here
    // and must not be selected.
    if (is_cyclic_input(dest))
        GUI_CreateLabelBox(&objs->cyc_name[e], 0, (u16)y, 50, 12, &desc, MIXPAGE_ChanNameProtoCB, NULL, data);
    else
        GUI_CreateButtonPlateText(&objs->name[e], 0, (u16)y, 50, 12, &desc, MIXPAGE_ChanNameProtoCB, 0,
                                  dest < NUM_OUT_CHANNELS ? limits_press_cb : virtname_press_cb, data);
    desc.style = LABEL_CENTER;
    GUI_CreateButtonPlateText(&objs->tmpl[e], 52, (u16)y, 70, 12, &desc, template_text_cb, 0, template_press_cb, data);
    desc.style = LABEL_LEFT_ROW;
    struct Mixer m;
    if (MIXER_GetMixers(dest, &m, 1))
        GUI_CreateLabelBox(&objs->src[e], 0, (u16)(y + 13), 50, 12, &desc, src_text_cb, NULL, data);
    if (MIXER_GetTemplate(dest) == MIXERTEMPLATE_EXPO_DR) {
        GUI_CreateLabelBox(&objs->sw1[e], 52, (u16)(y + 13), 35, 12, &desc, sw_text_cb, NULL,
                           (void *)(uintptr_t)(dest | 1 << 8));
        GUI_CreateLabelBox(&objs->sw2[e], 89, (u16)(y + 13), 30, 12, &desc, sw_text_cb, NULL,
                           (void *)(uintptr_t)(dest | 2 << 8));
    }
}

static int name_selectable(int e) { return !is_cyclic_input(dest_of(mixmem->top_channel + e)); }

// Selects the cell selectedIdx, skipping a name cell that cannot be selected.
static void select_cell(void)
{
    // One step is enough, as the template cell after it is a button for any destination.
    if (!(selectedIdx & 1) && !name_selectable(selectedIdx / 2))
        selectedIdx++;
    int e = selectedIdx / 2;
    GUI_SetSelected(selectedIdx & 1 ? (struct GuiObject *)&objs->tmpl[e] : (struct GuiObject *)&objs->name[e]);
    top_channel = mixmem->top_channel;
    // The bar follows the selected entry, not the top of the screen.
    GUI_SetScrollbar(&objs->scrollbar, (u8)(mixmem->top_channel + selectedIdx / 2));
}

static void draw_list(void)
{
    PAGE_NewScreen(list_action_cb, 0, "Mixer");
    for (int e = 0; e < mixmem->entries_per_page; e++)
        draw_entry(e, mixmem->top_channel + e);
    GUI_CreateScrollbar(&objs->scrollbar, 124, 12, 52, (u8)(Model.num_channels + NUM_VIRT_CHANNELS), NULL, NULL, NULL);
    // Comes last because it selects one of the buttons and sets the scrollbar created above.
    select_cell();
}

static void scroll_to(int top, int cell)
{
    mixmem->top_channel = (u8)top;
    selectedIdx = (u8)cell;
    draw_list();
}

static void cell_down(void)
{
    if (selectedIdx == 3) {
        // The list moves by one entry, so the old second entry becomes the first and cell 2 is the
        // name of the newly shown one.
        if (mixmem->top_channel < mixmem->max_scroll)
            scroll_to(mixmem->top_channel + 1, 2);
        return;
    }
    selectedIdx++;
    select_cell();
}

static void cell_up(void)
{
    int first = name_selectable(0) ? 0 : 1;
    if (selectedIdx <= first) {
        if (mixmem->top_channel > 0)
            scroll_to(mixmem->top_channel - 1, 1);
        return;
    }
    selectedIdx--;
    // The name is skipped upwards here, since select_cell would skip it downwards, back to the
    // template just left: from 3 past a cyclic name at 2 to 1.
    if (!(selectedIdx & 1) && !name_selectable(selectedIdx / 2))
        selectedIdx--;
    select_cell();
}

static void page_down(void)
{
    // A whole screen on from the top, whichever entry is selected: counting from the
    // selected second entry would skip the channel after the screen.
    int n = mixmem->top_channel + MIXPAGE_ENTRIES;
    // With a max_scroll of 14, top 12 moves to 14 and its first cell, while top 13 would reach 15
    // and so stops at 14 on the last cell.
    if (n > mixmem->max_scroll)
        scroll_to(mixmem->max_scroll, 3);
    else
        scroll_to(n, 0);
}

static void page_up(void)
{
    int n = mixmem->top_channel - MIXPAGE_ENTRIES;
    if (n < 0)
        scroll_to(0, 0);
    else
        scroll_to(n, 3);
}

static u8 list_action_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // Other events, such as a release, are answered with 1 without moving anything.
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if ((buttons & CHAN_ButtonMask(BUT_EXIT)))
        PAGE_ChangeByID(PAGEID_MENU, -1);
    else if ((buttons & CHAN_ButtonMask(BUT_DOWN)))
        cell_down();
    else if ((buttons & CHAN_ButtonMask(BUT_UP)))
        cell_up();
    else if ((buttons & CHAN_ButtonMask(BUT_RIGHT)))
        page_down();
    else if ((buttons & CHAN_ButtonMask(BUT_LEFT)))
        page_up();
    else
        return 0;
    return 1;
}

void PAGE_MixerInit(int page)
{
    (void)page;
    // This also clears editor_open and curve_open, so PAGE_MixerEvent stops redrawing graphs once
    // the list is back.
    memset(mixmem, 0, sizeof(*mixmem));
    mixmem->entries_per_page = MIXPAGE_ENTRIES;
    mixmem->max_scroll = (u8)(Model.num_channels + NUM_VIRT_CHANNELS - MIXPAGE_ENTRIES);
    // The kept position can lie past the end when the model now has fewer channels.
    mixmem->top_channel = top_channel > mixmem->max_scroll ? mixmem->max_scroll : top_channel;
    if (selectedIdx > 3)
        selectedIdx = 0;
    draw_list();
}

void MIXPAGE_Reset(void)
{
    top_channel = 0;
    selectedIdx = 0;
    keyboard_result = 0;
}

void PAGE_MixerEvent(void)
{
    // Limit edits reach the model here, from the page's working copy, whether or not the mixer
    // editor is open.
    if (mixmem->are_limits_changed) {
        mixmem->are_limits_changed = 0;
        MIXER_SetLimit(mixmem->channel, &mixmem->limit);
    }
    if (!mixmem->editor_open || mixmem->curve_open)
        return;
    u8 t = mixmem->cur_template;
    if (t != MIXERTEMPLATE_SIMPLE && t != MIXERTEMPLATE_EXPO_DR && t != MIXERTEMPLATE_COMPLEX)
        return;
    // The graphs are redrawn only when the call reports a change in the page's copy of the inputs.
    if (MIXER_GetCachedInputs(mixmem->raw_copy, 100))
        MIXPAGE_RedrawGraphs();
}
