// The program: host options, the firmware's tick and window hooked to the emulated
// hardware, then the firmware.
#include "core/clock.h"
#include "core/startup.h"
#include "emu/host.h"
#include "host/options.h"
#include "host/window_setup.h"
#include <signal.h>

int main(int argc, char **argv)
{
    // Past a file-size limit a write fails like on a full disk: the save reports it and
    // keeps the old file, instead of the signal ending the transmitter.
    signal(SIGXFSZ, SIG_IGN);
    HOST_Configure(argc, argv);
    host_tick = ALARMhandler;
    host_tick_flags = &priority_ready;
    HOST_SetUpWindow();
    FW_Main();
}
