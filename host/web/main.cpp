// The browser program: the data folder kept in the browser's storage, the fields' labels
// and saving for the page, then the firmware on the browser back end.
#include "config/model.h"
#include "config/names.h"
#include "config/tx.h"
#include "core/clock.h"
#include "core/model.h"
#include "core/startup.h"
#include "core/util.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "emu/web/host_web.h"
#include "host/web/seed_data.h"
#include "mixer/inputs.h"
#include "mixer/mixer.h"
#include <emscripten.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

extern "C" {
// Fields 0..3 name the physical sticks, 4..11 the switch positions, then Ch1..Ch12.
EMSCRIPTEN_KEEPALIVE const char *WEB_FieldLabel(int i)
{
    static char label[16];
    if (i < 0 || i >= 2 * NUM_INPUTS)
        label[0] = 0;
    else if (i < NUM_STICKS)
        snprintf(label, sizeof(label), "%s", tx_stick_names[i]);
    else if (i < NUM_INPUTS)
        INPUT_SourceName(label, i + 1);
    else
        snprintf(label, sizeof(label), "Ch%d", i - NUM_INPUTS + 1);
    return label;
}

// What the desktop's "Save & Exit" saves; the page calls it before it goes away.
EMSCRIPTEN_KEEPALIVE void WEB_Save(void)
{
    CONFIG_SaveModelIfNeeded();
    CONFIG_SaveTxIfNeeded();
}

EMSCRIPTEN_KEEPALIVE const char *WEB_ModelName(void) { return Model.name; }
EMSCRIPTEN_KEEPALIVE int WEB_CurrentModel(void) { return CONFIG_GetCurrentModel(); }

// The input of the throttle stick (1..4): it stays where it is let go.
EMSCRIPTEN_KEEPALIVE int WEB_ThrottleInput(void) { return EMU_ThrottleInput(); }
}

int main(void)
{
    // storage.js has mounted the stored data folder at WEB_HOME before main runs.
    WEBDATA_Seed(WEB_SHIPPED, WEB_HOME);
    if (chdir(WEB_HOME) != 0) {
        printf("Cannot enter the data folder %s\n", WEB_HOME);
        return 1;
    }
    host = &HOST_Web;
    host_tick = ALARMhandler;
    EMU_StickOfFunction = MIXER_MapChannel;
    rand32_seed((u32)time(NULL));
    FW_Main();
}
