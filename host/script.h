// The headless script: every line checked first, then read again line by line as it runs
// on virtual time.
#pragma once
#include "core/common.h"

// A script command: its first word(s) and handlers. check validates the arguments at load
// time (returns NULL if fine, else a message); run executes it on virtual time.
struct ScriptCommand {
    const char *name;     // e.g. "wait", "print channels"
    const char *(*check)(const char *args);
    void (*run)(const char *args);
};
extern const struct ScriptCommand script_commands[];

#ifdef __cplusplus
#include <string>
// Checks a whole script and makes it the one to run; false with "script:LINE: message"
// in *error on the first bad line.
bool SCRIPT_Parse(const std::string &script, std::string *error);
void SCRIPT_Reset(void);  // forget the loaded script
#endif
// Loads and checks FILE ("-" = stdin); on a bad line prints "script:LINE: message" to
// standard error and exits 2.
void SCRIPT_Load(const char *file);
// Applies the press/release lines that come before the first wait.
void SCRIPT_ApplyLeading(void);
// Runs every command that is due now; exits 0 after the last one, once the firmware has
// had the time to carry out what the last commands asked for.
void SCRIPT_Step(void);
// The headless back end's driver: SCRIPT_Step, SCRIPT_TickDone, SCRIPT_ApplyLeading.
extern const struct HeadlessDriver script_driver;
// The virtual clock moved one millisecond on.
void SCRIPT_TickDone(void);
// Makes the script wait ms more milliseconds (for command handlers).
void SCRIPT_Wait(u32 ms);

// A whole number of s from lo to hi: an optional minus and digits, nothing else (no
// blanks, no plus, no wrap-around). The end of the digits, or NULL.
const char *SCRIPT_ParseNumber(const char *s, long long lo, long long hi, long long *out);

// Key name (one character, Left, Right, Up, Down, Return, Escape) to a key event.
int SCRIPT_ParseKey(const char *name, int *text, int *keycode, int *shift);

// Screen output shared with tests.
void SCRIPT_PrintScreen(void);
#define SCREENSHOT_MAX_SCALE 4
// .png or .pbm, each LCD pixel scale x scale (1..4); 0 on failure.
int SCRIPT_WriteScreenshot(const char *path, int scale = 1);
