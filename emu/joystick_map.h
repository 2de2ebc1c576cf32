// The mapping of game controllers and joysticks onto the transmitter's sticks, switches
// and buttons: the file joystick.ini of the data folder, one [section] per kind of device
// (`gamepad`: a pad SDL knows by name, `joystick`: any other device, or a device's own
// name). Read on each plug-in; a bad line is reported with its number and skipped.
#pragma once
#include "core/common.h"
#include <string>
#include <vector>

#define JOYMAP_FILE "joystick.ini"

// What a mapping reads on a device. Named sources (leftx, a, dpup ...) are resolved
// through SDL's game-controller bindings when a pad opens.
enum JoySourceKind { JOY_NONE, JOY_AXIS, JOY_BUTTON, JOY_HAT, JOY_NAMED_AXIS, JOY_NAMED_BUTTON };
struct JoySource {
    u8 kind;
    u8 index;       // axis, button or hat number, or SDL's axis / button enum when named
    u8 hat_mask;    // SDL_HAT_UP .. SDL_HAT_LEFT for a hat
    s8 compare;     // axis as an on/off source: +1 above threshold, -1 below, 0 not
    s16 threshold;  // -10000..10000
};

enum JoyTargetKind { JOYMAP_STICK, JOYMAP_SWITCH, JOYMAP_BUTTON };
struct JoyEntry {
    u8 target_kind;
    int target;      // EMU_FindStick code, gui.sw index, or button number 1..14
    std::vector<JoySource> sources;  // a stick: one axis; a button: any of them holds it
    u8 invert;       // sticks
    s16 deadband;    // sticks: 0..9900 around the centre that reads as centre
    u8 follow;       // switches: 1 the position follows the source, 0 a press steps it
};

struct JoySection {
    std::string name;
    std::vector<JoyEntry> entries;  // in file order, a later line for a target replaces
};

// The default file written when the data folder has none.
extern const char JOYMAP_DEFAULT_TEXT[];

// Parses the text of a mapping file; each bad line gives one console line
// "joystick.ini:LINE: message" and is skipped.
std::vector<JoySection> JOYMAP_Parse(const std::string &text);
// The section a device uses: its own name, else gamepad (pads SDL knows) or joystick.
const JoySection *JOYMAP_Select(const std::vector<JoySection> &map, const char *device_name,
                                int is_gamepad);
