// The program: host options, then the firmware.
#include "core/startup.h"
#include "emu/host.h"

int main(int argc, char **argv)
{
    HOST_Configure(argc, argv);
    FW_Main();
}
