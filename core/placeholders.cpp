// Least behaviour that lets start-up and the main loop run until the real modules exist.
#include "core/placeholders.h"
#include "core/model.h"
#include "core/console.h"
#include "core/util.h"
#include "protocol/protocol.h"
#include "mixer/inputs.h"
#include "mixer/trims.h"
#include <stdio.h>
#include <string.h>


// GUI and pages

// System dialogs (console stand-ins for the screen).
enum { DLG_NONE = 0, DLG_SAFETY, DLG_BINDING };
// One dialog is open at a time, and both kinds share dlgstr.
static u8 dialog;           // DLG_*: the open system dialog
static char dlgstr[400];    // the dialog's text
static u8 disable_safety;   // no safety dialog (stick calibration)

static void print_dialog(const char *what)
{
    char line[sizeof(dlgstr)];
    size_t i = 0;
    for (; dlgstr[i] && i < sizeof(line) - 1; i++)
        line[i] = dlgstr[i] == '\n' ? ' ' : dlgstr[i];
    line[i] = 0;
    CONSOLE_Printf("%s: %s\n", what, line);
}

// While set, PAGE_ShowSafetyDialog returns at once, so a safety dialog that is already open is
// neither updated nor closed by it.
void PAGE_DisableSafetyDialog(u8 disable) { disable_safety = disable; }

// Works by polling: the first call only opens the dialog, and later calls refresh its text or
// close it once no source is unsafe.
void PAGE_ShowSafetyDialog(void)
{
    if (disable_safety)
        return;
    if (dialog == DLG_NONE) {
        dlgstr[0] = 0;
        dialog = DLG_SAFETY;
        CONSOLE_Printf("Safety dialog opened\n");
        return;
    }
    u64 unsafe = PROTOCOL_CheckSafe();
    if (!unsafe) {
        dialog = DLG_NONE;
        CONSOLE_Printf("Safety dialog closed: sticks are safe\n");
        PROTOCOL_Init(0);
        return;
    }
    // Checksum of the old text, compared after rebuilding, so that repeated calls print a line
    // only when something changed.
    u32 crc = Crc(dlgstr, (int)strlen(dlgstr));
    // Indexed by enum SafetyValue: none, min, zero, max.
    static const int safe_value[] = {0, -100, 0, 100};
    size_t len = 0;
    int shown = 0;
    dlgstr[0] = 0;
    for (int s = 0; s < NUM_SOURCES + 1 && shown < 5; s++) {
        // Bit s stands for source s. Sources go up to 42, so the shifted 1 must be 64 bits wide.
        if (!(unsafe & ((u64)1 << s)))
            continue;
        int index;
        int value = PROTOCOL_SafetyValue(s, &index);
        char name[32];
        INPUT_SourceName(name, index + 1);
        int n = snprintf(dlgstr + len, sizeof(dlgstr) - len, "%s is %d%%,\nsafe value = %d%%",
                         name, value, safe_value[Model.safety[s] & 3]);
        // snprintf returns the length it wanted, so len can pass the end of dlgstr. The check
        // below must stop the loop then, because sizeof(dlgstr) - len would wrap to a huge size on
        // the next round.
        if (n > 0)
            len += (size_t)n;
        if (len >= sizeof(dlgstr) - 1)
            break;  // full: snprintf kept it terminated
        shown++;
    }
    if (Crc(dlgstr, (int)strlen(dlgstr)) != crc)
        print_dialog("Safety dialog");
}

void PAGE_ShowBindingDialog(u8 update)
{
    // With update set, only a dialog that is already open is refreshed; update 0 may also open
    // one.
    if (update && dialog == DLG_NONE)
        return;
    u32 crc = Crc(dlgstr, (int)strlen(dlgstr));
    u32 left = PROTOCOL_Binding();
    if (left == PROTO_BIND_ENDLESS)
        snprintf(dlgstr, sizeof(dlgstr), "Binding...\nPress ENT to stop");
    else
        snprintf(dlgstr, sizeof(dlgstr), "Binding...\nPress ENT to stop\n%d seconds left",
                 (int)(left / 1000));
    if (dialog != DLG_NONE) {
        if (Crc(dlgstr, (int)strlen(dlgstr)) != crc)
            print_dialog("Binding dialog");
        return;
    }
    dialog = DLG_BINDING;
    print_dialog("Binding dialog opened");
}

// Closes whichever dialog is open, the safety dialog included; with none open it prints nothing.
void PAGE_CloseBindingDialog(void)
{
    if (dialog == DLG_NONE)
        return;
    CONSOLE_Printf("%s dialog closed\n", dialog == DLG_SAFETY ? "Safety" : "Binding");
    dialog = DLG_NONE;
}

void PAGE_ShowLowBattDialog(void)
{
    CONSOLE_Printf("Low battery dialog: Battery too low, can't save!\n");
}

void PAGE_ShowResetPermTimerDialog(struct GuiObject *obj, int index)
{
    (void)obj;
    CONSOLE_Printf("Reset permanent timer dialog: permanent timer %d\n", index + 1);
}
