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
