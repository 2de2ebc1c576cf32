// The "Model setup" page: one scrollable list of rows, each a caption and a value
// selector or button that changes Model in place.
#include "pages/model_setup.h"
#include "config/display.h"
#include "config/ini.h"
#include "config/model.h"
#include "core/hardware.h"
#include "mixer/channel_order.h"
#include "mixer/inputs.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include "pages/dialogs.h"
#include "pages/model_load.h"
#include "pages/pages.h"
#include "pages/value_rows.h"
#include "protocol/protocol.h"
#include "screen/font.h"
#include "services/buttons.h"
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define DEFAULT_FONT (Display.styles[STYLE_DEFAULT])
#define TINY_FONT (Display.styles[STYLE_TINY])
#define objs (&gui_objs.u.modelpage)
// Row callbacks format into modelmem->text and return that buffer, and the name keyboard edits in
// it too, so a returned string holds only until the next of them runs. The fixed ID has its own
// buffer, fixed_id_text, because its button text must outlast those calls.
#define modelmem (&pagemem.model_page)

// The protocol row has no label and puts a selector of VALUE_W at x 0. It ends at 59, just before
// the bind button at 63, so a VALUE_W above 63 would make the two overlap.
#define VALUE_X 63
#define VALUE_W 59
#define SUB_VALUE_W 60
#define ROW_H 13
#define NUM_ROWS 10
#define NAME_KEYBOARD_MAX 20
#define FIXED_ID_MAX 999999

// The numbers are list positions: row_labels is indexed by them, row_cb and getobj_cb switch on
// them, and NUM_ROWS must equal their count.
enum { ROW_FILE, ROW_NAME, ROW_ICON, ROW_TYPE, ROW_TXPOWER, ROW_PPMIN, ROW_PROTOCOL,
       ROW_FIXEDID, ROW_CHANNELS, ROW_MIXERGUI };

// Both the name and the fixed ID keyboard report through this one flag. Each press handler zeroes
// it before creating its keyboard, so closing without DONE leaves Model as it was.
static s32 callback_result;   // 1 when a keyboard closed with DONE

// The first three entries stand in the order of LOADSAVE_LOAD, LOADSAVE_COPY and
// LOADSAVE_TEMPLATE, because file_press_cb passes the index on as the chooser's mode. Reset, at
// index 3, is handled there without a chooser.
static const char *const file_texts[] = {"Load...", "Copy To...", "Template..", "Reset"};
static const char *const type_texts[] = {"Heli", "Plane"};
static const char *const ppmin_texts[] = {"None", "Channel", "Stick", "Extend"};

static u8 subpage_cb(u32 buttons, u8 flags, void *data);

// Takes the row's number in the whole list, not its place on the screen. A row with no object at
// the moment is skipped, so callers need not know whether it is scrolled into view.
static void redraw_row(int row, int col)
{
    struct GuiObject *obj = GUI_GetScrollableObj(&objs->scrollable, row, col);
    if (obj)
        GUI_Redraw(obj);
}

// Cuts text to the button's width, ending it in "..".
static const char *show_text_cb(struct GuiObject *obj, const void *data)
{
    // The copy is what gets shortened, so the caller's string, such as Model.name, stays whole.
    snprintf(modelmem->text, sizeof(modelmem->text), "%s", (const char *)data);
    LCD_SetFont(DEFAULT_FONT.font);
    for (;;) {
        u16 w, h;
        LCD_GetStringDimensions((const u8 *)modelmem->text, &w, &h);
        int n = (int)strlen(modelmem->text);
        // Two pixels of the button's width are kept free of text.
        if (w + 2 <= obj->box.width)
            break;
        // A dot left by the previous pass is not counted, so each later pass drops two more
        // characters of the text. "ABCDEFGH" becomes "ABCDE..", then "ABC..", then "A..".
        if (n > 0 && modelmem->text[n - 1] == '.')
            n--;
        // Fewer than three characters leave no room for the replacement below, which writes at n -
        // 3. The loop then ends even if the text is still too wide, which also guarantees that it
        // ends at all.
        if (n < 3)
            break;
        modelmem->text[n - 3] = '.';
        modelmem->text[n - 2] = '.';
        modelmem->text[n - 1] = '\0';
    }
    return modelmem->text;
}

/* ---- rows ---- */

static const char *file_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    modelmem->file_state = (u8)GUI_TextSelectHelper(modelmem->file_state, 0, 3, (s8)dir, 1, 1, NULL);
    return file_texts[modelmem->file_state];
}

// Reset acts at once and redraws every object, since any row may show a changed value. The other
// three choices open the chooser, which comes back through PAGE_Reopen; the current row is saved
// before the screen is replaced.
static void file_press_cb(struct GuiObject *obj, void *data)
{
    (void)obj;
    (void)data;
    if (modelmem->file_state == 3) {
        CONFIG_ResetModel();
        CONFIG_SaveModelIfNeeded();
        GUI_RedrawAllObjects();
        return;
    }
    PAGE_SaveRow();
    MODELPage_ShowLoadSave(modelmem->file_state, PAGE_Reopen);
}

// Runs when the keyboard closes, with DONE or without. Either way the keyboard is removed and the
// page rebuilt; the name is stored and saved only after DONE. At most 23 characters are taken from
// the trimmed text, and a name that trims to nothing becomes, for model 5, "Model5".
static void name_done_cb(struct GuiObject *obj, void *data)
{
    (void)data;
    GUI_RemoveObj(obj);
    if (callback_result == 1) {
        snprintf(Model.name, sizeof(Model.name), "%.23s", ini_trim_value(modelmem->text));
        if (!Model.name[0])  // as loading names a model without a name
            snprintf(Model.name, sizeof(Model.name), "Model%d", Transmitter.current_model);
        CONFIG_SaveModelIfNeeded();
    }
    PAGE_Reopen(-1);
}

// The keyboard edits a copy of the name in modelmem->text, and name_done_cb alone writes it back
// to Model.name.
static void name_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    PAGE_SaveRow();
    PAGE_NewScreen(NULL, 1, NULL);  // the keyboard takes the keys
    snprintf(modelmem->text, sizeof(modelmem->text), "%s", Model.name);
    callback_result = 0;
    GUI_CreateKeyboard(&objs->keyboard, KEYBOARD_ALPHA, modelmem->text, NAME_KEYBOARD_MAX, name_done_cb,
                       &callback_result);
}

// Shows the icon's file name without the MODEL_ICON_PREFIX and from the first dot on: the prefix
// followed by "jet.bmp" shows as "jet". A model without an icon shows "Default".
static const char *icon_text_cb(struct GuiObject *obj, const void *data)
{
    (void)data;
    if (!Model.icon[0])
        return show_text_cb(obj, "Default");
    const char *name = Model.icon;
    if (!strncmp(name, MODEL_ICON_PREFIX, strlen(MODEL_ICON_PREFIX)))
        name += strlen(MODEL_ICON_PREFIX);
    // The name is cut in a local buffer because Model.icon must keep its full path, and because
    // show_text_cb writes to modelmem->text, which therefore should not be its source as well.
    char cut[sizeof(Model.icon)];
    snprintf(cut, sizeof(cut), "%.*s", (int)sizeof(cut) - 1, name);
    char *dot = strchr(cut, '.');
    if (dot)
        *dot = '\0';
    return show_text_cb(obj, cut);
}

static void icon_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    PAGE_SaveRow();
    MODELPage_ShowLoadSave(LOADSAVE_ICON, PAGE_Reopen);
}

// Steps the type and keeps dependent settings in line with it. A plane cannot use the standard
// mixer, so choosing it forces MIXER_ADVANCED, and the mixer row is redrawn because its text may
// now differ. Pressing is enabled only for a helicopter, the one type type_press_cb opens a page
// for.
static const char *type_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)data;
    u8 changed;
    Model.type = (enum ModelType)GUI_TextSelectHelper(Model.type, 0, MODELTYPE_LAST, (s8)dir, 1, 1, &changed);
    if (changed) {
        if (Model.type == MODELTYPE_PLANE)
            Model.mixer_mode = MIXER_ADVANCED;
        GUI_TextSelectEnablePress((struct guiTextSelect *)obj, Model.type == MODELTYPE_HELI);
        redraw_row(ROW_MIXERGUI, 0);
    }
    return type_texts[Model.type == MODELTYPE_PLANE];
}

static void type_press_cb(struct GuiObject *obj, void *data)
{
    (void)obj;
    (void)data;
    if (Model.type != MODELTYPE_HELI)
        return;
    PAGE_SaveRow();
    MODELPAGE_Config();
}

// Without a power amplifier the row shows a fixed text and returns before the helper, so the
// stored power cannot be stepped. A change made here is also kept in last_txpower, from which
// change_protocol restores it when a later protocol has an amplifier.
static const char *txpower_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    if (!PROTOCOL_HasPowerAmp(Model.protocol))
        return "Default";
    u8 changed;
    Model.tx_power = (enum TxPower)GUI_TextSelectHelper(Model.tx_power, 0, TXPOWER_LAST - 1, (s8)dir, 1, 1, &changed);
    if (changed)
        modelmem->last_txpower = (u8)Model.tx_power;
    return RADIO_TX_POWER_VAL[Model.tx_power];
}

// Works on a local mode while Model.ppmin_mode still holds the old one, since both are needed to
// tell whether input starts or stops. Model takes the new mode only at the end.
static const char *ppmin_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)data;
    u8 changed;
    u8 mode = (u8)GUI_TextSelectHelper(Model.ppmin_mode, PPM_IN_OFF, PPM_IN_SOURCE, (s8)dir, 1, 1, &changed);
    if (changed) {
        // PPM input starts on leaving PPM_IN_OFF and stops on returning to it. A step between two
        // active modes calls neither.
        if (Model.ppmin_mode == PPM_IN_OFF)
            PPMin_Start();
        else if (mode == PPM_IN_OFF)
            PPMin_Stop();
        // The two trainer modes read ppm_map differently, so a map made for one is meaningless in
        // the other and is rebuilt. Filling the bytes with -1 sets each s8 entry to -1, which the
        // channel mode shows as "None".
        if (mode == PPM_IN_TRAIN1 || mode == PPM_IN_TRAIN2)
            memset(Model.ppm_map, -1, sizeof(Model.ppm_map));
        // Entries are channel numbers from 0, each input feeding the channel of the same number.
        // With 4 model channels, entries 0 to 3 are set and the rest stay -1.
        if (mode == PPM_IN_TRAIN1)
            for (int i = 0; i < Model.num_channels && i < MAX_PPM_IN_CHANNELS; i++)
                Model.ppm_map[i] = (s8)i;
        // Entries are source numbers, which start at 1 because 0 means no source: the first input
        // gets 1, the second 2, up to NUM_STICK_SOURCES.
        if (mode == PPM_IN_TRAIN2)
            for (int i = 0; i < NUM_STICK_SOURCES; i++)
                Model.ppm_map[i] = (s8)(i + 1);
        GUI_TextSelectEnablePress((struct guiTextSelect *)obj, mode != PPM_IN_OFF);
        Model.ppmin_mode = mode;
    }
    return ppmin_texts[Model.ppmin_mode];
}

static void ppmin_press_cb(struct GuiObject *obj, void *data)
{
    (void)obj;
    (void)data;
    if (Model.ppmin_mode == PPM_IN_OFF)
        return;
    PAGE_SaveRow();
    MODELTRAIN_Config();
}

static int has_options(void) { return PROTOCOL_NumOptions(PROTOCOL_GetOptions()) > 0; }

// The new protocol is loaded but not started: the pilot binds or reloads to start it.
static void change_protocol(enum Protocol protocol)
{
    // The old number is needed after Model.protocol is overwritten, to compare channel orders and
    // to tell the dialog what the channels were laid out for.
    int old = Model.protocol;
    // The old protocol is shut down while Model.protocol still names it. The new one is loaded
    // before its default channel count is asked for, as that call takes no protocol and depends on
    // the current one.
    PROTOCOL_DeInit();
    Model.protocol = protocol;
    PROTOCOL_Load();
    Model.num_channels = (u8)PROTOCOL_DefaultNumChannels();
    Model.tx_power = PROTOCOL_HasPowerAmp(protocol) ? (enum TxPower)modelmem->last_txpower : TXPOWER_150mW;
    // Option values are stored by position, and each protocol has its own list, so old values
    // would be read as unrelated options.
    memset(Model.proto_opts, 0, sizeof(Model.proto_opts));
    redraw_row(ROW_CHANNELS, 0);
    redraw_row(ROW_TXPOWER, 0);
    // A standard mixer is reordered without asking. An advanced one was laid out by the user, so a
    // dialog is shown, and only if the two protocols order their channels differently.
    if (Model.mixer_mode == MIXER_STANDARD)
        STDMIXER_SetChannelOrderByProtocol();
    else if (CHORDER_Differ(PROTOCOL_ChannelOrder(old), PROTOCOL_ChannelOrder(protocol)))
        PAGE_ShowChannelOrderDialog(old);  // the channels would change meaning
    // Column 1 is the bind button, whose text depends on whether the protocol binds by itself.
    redraw_row(ROW_PROTOCOL, 1);
}

// Steps through the protocols, running the full change at each step and then enabling the press
// only if the new protocol has options. A leading "*" marks a protocol whose module is not
// present.
static const char *protocol_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)data;
    u8 changed;
    int protocol = GUI_TextSelectHelper(Model.protocol, PROTOCOL_NONE, PROTOCOL_COUNT - 1, (s8)dir, 1, 1, &changed);
    if (changed) {
        change_protocol((enum Protocol)protocol);
        GUI_TextSelectEnablePress((struct guiTextSelect *)obj, has_options());
    }
    if (Model.protocol == PROTOCOL_NONE)
        return "None";
    if (!PROTOCOL_HasModule(Model.protocol)) {
        snprintf(modelmem->text, sizeof(modelmem->text), "*%s", ProtocolNames[Model.protocol]);
        return modelmem->text;
    }
    return ProtocolNames[Model.protocol];
}

static void protocol_press_cb(struct GuiObject *obj, void *data)
{
    (void)obj;
    (void)data;
    if (!has_options())
        return;
    PAGE_SaveRow();
    MODELPROTO_Config();
}

static const char *bind_text_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    return PROTOCOL_AutoBindEnabled() ? "Re-Init" : "Bind";
}

static void bind_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    PROTOCOL_BindPressed();
}

// Text without digits converts to 0, which the page treats as no fixed ID and shows as "None".
// Leading zeros vanish: "001234" gives 1234.
static void fixedid_done_cb(struct GuiObject *obj, void *data)
{
    (void)data;
    if (callback_result == 1)
        Model.fixed_id = (u32)atoi(modelmem->fixed_id_text);
    GUI_RemoveObj(obj);
    PAGE_Reopen(-1);
}

static void fixedid_press_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    PAGE_SaveRow();
    // With no fixed ID the buffer holds the word "None", which must not reach a number keyboard.
    // It is replaced by the ID in use if that lies in 1 to 999999, else by an empty text. A set ID
    // is already there as digits from PAGE_ModelInit.
    if (Model.fixed_id == 0) {
        u32 id = PROTOCOL_CurrentID();
        if (id && id <= FIXED_ID_MAX)
            snprintf(modelmem->fixed_id_text, sizeof(modelmem->fixed_id_text), "%u", (unsigned)id);
        else
            modelmem->fixed_id_text[0] = '\0';
    }
    PAGE_NewScreen(NULL, 1, NULL);
    callback_result = 0;
    GUI_CreateKeyboard(&objs->keyboard, KEYBOARD_NUM, modelmem->fixed_id_text, FIXED_ID_MAX, fixedid_done_cb,
                       &callback_result);
}

// The upper limit comes from the current protocol, so it moves with a protocol change, which also
// resets the count to the protocol's default.
static const char *channels_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    Model.num_channels = (u8)GUI_TextSelectHelper(Model.num_channels, 1, PROTOCOL_NumChannels(), (s8)dir, 1, 1, NULL);
    snprintf(modelmem->text, sizeof(modelmem->text), "%d", Model.num_channels);
    return modelmem->text;
}

static const char *mixergui_val_cb(struct GuiObject *obj, int dir, void *data)
{
    u8 changed;
    // Only a helicopter can reach MIXER_STANDARD. For a plane the lowest and highest values are
    // the same, so the selector has nowhere to step.
    int max = Model.type == MODELTYPE_HELI ? MIXER_STANDARD : MIXER_ADVANCED;
    int mode = GUI_TextSelectHelper(Model.mixer_mode, MIXER_ADVANCED, max, (s8)dir, 1, 1, &changed);
    if (changed && mode == MIXER_STANDARD) {
        // The model must pass the check before the standard mixer takes over. If it fails, the
        // mode stays advanced and a dialog says so; if it passes, the mode is set first and then
        // the channel order is adapted to the protocol.
        if (STDMIXER_ValidateTraditionModel()) {
            Model.mixer_mode = MIXER_STANDARD;
            STDMIXER_SetChannelOrderByProtocol();
        } else {
            Model.mixer_mode = MIXER_ADVANCED;
            PAGE_ShowInvalidStandardMixerDialog(obj);
        }
    } else {
        Model.mixer_mode = (enum MixerMode)mode;
    }
    (void)data;
    return STDMIXER_ModeName(Model.mixer_mode);
}

// The protocol row has NULL because its selector stands where other rows have their label.
static const char *const row_labels[NUM_ROWS] = {
    "File", "Model name", "Icon", "Model type", "Tx power", "PPM In", NULL, "Fixed ID", "# Channels", "Mixer GUI",
};

static void add_selector(int k, int x, int y, int w, void (*press)(struct GuiObject *, void *),
                         const char *(*value)(struct GuiObject *, int, void *))
{
    GUI_CreateTextSelectPlate(&objs->ts[k], (u16)x, (u16)y, (u16)w, 12, &DEFAULT_FONT, press, value, NULL);
}

static void add_button(int k, int x, int y, const char *(*text)(struct GuiObject *, const void *),
                       void (*press)(struct GuiObject *, const void *), const void *data)
{
    GUI_CreateButtonPlateText(&objs->but[k], (u16)x, (u16)y, VALUE_W, 12, &DEFAULT_FONT, text, 0, press, data);
}

// Builds one visible row. absrow picks the content, while relrow picks the slot in the label, ts
// and but arrays, which are reused as the list scrolls. The return value is the number of
// selectable objects, 2 for the protocol row, and must agree with what getobj_cb finds.
static u8 row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    int k = relrow;
    if (row_labels[absrow])
        GUI_CreateLabelBox(&objs->label[k], 0, (u16)y, 0, 12, &DEFAULT_FONT, NULL, NULL, row_labels[absrow]);
    switch (absrow) {
    case ROW_FILE:
        add_selector(k, VALUE_X, y, VALUE_W, file_press_cb, file_val_cb);
        break;
    case ROW_NAME:
        add_button(k, VALUE_X, y, show_text_cb, name_press_cb, Model.name);
        break;
    case ROW_ICON:
        add_button(k, VALUE_X, y, icon_text_cb, icon_press_cb, NULL);
        break;
    case ROW_TYPE:
        add_selector(k, VALUE_X, y, VALUE_W, type_press_cb, type_val_cb);
        // The value callbacks set the press state only when a value changes, so a freshly built
        // selector needs it set here, as do the PPM and protocol rows.
        GUI_TextSelectEnablePress(&objs->ts[k], Model.type == MODELTYPE_HELI);
        break;
    case ROW_TXPOWER:
        add_selector(k, VALUE_X, y, VALUE_W, NULL, txpower_val_cb);
        break;
    case ROW_PPMIN:
        add_selector(k, VALUE_X, y, VALUE_W, ppmin_press_cb, ppmin_val_cb);
        GUI_TextSelectEnablePress(&objs->ts[k], Model.ppmin_mode != PPM_IN_OFF);
        break;
    case ROW_PROTOCOL:
        add_selector(k, 0, y, VALUE_W, protocol_press_cb, protocol_val_cb);
        GUI_TextSelectEnablePress(&objs->ts[k], has_options());
        add_button(k, VALUE_X, y, bind_text_cb, bind_press_cb, NULL);
        return 2;
    case ROW_FIXEDID:
        add_button(k, VALUE_X, y, show_text_cb, fixedid_press_cb, modelmem->fixed_id_text);
        break;
    case ROW_CHANNELS:
        add_selector(k, VALUE_X, y, VALUE_W, NULL, channels_val_cb);
        break;
    case ROW_MIXERGUI:
        add_selector(k, VALUE_X, y, VALUE_W, NULL, mixergui_val_cb);
        break;
    }
    return 1;
}

// Buttons rows hold a button; the protocol row a selector then its bind button.
static struct GuiObject *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    // relrow counts from the first visible row; adding that row's number gives the position in the
    // whole list, which decides the kinds of object it holds.
    int row = GUI_ScrollableCurrentRow(&objs->scrollable) + relrow;
    int has_ts = row != ROW_NAME && row != ROW_ICON && row != ROW_FIXEDID;
    int has_but = row == ROW_NAME || row == ROW_ICON || row == ROW_FIXEDID || row == ROW_PROTOCOL;
    int count = has_ts + has_but;
    // Negative columns count from the end: -1 in the protocol row becomes 1, its bind button, and
    // in a row with one object becomes 0.
    if (col < 0)
        col += count;
    if (has_ts && col == 0)
        return (struct GuiObject *)&objs->ts[relrow];
    return (struct GuiObject *)&objs->but[relrow];
}

// The page change and the sub-pages' return give the handler, the header and the row.
void PAGE_ModelInit(int page)
{
    (void)page;
    modelmem->file_state = 0;
    // Seeds the remembered power from the model, so a protocol change before any power step
    // restores the model's own value.
    modelmem->last_txpower = (u8)Model.tx_power;
    if (Model.fixed_id == 0)
        snprintf(modelmem->fixed_id_text, sizeof(modelmem->fixed_id_text), "None");
    else
        snprintf(modelmem->fixed_id_text, sizeof(modelmem->fixed_id_text), "%u", (unsigned)(Model.fixed_id % 10000000));
    // The height of 51 is what four rows take: three steps of ROW_H, 39, plus a last box 12 high.
    GUI_CreateScrollable(&objs->scrollable, 0, 13, LCD_WIDTH, 51, ROW_H, NUM_ROWS, row_cb, getobj_cb, NULL, NULL);
}

void MODELPAGE_Reset(void)
{
    callback_result = 0;
    LOADSAVE_Reset();
}

/* ---- sub-pages ---- */

static u8 subpage_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // Events that are neither a press nor a long press, such as a release, return 1 without
    // action, so letting go of EXIT does not reopen the page a second time. Of the presses, only
    // those without EXIT return 0.
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if ((buttons & CHAN_ButtonMask(BUT_EXIT))) {
        PAGE_Reopen(-1);
        return 1;
    }
    return 0;
}

// Sub-page rows use the same label and ts slots as the main list, so only one of these lists can
// exist at a time. data carries the row's index or bit number to the callbacks.
static void sub_row(int k, int y, const char *label, void (*press)(struct GuiObject *, void *),
                    const char *(*value)(struct GuiObject *, int, void *), void *data)
{
    GUI_CreateLabelBox(&objs->label[k], 0, (u16)y, 0, 12, &DEFAULT_FONT, NULL, NULL, label);
    GUI_CreateTextSelectPlate(&objs->ts[k], VALUE_X, (u16)y, SUB_VALUE_W, 12, &DEFAULT_FONT, press, value, data);
}

static struct GuiObject *sub_getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return (struct GuiObject *)&objs->ts[relrow];
}

// Helicopter swash.

static const char *swashtype_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    Model.swash_type = (enum SwashType)GUI_TextSelectHelper(Model.swash_type, 0, SWASH_TYPE_LAST - 1, (s8)dir, 1, 1, NULL);
    return MIXER_SwashType(Model.swash_type);
}

// data is the bit of swash_invert this row owns: 0 for ELE, 1 for AIL, 2 for COL. The bit is
// cleared and then set from the selector, leaving the others alone: with 101 in binary, turning
// bit 1 on gives 111.
static const char *swashinv_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    u8 bit = (u8)(uintptr_t)data;
    int inv = GUI_TextSelectHelper((Model.swash_invert >> bit) & 1, 0, 1, (s8)dir, 1, 1, NULL);
    Model.swash_invert = (u8)((Model.swash_invert & ~(1 << bit)) | (inv << bit));
    return inv ? "Inverted" : "Normal";
}

static void swashinv_press_cb(struct GuiObject *obj, void *data)
{
    Model.swash_invert ^= (u8)(1 << (uintptr_t)data);
    GUI_Redraw(obj);
}

// Plain numbers of Model on the sub-pages: the swash mixes (swashmix holds ail, ele, col),
// then the PPM pulse widths in microseconds.
#define MODEL_FIELD(f, w) (u16) offsetof(struct Model, f), w
// These values index model_rows, so both must stay in the same order. The rows go ELE, AIL, COL,
// but swashmix stores ail first, hence the indices 1, 0, 2 in the table.
enum { MIX_ELE, MIX_AIL, MIX_COL, PPM_CENTER, PPM_DELTA };
static const struct ValueRow model_rows[] = {
    {MODEL_FIELD(swashmix[1], VW_U8), 0, 0, 100, 1, 5, VF_PLAIN},
    {MODEL_FIELD(swashmix[0], VW_U8), 0, 0, 100, 1, 5, VF_PLAIN},
    {MODEL_FIELD(swashmix[2], VW_U8), 0, 0, 100, 1, 5, VF_PLAIN},
    {MODEL_FIELD(ppmin_centerpw, VW_U16), 0, 1000, 1800, 10, 50, VF_PLAIN},
    {MODEL_FIELD(ppmin_deltapw, VW_U16), 0, 100, 700, 10, 50, VF_PLAIN},
};

// data picks a table row, which gives the field's offset and width within Model. One callback thus
// serves the swash mixes and the pulse widths alike.
static const char *model_value_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    const struct ValueRow *r = &model_rows[(uintptr_t)data];
    VALROW_Step(r, &Model, dir);
    return VALROW_Text(r, &Model, modelmem->text, sizeof(modelmem->text));
}

// Row 0 is the swash type, rows 1 to 3 pass bits 0 to 2, and rows 4 to 6 pass MIX_ELE onwards. Row
// 5, "AIL Mix", gives index 1 and so edits swashmix[0].
static u8 swash_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    static const char *const labels[] = {"SwashType", "ELE Inv", "AIL Inv", "COL Inv", "ELE Mix", "AIL Mix", "COL Mix"};
    if (absrow == 0)
        sub_row(relrow, y, labels[0], NULL, swashtype_cb, NULL);
    else if (absrow <= 3)
        sub_row(relrow, y, labels[absrow], swashinv_press_cb, swashinv_cb, (void *)(uintptr_t)(absrow - 1));
    else
        sub_row(relrow, y, labels[absrow], NULL, model_value_cb, (void *)(uintptr_t)(MIX_ELE + absrow - 4));
    return 1;
}

// An airplane gets the title alone, and EXIT still leads back through subpage_cb. The 7 rows given
// to the list match the labels in swash_row_cb.
void MODELPAGE_Config(void)
{
    PAGE_NewScreen(subpage_cb, 1, Model.type == MODELTYPE_HELI ? "Helicopter" : "Airplane");
    if (Model.type != MODELTYPE_HELI)
        return;
    GUI_CreateScrollable(&objs->scrollable, 0, 13, LCD_WIDTH, 51, ROW_H, 7, swash_row_cb, sub_getobj_cb, NULL, NULL);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&objs->scrollable, 0));
}

// Protocol options.

static const char *option_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    int i = (int)(uintptr_t)data;
    const char *const *opts = PROTOCOL_GetOptions();
    struct ProtoOptionRange r;
    // An option without a range shows nothing, and its stored value is left untouched.
    if (!PROTOCOL_OptionRange(opts, i, &r))
        return "";
    u8 changed;
    Model.proto_opts[i] = (s16)GUI_TextSelectHelper(Model.proto_opts[i], r.min, r.max, (s8)dir, r.step, r.long_step, &changed);
    // The protocol is told only of real changes, so merely drawing the row does not apply the
    // options again.
    if (changed)
        PROTOCOL_SetOptions();
    return PROTOCOL_OptionValueText(opts, i, Model.proto_opts[i], modelmem->text);
}

static u8 option_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    const char *name = PROTOCOL_OptionName(PROTOCOL_GetOptions(), absrow, NULL);
    sub_row(relrow, y, name ? name : "", NULL, option_cb, (void *)(uintptr_t)absrow);
    return 1;
}

void MODELPROTO_Config(void)
{
    PAGE_NewScreen(subpage_cb, 1, ProtocolNames[Model.protocol]);
    int n = PROTOCOL_NumOptions(PROTOCOL_GetOptions());
    // Without options there is no row to select, so only the title is shown.
    if (n == 0)
        return;
    GUI_CreateScrollable(&objs->scrollable, 0, 13, LCD_WIDTH, 51, ROW_H, (u8)n, option_row_cb, sub_getobj_cb, NULL, NULL);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&objs->scrollable, 0));
}

// PPM input.

static const char *trainer_sw_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    // The selector steps the bare source number, so the invert flag is taken off first and put
    // back on the new source.
    u8 inv = SRC_IS_INV(Model.ppmin_switch);
    u8 src = (u8)GUI_TextSelectHelper(SRC_NUM(Model.ppmin_switch), 0, NUM_SOURCES, (s8)dir, 1, 1, NULL);
    Model.ppmin_switch = src ? (u8)(src | inv) : 0;  // "None" is never inverted
    return INPUT_SourceName(modelmem->text, Model.ppmin_switch);
}

static void trainer_sw_press_cb(struct GuiObject *obj, void *data)
{
    (void)data;
    if (!SRC_NUM(Model.ppmin_switch))
        return;  // "None" is never inverted: the file could not say so
    Model.ppmin_switch ^= SRC_INVERT;
    GUI_Redraw(obj);
}

static const char *num_ppmin_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    Model.num_ppmin_channels = (u8)GUI_TextSelectHelper(Model.num_ppmin_channels, 1, MAX_PPM_IN_CHANNELS, (s8)dir, 1, 1, NULL);
    snprintf(modelmem->text, sizeof(modelmem->text), "%d", Model.num_ppmin_channels);
    return modelmem->text;
}

// The meaning of an entry follows the mode: a channel from 0, or -1 for none, in PPM_IN_TRAIN1,
// and an input source number otherwise.
static const char *ppm_map_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    s8 *entry = &Model.ppm_map[(uintptr_t)data];
    if (Model.ppmin_mode == PPM_IN_TRAIN1) {
        // The channel count may have been lowered since the entry was set; an entry beyond it
        // falls back to none before stepping. Channels show from 1, so entry 0 reads "Ch1".
        if (*entry >= Model.num_channels)
            *entry = -1;
        *entry = (s8)GUI_TextSelectHelper(*entry, -1, Model.num_channels - 1, (s8)dir, 1, 1, NULL);
        if (*entry < 0)
            return "None";
        snprintf(modelmem->text, sizeof(modelmem->text), "Ch%d", *entry + 1);
        return modelmem->text;
    }
    // A negative entry is treated as source 0 for display and stepping, but Model is written only
    // if the step leads to another source.
    int old = *entry < 0 ? 0 : *entry;
    int val = GUI_TextSelectHelper(old, 0, NUM_INPUTS, (s8)dir, 1, 1, NULL);
    if (val != old)
        val = (int)INPUT_GetAbbrevSource((unsigned)old, (unsigned)val, dir);
    // The adjusted source can land past the last input; the step is then dropped and the old
    // source kept.
    if (val > NUM_INPUTS)
        val = old;
    if (val != old)
        *entry = (s8)val;
    return INPUT_SourceNameAbbrevSwitch(modelmem->text, (unsigned)val);
}

// Rows 0 and 1 are the pulse widths in each mode. Row 2 is the trainer switch in PPM_IN_TRAIN1 and
// the channel count otherwise. From row 3 on, the row number less 3 indexes both the names and
// ppm_map, so row 3 is "PPM1" and entry 0.
static u8 train_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    if (absrow == 0) {
        sub_row(relrow, y, "Center PW", NULL, model_value_cb, (void *)PPM_CENTER);
    } else if (absrow == 1) {
        sub_row(relrow, y, "Delta PW", NULL, model_value_cb, (void *)PPM_DELTA);
    } else if (absrow == 2) {
        if (Model.ppmin_mode == PPM_IN_TRAIN1)
            sub_row(relrow, y, "Trainer Sw", trainer_sw_press_cb, trainer_sw_cb, NULL);
        else
            sub_row(relrow, y, "Num Channels", NULL, num_ppmin_cb, NULL);
    } else {
        static const char *const names[] = {"PPM1", "PPM2", "PPM3", "PPM4", "PPM5", "PPM6", "PPM7", "PPM8"};
        sub_row(relrow, y, names[absrow - 3], NULL, ppm_map_cb, (void *)(uintptr_t)(absrow - 3));
    }
    return 1;
}

void MODELTRAIN_Config(void)
{
    static const char *const titles[] = {"", "Trainer Cfg (Channel)", "Trainer Cfg (Stick)", "PPMIn Cfg (Extend)"};
    PAGE_NewScreen(subpage_cb, 1, titles[Model.ppmin_mode]);
    // PPM_IN_SOURCE has no map and ends after row 2. The other modes add a row for each input;
    // there are eight names in train_row_cb, so MAX_PPM_IN_CHANNELS must not exceed 8.
    u8 rows = Model.ppmin_mode == PPM_IN_SOURCE ? 3 : 3 + MAX_PPM_IN_CHANNELS;
    GUI_CreateScrollable(&objs->scrollable, 0, 13, LCD_WIDTH, 51, ROW_H, rows, train_row_cb, sub_getobj_cb, NULL, NULL);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&objs->scrollable, 0));
}
