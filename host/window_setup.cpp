#include "host/window_setup.h"
#include "config/model.h"
#include "config/names.h"
#include "config/tx.h"
#include "core/version.h"
#include "emu/emu.h"
#include "mixer/inputs.h"
#include <FL/fl_ask.H>
#include <stdio.h>
#include <string.h>

namespace {
// Fields 0..3 show the physical sticks, 4..11 the switch positions.
void input_label(char *label, int i)
{
    if (i < 4)
        strcpy(label, tx_stick_names[i]);
    else
        INPUT_SourceName(label, i + 1);
}

// The window ends the process after this returns. Enter answers with the default button,
// which saves: a pilot who closes in a hurry loses nothing; Escape is "Exit".
void close_question(void)
{
    char save_label[32];
    snprintf(save_label, sizeof(save_label), "%s && %s", "Save", "Exit");
    fl_message_title(KESTRIX_NAME);
    if (fl_choice("Save the model and the transmitter settings before leaving?", "Exit",
                  save_label, NULL) == 1) {
        CONFIG_SaveModelIfNeeded();
        CONFIG_SaveTxIfNeeded();
    }
}

const WindowHooks window_hooks = {input_label, close_question};
}  // namespace

void HOST_SetUpWindow(void) { EMU_SetWindowHooks(&window_hooks); }
