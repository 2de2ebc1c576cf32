#include "host/window_setup.h"
#include "config/model.h"
#include "config/names.h"
#include "config/tx.h"
#include "core/clock.h"
#include "core/version.h"
#include "emu/emu.h"
#include "host/log_writer.h"
#include "host/options.h"
#include "host/replay.h"
#include "host/telemetry_panel.h"
#include "mixer/inputs.h"
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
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

// F3 in any of the program's windows, before the window itself sees it.
int dispatch(int event, Fl_Window *w)
{
    if (event == FL_KEYDOWN && Fl::event_key() == FL_F + 3) {
        TPANEL_Toggle();
        return 1;
    }
    return Fl::handle_(event, w);
}

// The host tools on real time: a replay's rows when due, the log's rows and the panel
// every tenth of a second. A timer, so a main loop that sleeps wakes for them.
void tools_timer(void *)
{
    REPLAY_Poll();
    LOGWRITE_Poll();
    TPANEL_Refresh();
    long due = REPLAY_NextDueMs();
    long tenth = 100 - (long)(CLOCK_getms() % 100);
    long ms = due >= 0 && due < tenth ? due : tenth;
    Fl::repeat_timeout((ms < 1 ? 1 : ms) / 1000.0, tools_timer);
}

void start_tools(void *)
{
    TPANEL_Start();
    Fl::add_timeout(0.001, tools_timer);
}
}  // namespace

void HOST_SetUpWindow(void)
{
    EMU_SetWindowHooks(&window_hooks);
    if (host_options.headless)
        return;
    Fl::event_dispatch(dispatch);
    Fl::add_timeout(0, start_tools);  // runs once the window opens and lets events in
}
