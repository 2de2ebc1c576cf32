// Keyboard to sticks, switches, buttons and power switch; the input readers.
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/host.h"
#include <string.h>
#include <strings.h>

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

// A stick set finely moves on from there: one key step goes to the next 20 % mark in
// its direction.
static void step_axis(int index, int step)
{
    s32 v = gui.axis[index];
    if (index < 4 && (gui.fine_set & (1u << index))) {
        gui.fine_set &= ~(1u << index);
        s32 from = gui.fine[index] + 10000;  // 0..20000
        v = step > 0 ? from / 2000 : (from + 1999) / 2000;
    }
    v += step;
    gui.axis[index] = v < 0 ? 0 : v > 10 ? 10 : v;
}

static void step_switch(int kind, int index)
{
    switch (kind) {
    case COUNTER6: gui.sw[index] = (gui.sw[index] + 1) % 6; break;
    case COUNTER3: gui.sw[index] = (gui.sw[index] + 1) % 3; break;
    case TOGGLE: gui.sw[index] = !gui.sw[index]; break;
    }
}

static void move_stick_or_switch(int keycode)
{
    for (const auto &k : stick_keys) {
        if (k.key != keycode)
            continue;
        if (k.kind == AXIS)
            step_axis(k.index, k.step);
        else
            step_switch(k.kind, k.index);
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
    if (m.is_axis && (gui.fine_set & (1u << m.index)))
        return gui.fine[m.index];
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
    u32 b = gui.buttons | gui.taps | gui.pad_buttons | gui.panel_buttons;
    gui.taps = 0;
    return b;
}

int PWR_CheckPowerSwitch(void)
{
    host->process_events();
    return gui.powerdown;
}

void PWR_Shutdown(void) { HOST_Exit(0); }

static u32 stick_resets;

u32 EMU_StickResets(void) { return stick_resets; }

void set_stick_positions(void)
{
    for (int i = 0; i < 4; i++)
        gui.axis[i] = 5;
    gui.fine_set = 0;
    stick_resets++;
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

u8 (*EMU_StickOfFunction)(u8 function);

static const char *const stick_names[] = {"RIGHT_H", "LEFT_V", "RIGHT_V", "LEFT_H"};
static const char *const function_names[] = {"AIL", "ELE", "THR", "RUD"};

int EMU_FindStick(const char *name)
{
    for (int i = 0; i < 4; i++) {
        if (strcasecmp(name, stick_names[i]) == 0)
            return i + 1;
        if (strcasecmp(name, function_names[i]) == 0)
            return EMU_FUNCTION + i + 1;
    }
    return 0;
}

int EMU_StickInput(int stick)
{
    if (stick <= EMU_FUNCTION)
        return stick;
    int f = stick - EMU_FUNCTION;
    return EMU_StickOfFunction ? EMU_StickOfFunction((u8)f) : f;
}

int EMU_ThrottleInput(void) { return EMU_StickInput(EMU_FUNCTION + 3); }

void EMU_SetStick(int input, s32 value)
{
    if (input < 1 || input > 4)
        return;
    int index = input_map[input - 1].index;
    gui.fine[index] = (s16)(value < -10000 ? -10000 : value > 10000 ? 10000 : value);
    gui.fine_set |= 1u << index;
}

s16 EMU_StickRestValue(int input) { return input == EMU_ThrottleInput() ? -10000 : 0; }

// The four switches this transmitter reads: index in gui.sw and how they step.
static const struct { const char *name; u8 index; u8 kind; } switches[] = {
    {"ELE DR", 0, COUNTER6}, {"FMODE", 1, COUNTER6}, {"AIL DR", 2, COUNTER6}, {"HOLD", 3, TOGGLE},
};

// Names compared ignoring case, `_` standing for a blank.
static int same_name(const char *a, const char *b)
{
    for (;; a++, b++) {
        int x = *a == '_' ? ' ' : *a, y = *b == '_' ? ' ' : *b;
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return 0;
        if (!x)
            return 1;
    }
}

int EMU_FindSwitch(const char *name)
{
    for (const auto &s : switches)
        if (same_name(name, s.name))
            return s.index;
    return -1;
}

const char *EMU_SwitchName(int sw)
{
    for (const auto &s : switches)
        if (s.index == sw)
            return s.name;
    return "";
}

int EMU_SwitchPosition(int sw) { return sw == 3 ? gui.sw[3] : gui.sw[sw] % 2; }

void EMU_StepSwitch(int sw)
{
    for (const auto &s : switches)
        if (s.index == sw)
            step_switch(s.kind, s.index);
}

void EMU_SetSwitch(int sw, int position)
{
    if (sw >= 0 && sw < 4 && EMU_SwitchPosition(sw) != (position ? 1 : 0))
        EMU_StepSwitch(sw);
}

static const char *const button_names[NUM_TX_BUTTONS] = {
    "TRIMLV-", "TRIMLV+", "TRIMRV-", "TRIMRV+", "TRIMLH-", "TRIMLH+", "TRIMRH-",
    "TRIMRH+", "Left", "Right", "Down", "Up", "Enter", "Exit",
};

int EMU_FindButton(const char *name)
{
    for (int i = 0; i < NUM_TX_BUTTONS; i++)
        if (strcasecmp(name, button_names[i]) == 0)
            return i + 1;
    return 0;
}

int EMU_ParsePercent(const char *text, s32 *value)
{
    const char *p = text;
    int sign = *p == '-' ? -1 : 1;
    if (*p == '-' || *p == '+')
        p++;
    s32 whole = 0, frac = 0;
    int digits = 0, decimals = 0;
    for (; *p >= '0' && *p <= '9' && digits < 4; p++, digits++)
        whole = whole * 10 + (*p - '0');
    int dot = *p == '.';
    if (dot)
        for (p++; *p >= '0' && *p <= '9' && decimals < 2; p++, decimals++)
            frac = frac * 10 + (*p - '0');
    if (decimals == 1)
        frac *= 10;
    s32 v = whole * 100 + frac;
    if (*p || !digits || (dot && !decimals) || v > 10000)
        return 0;
    *value = sign * v;
    return 1;
}
