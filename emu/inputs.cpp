// Keyboard to sticks, switches, buttons and power switch; the input readers.
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/host.h"

const u16 keymap[NUM_TX_BUTTONS + 1] = {
    'A', 'Q', 'D', 'E', 'S', 'W', 'F', 'R',
    KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_UP, 13, KEY_ESCAPE, 0,
};

// Stick and switch keys: key, what it moves, step (+1 up, -1 down), index.
enum { AXIS, COUNTER6, COUNTER3, TOGGLE };
static const struct { char key; u8 kind; s8 step; u8 index; } stick_keys[] = {
    {'q', AXIS, 1, 2}, {'a', AXIS, -1, 2},  // left stick vertical (input 2)
    {'w', AXIS, 1, 1}, {'s', AXIS, -1, 1},  // left stick horizontal (input 4)
    {'e', AXIS, 1, 0}, {'d', AXIS, -1, 0},  // right stick vertical (input 3)
    {'r', AXIS, 1, 3}, {'f', AXIS, -1, 3},  // right stick horizontal (input 1)
    {'o', AXIS, 1, 4}, {'l', AXIS, -1, 4}, {'p', AXIS, 1, 5}, {';', AXIS, -1, 5},
    {'t', AXIS, 1, 6}, {'g', AXIS, -1, 6}, {'y', AXIS, 1, 7}, {'h', AXIS, -1, 7},
    {'u', AXIS, 1, 8}, {'j', AXIS, -1, 8}, {'i', AXIS, 1, 9}, {'k', AXIS, -1, 9},
    {'z', TOGGLE, 1, 3},    // HOLD
    {'x', COUNTER6, 1, 0},  // ELE DR
    {'c', COUNTER6, 1, 2},  // AIL DR
    {'v', COUNTER6, 1, 1},  // FMODE
    {'b', COUNTER3, 1, 4}, {'n', COUNTER3, 1, 5},
    {'m', TOGGLE, 1, 6}, {',', TOGGLE, 1, 7},
};

static int find_button(int text, int keycode, int shift)
{
    int codes[2] = {text, keycode};
    for (int c : codes) {
        if (!c)
            continue;
        if (c > 96 && shift)
            c -= 32;
        for (int i = 0; keymap[i]; i++)
            if (keymap[i] == c)
                return i;
    }
    return -1;
}

static void move_stick_or_switch(int keycode)
{
    for (const auto &k : stick_keys) {
        if (k.key != keycode)
            continue;
        switch (k.kind) {
        case AXIS: {
            s32 v = gui.axis[k.index] + k.step;
            gui.axis[k.index] = v < 0 ? 0 : v > 10 ? 10 : v;
            break;
        }
        case COUNTER6: gui.sw[k.index] = (gui.sw[k.index] + 1) % 6; break;
        case COUNTER3: gui.sw[k.index] = (gui.sw[k.index] + 1) % 3; break;
        case TOGGLE: gui.sw[k.index] = !gui.sw[k.index]; break;
        }
        return;
    }
}

void EMU_KeyDown(int text, int keycode, int shift)
{
    int b = find_button(text, keycode, shift);
    if (b >= 0) {
        gui.buttons |= 1u << b;
        gui.taps |= 1u << b;
    } else if (text == '\\' || text == '\'')
        gui.powerdown = 1;
    else if (!shift)
        move_stick_or_switch(keycode);
}

void EMU_KeyUp(int text, int keycode, int shift)
{
    int b = find_button(text, keycode, shift);
    if (b >= 0)
        gui.buttons &= ~(1u << b);
}

// Input n (1..12) reads: sticks from an axis, switch positions from a counter's parity
// or a toggle; position says which value of the counter/toggle reads +100 %.
static const struct { u8 is_axis; u8 index; u8 position; } input_map[NUM_INPUTS] = {
    {1, 3, 0}, {1, 2, 0}, {1, 0, 0}, {1, 1, 0},  // RIGHT_H, LEFT_V, RIGHT_V, LEFT_H
    {0, 3, 0}, {0, 3, 1},                        // HOLD0, HOLD1
    {0, 2, 0}, {0, 2, 1},                        // AIL DR0, AIL DR1
    {0, 0, 0}, {0, 0, 1},                        // ELE DR0, ELE DR1
    {0, 1, 0}, {0, 1, 1},                        // FMODE0, FMODE1
};

s16 CHAN_ReadInput(int input)
{
    if (input < 1 || input > NUM_INPUTS)
        return 0;
    const auto &m = input_map[input - 1];
    if (m.is_axis)
        return (s16)(2000 * gui.axis[m.index] - 10000);
    int state = m.index == 3 ? gui.sw[3] : gui.sw[m.index] % 2;
    return state == m.position ? CHAN_MAX_VALUE : CHAN_MIN_VALUE;
}

s32 CHAN_ReadRawInput(int input) { return CHAN_ReadInput(input); }

// A key's press and release can both come in between two scans of the firmware (the
// window lets its events in while the firmware sleeps): the press is still seen once.
u32 ScanButtons(void)
{
    u32 b = gui.buttons | gui.taps;
    gui.taps = 0;
    return b;
}

int PWR_CheckPowerSwitch(void)
{
    host->process_events();
    return gui.powerdown;
}

void PWR_Shutdown(void) { HOST_Exit(0); }

void set_stick_positions(void)
{
    for (int i = 0; i < 4; i++)
        gui.axis[i] = 5;
    if (Transmitter.mode == MODE_1 || Transmitter.mode == MODE_3)
        gui.axis[0] = 0;  // right stick vertical is throttle
    else
        gui.axis[2] = 0;  // left stick vertical is throttle
    for (int i = 4; i < 10; i++)
        gui.axis[i] = 5;
}

void CHAN_ApplyStickReset(void)
{
    if (gui.reset_sticks) {
        gui.reset_sticks = 0;
        set_stick_positions();
    }
}
