// The emulated hardware as one plain record that both back ends fill and tests read,
// and the keyboard handling shared by the window and the script runner.
#pragma once
#include "core/common.h"

class Fl_Output;

#define LOGICAL_LCD_WIDTH 256   // image pixels per row (2 per LCD pixel)
#define LOGICAL_LCD_HEIGHT 128

struct EmuGui {
    u16 xstart, xend, ystart, yend;  // draw window, inclusive
    u16 xpos, ypos;                  // draw cursor
    s8 dir;                          // +1 rows go down, -1 up
    u32 buttons;                     // bit i: keymap entry i held (button i+1)
    u32 taps;                        // pressed since the last scan: a tap shorter than a
                                     // scan still reaches the firmware once
    s32 axis[10];                    // 0..10, 5 = centre
    s32 sw[8];                       // switch counters / toggles
    u8 powerdown;                    // power switch operated; never cleared
    Fl_Output *output[24];           // window fields: 12 inputs, 12 channels
    u8 pixels[LOGICAL_LCD_WIDTH * LOGICAL_LCD_HEIGHT * 3];  // RGB
    u8 reset_sticks;                 // centre the sticks at the next main-loop pass
    // Sticks set by a game controller, the mouse panel or a script, finer than the keys'
    // steps: while bit i of fine_set is set, axis i reads fine[i] instead of its position.
    s16 fine[4];                     // -10000..10000
    u8 fine_set;
    u32 pad_buttons;                 // buttons held on game controllers (bits as buttons)
    u32 panel_buttons;               // buttons held with the mouse on the stick panel
    // LCD pixels written since the window last repainted them (dirty 0: none), inclusive
    u8 dirty;
    u16 dirty_x0, dirty_y0, dirty_x1, dirty_y1;
    u32 draw_windows;                // LCD_DrawStart calls (tests and benchmarks count them)
};
extern struct EmuGui gui;

// Host key codes (X keysyms) for the keys the transmitter uses.
#define KEY_LEFT 0xff51
#define KEY_UP 0xff52
#define KEY_RIGHT 0xff53
#define KEY_DOWN 0xff54
#define KEY_RETURN 0xff0d
#define KEY_ESCAPE 0xff1b

extern const u16 keymap[NUM_TX_BUTTONS + 1];

// A key event as the window receives it: first character of the event text (0 if none),
// the key code, whether Shift is held. Shared by the window and the headless runner.
void EMU_KeyDown(int text, int keycode, int shift);
void EMU_KeyUp(int text, int keycode, int shift);
// Inputs for devices other than the keyboard. A stick is named by its physical input
// (RIGHT_H, LEFT_V, RIGHT_V, LEFT_H = inputs 1..4) or by its function (AIL, ELE, THR, RUD),
// which the stick mode maps to an input each time it is used. Whatever moved a stick or
// switch last wins, the keyboard included.
#define EMU_FUNCTION 0x10  // EMU_FindStick: EMU_FUNCTION + 1..4 = AIL, ELE, THR, RUD
int EMU_FindStick(const char *name);  // 1..4 or EMU_FUNCTION + 1..4; 0 for an unknown name
int EMU_StickInput(int stick);        // the input (1..4) a stick of EMU_FindStick is now
int EMU_ThrottleInput(void);          // the input of the throttle stick in this stick mode
void EMU_SetStick(int input, s32 value);  // input 1..4; value clamped to -10000..10000
// Where a stick goes at reset: centre, the throttle stick at its low end.
s16 EMU_StickRestValue(int input);
// How many times set_stick_positions has run: a device holding a stick puts it back
// after the reset at start-up.
u32 EMU_StickResets(void);
// The program's stick mode map (function 1..4 to input); NULL: the order of mode 1.
extern u8 (*EMU_StickOfFunction)(u8 function);
// Switches by their name (HOLD, FMODE, AIL DR, ELE DR; `_` for the blank) as an index of
// gui.sw; -1 for an unknown name. Position 0 or 1, as inputs HOLD0/HOLD1 etc. read it.
int EMU_FindSwitch(const char *name);
int EMU_SwitchPosition(int sw);
void EMU_StepSwitch(int sw);                // as the switch's key does
void EMU_SetSwitch(int sw, int position);  // steps it when it is not in that position
const char *EMU_SwitchName(int sw);
// Buttons by name (TRIMLV-, TRIMLV+, .. TRIMRH+, Left, Right, Down, Up, Enter, Exit; any
// letter case): the button number 1..14, 0 for an unknown name.
int EMU_FindButton(const char *name);
// A percentage such as -37.5 (at most two decimals, -100..100) as -10000..10000 in
// *value; 0 when the text is no such number.
int EMU_ParsePercent(const char *text, s32 *value);

// The directory the program started in (captured on the first call; the data folder is
// its filesystem/devo10), NULL if it cannot be known.
const char *EMU_StartDir(void);
// Dark pixel at LCD (x, y)?
int EMU_PixelDark(int x, int y);

// What the program adds to the window, read when it opens: the label of input field i
// (0..11, into a 16-byte buffer) and what closing the window does. Without them the fields
// have no labels and closing ends the process.
struct WindowHooks {
    void (*input_label)(char *label, int i);
    void (*close)(void);
};
void EMU_SetWindowHooks(const struct WindowHooks *hooks);
