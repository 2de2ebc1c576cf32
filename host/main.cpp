// The program: host options, the firmware's tick and window hooked to the emulated
// hardware, then the firmware.
#include "core/clock.h"
#include "core/startup.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "host/options.h"
#include "host/replay.h"
#include "host/window_setup.h"
#include "mixer/mixer.h"
#include <signal.h>

// The firmware's tick, then what the host tools keep up against it.
static void tick(void)
{
    ALARMhandler();
    REPLAY_AfterTick();
}

int main(int argc, char **argv)
{
    // Past a file-size limit a write fails like on a full disk: the save reports it and
    // keeps the old file, instead of the signal ending the transmitter.
    signal(SIGXFSZ, SIG_IGN);
    HOST_Configure(argc, argv);
    host_tick = tick;
    host_tick_flags = &priority_ready;
    EMU_StickOfFunction = MIXER_MapChannel;
    HOST_SetUpWindow();
    FW_Main();
}
