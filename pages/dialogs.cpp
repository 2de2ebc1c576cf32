// System dialogs.
#include "pages/pages.h"
#include "config/layout.h"
#include "config/model.h"
#include "core/model.h"
#include "core/util.h"
#include "mixer/channel_order.h"
#include "mixer/inputs.h"
#include "protocol/protocol.h"
#include "services/dialog_hook.h"
#include "services/timer.h"
#include <stdio.h>
#include <string.h>

// Shows one short message at a time over the current page and acts on the answer. An opening
// function formats its text into dlgstr and calls open_dialog, which remembers the selection; the
// result callback then calls closed to give it back. The safety and binding dialogs are called
// again while open: they rewrite the text and redraw only if its checksum changed. Protocol and
// timer numbers travel to the callbacks inside the data pointer. DIALOG_Init registers the entry
// points that code outside the pages uses.
static struct guiDialog *dialog;           // the open system dialog, or NULL
static char dlgstr[DIALOG_TEXT_LEN];       // its text, always terminated
static struct GuiObject *current_selected_obj;  // selection to give back on closing
static u8 disable_safety;                  // no safety dialog (stick calibration)

// Each entry takes two lines; two entries fill the dialog above its button. Entries are
// separated by a line break so that no text runs into the frame.
#define MAX_SAFETY_ENTRIES 2

// A page that removed all objects also removed the dialog: the slot is then free.
static int dialog_open(void)
{
    // dialog points at a fixed record in gui_objs, so its flags can still be read after the object
    // was removed.
    return dialog && (dialog->header.flags & OBJ_IN_USE);
}

static void restore_selection(void)
{
    if (current_selected_obj)
        GUI_SetSelected(current_selected_obj);
}

static void closed(void)
{
    restore_selection();
    dialog = NULL;
}

// Lets a refresh detect a changed text without keeping a second copy of the buffer.
static u32 text_crc(void) { return Crc(dlgstr, (int)strlen(dlgstr)); }

static const char *text_cb(struct GuiObject *obj, void *data)
{
    (void)obj;
    (void)data;
    return dlgstr;
}

static void open_dialog(u16 x, u16 y, u16 w, u16 h, guiDialogCallback cb,
                        enum DialogType type, void *data)
{
    // Read before the dialog is created, since creating it may move the selection. dlgstr must
    // already hold the text, because text_cb hands out that buffer.
    current_selected_obj = GUI_GetSelected();
    dialog = &gui_objs.dialog;
    GUI_CreateDialog(dialog, x, y, w, h, NULL, text_cb, cb, type, data);
}

void PAGE_DisableSafetyDialog(u8 disable) { disable_safety = disable; }

// Runs when the user closes the dialog, whatever the sources read then. It starts the protocol
// with argument 1, where the path taken once all sources are safe passes 0.
static void safety_ok_cb(u8 result, void *data)
{
    (void)result;
    (void)data;
    closed();
    PROTOCOL_Init(1);
}

void PAGE_ShowSafetyDialog(void)
{
    if (disable_safety)
        return;
    // The first call only opens an empty dialog; the next one fills in the list, or closes it
    // again if nothing is unsafe by then.
    if (!dialog_open()) {
        dlgstr[0] = 0;
        open_dialog(2, 5, 124, 54, safety_ok_cb, dtOk, NULL);
        return;
    }
    u64 unsafe = PROTOCOL_CheckSafe();
    if (!unsafe) {
        // The object is removed first, because closed() clears the pointer needed for it.
        GUI_RemoveObj(&dialog->header);
        closed();
        PROTOCOL_Init(0);
        return;
    }
    u32 crc = text_crc();
    // Indexed by the low two bits of the model's safety setting: 1 demands -100, 3 demands 100,
    // and both 0 and 2 demand 0.
    static const int safe_value[] = {0, -100, 0, 100};
    size_t len = 0;
    dlgstr[0] = 0;
    for (int s = 0, shown = 0; s <= NUM_SOURCES && shown < MAX_SAFETY_ENTRIES; s++) {
        // Bit s stands for source s. The 1 is widened to 64 bits before the shift, which would
        // otherwise be undefined for sources beyond the width of int.
        if (!(unsafe & ((u64)1 << s)))
            continue;
        int index;
        int value = PROTOCOL_SafetyValue(s, &index);
        char name[INPUT_NAME_LEN];
        INPUT_SourceName(name, index + 1);
        // Appends at len, with a line break in front of every entry but the first. snprintf
        // returns the length it wanted to write, so the check below must come before len grows, or
        // the next write could start behind the buffer.
        int n = snprintf(dlgstr + len, sizeof(dlgstr) - len, "%s%s is %d%%,\nsafe value = %d%%",
                         shown ? "\n" : "", name, value, safe_value[Model.safety[s] & 3]);
        if (n < 0 || len + n >= sizeof(dlgstr) - 1)
            break;  // full: snprintf kept it terminated
        len += n;
        shown++;
    }
    if (text_crc() != crc)
        GUI_Redraw(dialog);
}

static void binding_ok_cb(u8 result, void *data)
{
    (void)result;
    (void)data;
    PROTOCOL_SetBindState(0);
    closed();
}

void PAGE_ShowBindingDialog(u8 update)
{
    if (update && !dialog_open())
        return;
    // Taken before the text is overwritten, to compare with the new text further down.
    u32 crc = text_crc();
    // Milliseconds: 12500 is shown as "12 seconds left", appended behind the n characters of the
    // fixed text.
    u32 left = PROTOCOL_Binding();
    int n = snprintf(dlgstr, sizeof(dlgstr), "Binding...\nPress ENT to stop");
    // Past the announced time (1: overdue) a protocol that counts its bind packets may
    // bind on for long: no seconds then, rather than "0 seconds left" standing.
    if (left != PROTO_BIND_ENDLESS && left > 1)
        snprintf(dlgstr + n, sizeof(dlgstr) - n, "\n%d seconds left", (int)(left / 1000));
    if (dialog_open()) {
        if (text_crc() != crc)
            GUI_Redraw(dialog);
        return;
    }
    open_dialog(2, 2, 124, 60, binding_ok_cb, dtOk, NULL);
}

void PAGE_CloseBindingDialog(void)
{
    if (dialog_open())
        GUI_RemoveObj(&dialog->header);
    else
        current_selected_obj = NULL;  // the page rebuilt its screen: the saved one is gone
    // The pointer can still be set although the page removed the object; closed() then merely
    // clears it, as no selection is left to restore.
    if (dialog)
        closed();
}

static void lowbatt_ok_cb(u8 result, void *data)
{
    (void)result;
    (void)data;
    closed();
}

void PAGE_ShowWarning(const char *title, const char *message)
{
    (void)title;
    if (dialog_open())
        return;
    // Copied through "%s", so a percent sign in the message is printed as it is and the caller's
    // string need not outlive the call.
    snprintf(dlgstr, sizeof(dlgstr), "%s", message);
    open_dialog(5, 5, 118, 54, lowbatt_ok_cb, dtOk, NULL);
}

void PAGE_ShowLowBattDialog(void) { PAGE_ShowWarning(NULL, "Battery too low,\ncan't save!"); }

static void invalid_stdmixer_cb(u8 result, void *data)
{
    // Closed first, so that the dialog slot is free and the selection restored before the model
    // changes.
    closed();
    if (result != 1)
        return;
    // Emptied before the template is read, so that none of the old mixers remain beside the ones
    // it sets.
    memset(Model.mixers, 0, sizeof(Model.mixers));
    CONFIG_ReadTemplate("heli_std.ini");
    if (data)
        GUI_Redraw((struct GuiObject *)data);
}

void PAGE_ShowInvalidStandardMixerDialog(void *object)
{
    if (dialog_open())
        return;
    snprintf(dlgstr, sizeof(dlgstr), "Model needs reset\nfor standard mixer");
    open_dialog(2, 2, 124, 60, invalid_stdmixer_cb, dtOkCancel, object);
}

static void channel_order_cb(u8 result, void *data)
{
    // data holds the protocol the model came from; the target is read from the model at the time
    // of the answer. Any result but 1 leaves the channels alone.
    closed();
    if (result == 1)
        CHORDER_MoveModel(PROTOCOL_ChannelOrder((int)(intptr_t)data),
                          PROTOCOL_ChannelOrder(Model.protocol));
}

// "TAERG" for the order 3, 1, 2, 4, 6.
static void order_letters(char *out, const u8 *order)
{
    static const char letter[] = "?AETR?G";
    // sizeof counts the terminator too, so codes 0 to 6 are looked up and larger ones become '?'.
    // out needs room for PROTO_MAP_LEN letters and the terminator.
    for (int i = 0; i < PROTO_MAP_LEN; i++)
        out[i] = order[i] < sizeof(letter) - 1 ? letter[order[i]] : '?';
    out[PROTO_MAP_LEN] = 0;
}

void PAGE_ShowChannelOrderDialog(int from_protocol)
{
    const u8 *to = PROTOCOL_ChannelOrder(Model.protocol);
    // A protocol without a channel order of its own gives NULL, and there is nothing to ask.
    if (dialog_open() || !to)
        return;
    char letters[PROTO_MAP_LEN + 1];
    order_letters(letters, to);
    snprintf(dlgstr, sizeof(dlgstr),
             "Channel order is now\n%s. Move mixers,\nlimits, safety to\nkeep each control?", letters);
    open_dialog(2, 2, 124, 60, channel_order_cb, dtYesNo, (void *)(intptr_t)from_protocol);
}

static void reset_permtimer_cb(u8 result, void *data)
{
    closed();
    int i = (int)(intptr_t)data;
    // The index comes back unchecked from the opening call, so it is tested here before it reaches
    // the timer array.
    if (result != 1 || i < 0 || i >= NUM_TIMERS)
        return;
    Model.timer[i].val = 0;
    TIMER_Init();
}

void PAGE_ShowResetPermTimerDialog(void *object, int index)
{
    (void)object;
    if (dialog_open())
        return;
    // The index counts from 0, the text from 1: index 0 asks about timer 1.
    snprintf(dlgstr, sizeof(dlgstr), "Do you really want\nto reset the\n permanent timer %d?",
             index + 1);
    open_dialog(2, 2, 124, 60, reset_permtimer_cb, dtOkCancel, (void *)(intptr_t)index);
}

const char *PAGE_DialogText(void) { return dialog_open() ? dlgstr : NULL; }

static const struct DialogHook page_dialogs = {
    PAGE_ShowSafetyDialog, PAGE_ShowBindingDialog, PAGE_CloseBindingDialog,
    PAGE_ShowLowBattDialog,
};

void DIALOG_Init(void) { SYSDLG_Register(&page_dialogs); }

void DIALOG_Reset(void)
{
    dialog = NULL;
    dlgstr[0] = 0;
    current_selected_obj = NULL;
    disable_safety = 0;
    DIALOG_Init();  // tests drive the radio and battery without PAGE_Init
}
