// Names of input sources and buttons, and the switch helpers of this 4-stick, 4-switch
// transmitter (sources and buttons numbered as in core/model.h).
#pragma once
#include "core/common.h"

// Buffer size for any source name: "!" + a 9-character virtual channel name + NUL.
#define INPUT_NAME_LEN 12

// Display name: "!" for bit 7, switch position digit, user names of virtual channels.
const char *INPUT_SourceName(char *buf, unsigned src);
// As INPUT_SourceName but virtual channels are always "Virt%d" (the model file form).
const char *INPUT_SourceNameReal(char *buf, unsigned src);
// As INPUT_SourceName but a switch position is named by its switch alone (HOLD).
const char *INPUT_SourceNameAbbrevSwitch(char *buf, unsigned src);
// No position digit and no user names.
const char *INPUT_SourceNameAbbrevSwitchReal(char *buf, unsigned src);

// Position 0, 1 of a switch source (bit 7 ignored); -1 for anything else.
int INPUT_SwitchPos(unsigned src);
// Positions of src's switch counted on from src (2 here); 0 if not a switch position.
unsigned INPUT_NumSwitchPos(unsigned src);
// src minus its position: the switch's first position (src itself if not a switch).
unsigned INPUT_GetFirstSwitch(unsigned src);
// Selector stepping with each switch as one entry: a non-first position proposed as new
// becomes the switch's first position (dir <= 0) or the source after its last (dir > 0).
unsigned INPUT_GetAbbrevSource(unsigned old_src, unsigned new_src, int dir);
// Alias i (0, 1, ...) of other transmitters' switch names: returns the name and stores
// its source in *out; returns NULL after the last entry.
const char *INPUT_MapSourceName(unsigned i, u8 *out);
// "None", "TRIMLV-" ... "Exit" for 0..14; "" otherwise.
const char *INPUT_ButtonName(unsigned button);
