// The program: host options, the firmware's tick and window hooked to the emulated
// hardware, then the firmware.
#include "core/clock.h"
#include "core/startup.h"
#include "emu/host.h"
#include "host/options.h"
#include "host/window_setup.h"

int main(int argc, char **argv)
{
    HOST_Configure(argc, argv);
    host_tick = ALARMhandler;
    HOST_SetUpWindow();
    FW_Main();
}
