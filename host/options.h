// The command line of the program: options, the back end they pick, the start directory.
#pragma once
#include "core/common.h"

struct HostOptions {
    int headless;
    const char *script;      // FILE or "-"
    const char *data_dir;    // start directory, or NULL for the current one
    u32 clock_start;         // virtual clock start
    int seed_set;
    u32 seed;
    int quiet;               // radio chips' trace muted
    const char *replay;      // flight log to replay once the radio has started, or NULL
    u32 replay_speed;        // thousandths
    int replay_inputs;       // the log's sticks, switches and battery too
    int joystick;     // headless: open real game controllers too
    int no_joystick;  // window: open none
    int panel;        // window: open the stick panel
    const char *usb_joystick;  // USB joystick form, range, axis order; NULL: emulator.ini's
    const char *usb_range;
    const char *usb_order;
};
extern struct HostOptions host_options;

// Parses argv (prints usage and exits 2 on a bad option, exits 0 after --help and
// --version), loads the script, enters the start directory and picks the back end.
void HOST_Configure(int argc, char **argv);

#ifdef __cplusplus
#include <string>
// A path the user gave on the command line or in the script: relative paths count from
// the directory the program was started in (the firmware changes into the data folder).
std::string HOST_UserPath(const char *path);
#endif
