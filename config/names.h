// The words the model, template and layout files name things with, for their readers,
// writers and the pages: sources, buttons, physical sticks, telemetry values, value
// words, integer lists, and the name matching they share.
#pragma once
#include "core/model.h"

// Physical stick names 1..4 (trim sections, the window's fields).
extern const char *const tx_stick_names[NUM_STICKS];  // "RIGHT_H", "LEFT_V", "RIGHT_V", "LEFT_H"

// Value words; the index is the stored value.
extern const char *const MODEL_TYPE_VAL[2];
extern const char *const MIXER_MUXTYPE_VAL[MUX_LAST];
extern const char *const MIXER_CURVETYPE_VAL[CURVE_MAX + 1];
extern const char *const CHAN_TEMPLATE_VAL[MIXERTEMPLATE_MAX + 1];
extern const char *const TIMER_TYPE_VAL[TIMER_LAST];
extern const char *const SAFETY_VAL[4];
extern const char *const PPMIN_MODE_VALUE[4];
extern const char *const MIXER_MODE_VAL[2];
// Index of word in table (any case), -1 if absent.
int CONFIG_FindWord(const char *const *table, int count, const char *word);

// Name matching: 0 when a and b match position by position, where a lower-case letter
// matches its upper-case form and a blank matches an underscore.
int mapstrcasecmp(const char *a, const char *b);
// The unabbreviated name of source src (0..NUM_SOURCES), as the files write it.
const char *CONFIG_SourceNameReal(unsigned src);
// Source number of a name (a leading '!' inverts): source names, physical stick names,
// then other transmitters' switch names; unknown prints "%s: Could not parse Source %s".
u8 get_source(const char *section, const char *text);
// Button number of a name (any case); unknown prints "%s: Could not parse Button %s".
u8 get_button(const char *section, const char *text);
// Comma-separated numbers into target: kind 0 s8 clamped to -127..127, kind 1 u8 clamped
// to 0..255, kind 2 s16. Returns the count stored; *end (if given) is where reading stopped.
int parse_int_list(const char *text, void *target, int max, int kind, const char **end = 0);

// Telemetry layout whose names the model's file uses: DSM for DSM2/DSMX, else DEVO.
int CONFIG_ModelTelemLayout(void);
// Short name / name of telemetry value n in the given layout (buffers of 12 bytes); the
// live telemetry layout stays as it is.
const char *CONFIG_TelemShortName(char *buf, int n, int layout);
const char *CONFIG_TelemName(char *buf, int n, int layout);
