// The devices: SDL joysticks opened as they plug in, each with the mapping section it
// uses, resolved to its own axes, buttons and hats. A device writes a stick, switch or
// button only when what it reads changes, so the keyboard and the mouse keep what they
// moved until the device moves again.
#include "emu/joystick.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/joystick_map.h"
#include "emu/settings.h"
#include "emu/usb_joystick.h"
#include <SDL.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace {
// Another input moved the stick: the device takes it back only once it moves this much.
const s32 TAKE_BACK = 100;  // 1 %
const s32 UNSET = -100000;  // no value read yet

struct Device {
    SDL_Joystick *js;
    SDL_GameController *pad;  // only for the names of its axes and buttons; NULL if unknown
    SDL_JoystickID id;
    std::string name;
    std::vector<JoyEntry> entries;  // sources resolved to this device's parts
    std::vector<s32> last;          // per entry: stick value or switch state last read
    u32 buttons;                    // buttons it holds
    u32 resets;                     // EMU_StickResets when its sticks were last set
};

enum JoyDevices enabled = JOY_OFF;
bool started;
std::vector<Device> devices;
std::vector<SDL_Joystick *> virtuals;  // our handles on the virtual devices, by number - 1
std::string mapping_file;

// A named source as this device has it; JOY_NONE when the device has no such part.
JoySource resolve(const JoySource &s, SDL_GameController *pad)
{
    JoySource r = s;
    if (s.kind != JOY_NAMED_AXIS && s.kind != JOY_NAMED_BUTTON)
        return r;
    r.kind = JOY_NONE;
    if (!pad)
        return r;
    SDL_GameControllerButtonBind b =
        s.kind == JOY_NAMED_AXIS ? SDL_GameControllerGetBindForAxis(pad, (SDL_GameControllerAxis)s.index)
                                 : SDL_GameControllerGetBindForButton(pad, (SDL_GameControllerButton)s.index);
    switch (b.bindType) {
    case SDL_CONTROLLER_BINDTYPE_AXIS:
        r.kind = JOY_AXIS;
        r.index = (u8)b.value.axis;
        if (s.kind == JOY_NAMED_BUTTON) {  // a pad button that is an axis: pressed past half
            r.compare = 1;
            r.threshold = 5000;
        }
        break;
    case SDL_CONTROLLER_BINDTYPE_BUTTON:
        r.kind = JOY_BUTTON;
        r.index = (u8)b.value.button;
        break;
    case SDL_CONTROLLER_BINDTYPE_HAT:
        r.kind = JOY_HAT;
        r.index = (u8)b.value.hat.hat;
        r.hat_mask = (u8)b.value.hat.hat_mask;
        break;
    default: break;
    }
    return r;
}

s32 axis_value(SDL_Joystick *js, int axis)
{
    if (axis >= SDL_JoystickNumAxes(js))
        return 0;
    s32 v = (s32)SDL_JoystickGetAxis(js, axis) * 10000 / 32767;
    return v < -10000 ? -10000 : v;
}

int is_active(SDL_Joystick *js, const JoySource &s)
{
    switch (s.kind) {
    case JOY_AXIS: {
        s32 v = axis_value(js, s.index);
        return s.compare > 0 ? v > s.threshold : s.compare < 0 ? v < s.threshold : 0;
    }
    case JOY_BUTTON: return s.index < SDL_JoystickNumButtons(js) && SDL_JoystickGetButton(js, s.index);
    case JOY_HAT:
        return s.index < SDL_JoystickNumHats(js) && (SDL_JoystickGetHat(js, s.index) & s.hat_mask);
    default: return 0;
    }
}

s32 stick_value(SDL_Joystick *js, const JoyEntry &e)
{
    if (e.sources.empty() || e.sources[0].kind != JOY_AXIS)
        return UNSET;
    s32 v = axis_value(js, e.sources[0].index);
    if (e.invert)
        v = -v;
    s32 mag = v < 0 ? -v : v;
    if (mag <= e.deadband)
        return 0;
    mag = (mag - e.deadband) * 10000 / (10000 - e.deadband);  // full deflection stays 100 %
    return v < 0 ? -mag : mag;
}

void apply_stick(const JoyEntry &e, s32 *last, s32 v)
{
    if (v == UNSET || v == *last)
        return;
    int input = EMU_StickInput(e.target);
    bool ours = *last != UNSET && CHAN_ReadInput(input) == *last;
    s32 moved = v - *last;
    if (ours || *last == UNSET || moved >= TAKE_BACK || moved <= -TAKE_BACK) {
        EMU_SetStick(input, v);
        *last = v;
    }
}

void apply_switch(const JoyEntry &e, s32 *last, int active)
{
    if (active == *last)
        return;
    if (e.follow)
        EMU_SetSwitch(e.target, active);
    else if (active && *last != UNSET)  // a press steps it; held at plug-in does not
        EMU_StepSwitch(e.target);
    *last = active;
}

void update_buttons(void)
{
    u32 held = 0;
    for (const Device &d : devices)
        held |= d.buttons;
    gui.pad_buttons = held;
}

void apply(Device &d)
{
    if (d.resets != EMU_StickResets()) {  // the reset put its sticks elsewhere
        d.resets = EMU_StickResets();
        for (size_t i = 0; i < d.entries.size(); i++)
            if (d.entries[i].target_kind == JOYMAP_STICK)
                d.last[i] = UNSET;
    }
    u32 buttons = 0;
    for (size_t i = 0; i < d.entries.size(); i++) {
        const JoyEntry &e = d.entries[i];
        switch (e.target_kind) {
        case JOYMAP_STICK: apply_stick(e, &d.last[i], stick_value(d.js, e)); break;
        case JOYMAP_SWITCH:
            if (!e.sources.empty())
                apply_switch(e, &d.last[i], is_active(d.js, e.sources[0]));
            break;
        case JOYMAP_BUTTON:
            for (const JoySource &s : e.sources)
                if (is_active(d.js, s))
                    buttons |= CHAN_ButtonMask(e.target);
            break;
        }
    }
    d.buttons = buttons;
}

std::string read_mapping(void)
{
    std::string path = mapping_file.empty() ? SETTINGS_DataPath(JOYMAP_FILE) : mapping_file;
    std::string text;
    if (!SETTINGS_ReadFile(path, &text)) {  // an unreadable file is named, never written over
        if (!FS_Exists(path.c_str()) && SETTINGS_WriteFile(path, JOYMAP_DEFAULT_TEXT))
            CONSOLE_Printf("Joystick mapping: wrote the defaults to %s\n", path.c_str());
        return JOYMAP_DEFAULT_TEXT;
    }
    return text;
}

void plug_in(int index)
{
    if (enabled != JOY_ALL && !SDL_JoystickIsVirtual(index))
        return;
    const char *name = SDL_JoystickNameForIndex(index);
    if (name && !strcmp(name, USBJOY_DEVICE_NAME))
        return;  // our own USB joystick: its channels must not move the sticks again
    SDL_Joystick *js = SDL_JoystickOpen(index);
    if (!js)
        return;
    SDL_JoystickID id = SDL_JoystickInstanceID(js);
    for (const Device &d : devices)
        if (d.id == id) {  // seen already (its event came after we opened it)
            SDL_JoystickClose(js);
            return;
        }
    Device d = {js, NULL, id, SDL_JoystickName(js) ? SDL_JoystickName(js) : "?", {}, {}, 0,
                EMU_StickResets()};
    if (SDL_IsGameController(index))
        d.pad = SDL_GameControllerOpen(index);
    std::vector<JoySection> map = JOYMAP_Parse(read_mapping());
    const JoySection *section = JOYMAP_Select(map, d.name.c_str(), d.pad != NULL);
    if (section)
        for (JoyEntry e : section->entries) {
            for (JoySource &s : e.sources)
                s = resolve(s, d.pad);
            d.entries.push_back(e);
        }
    d.last.assign(d.entries.size(), UNSET);
    int hats = SDL_JoystickNumHats(js);
    CONSOLE_Printf("Joystick plugged in: \"%s\" (%d axes, %d buttons, %d hat%s), mapping %s%s%s\n",
                   d.name.c_str(), SDL_JoystickNumAxes(js), SDL_JoystickNumButtons(js), hats,
                   hats == 1 ? "" : "s", section ? "[" : "none", section ? section->name.c_str() : "",
                   section ? "]" : "");
    // Toggled switches start from the state they are in, so plugging in moves none.
    for (size_t i = 0; i < d.entries.size(); i++)
        if (d.entries[i].target_kind == JOYMAP_SWITCH && !d.entries[i].follow &&
            !d.entries[i].sources.empty())
            d.last[i] = is_active(js, d.entries[i].sources[0]);
    devices.push_back(d);
}

void close_device(Device &d, bool rest)
{
    if (rest)
        for (size_t i = 0; i < d.entries.size(); i++) {
            int input = EMU_StickInput(d.entries[i].target);
            if (d.entries[i].target_kind == JOYMAP_STICK && d.last[i] != UNSET &&
                CHAN_ReadInput(input) == d.last[i])
                EMU_SetStick(input, EMU_StickRestValue(input));
        }
    if (d.pad)
        SDL_GameControllerClose(d.pad);
    SDL_JoystickClose(d.js);
}

void unplug(SDL_JoystickID id)
{
    for (size_t i = 0; i < devices.size(); i++)
        if (devices[i].id == id) {
            CONSOLE_Printf("Joystick unplugged: \"%s\"\n", devices[i].name.c_str());
            close_device(devices[i], true);
            devices.erase(devices.begin() + i);
            update_buttons();
            return;
        }
}

bool start(void)
{
    if (started)
        return true;
    if (enabled == JOY_OFF)
        return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program keeps its own signals
    if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        CONSOLE_Printf("Joysticks unavailable: %s\n", SDL_GetError());
        enabled = JOY_OFF;
        return false;
    }
    // Only the plug-in and unplug events queue; the state is read at each poll.
    for (Uint32 t = SDL_JOYAXISMOTION; t < SDL_FINGERDOWN; t++)
        if (t != SDL_JOYDEVICEADDED && t != SDL_JOYDEVICEREMOVED)
            SDL_EventState(t, SDL_IGNORE);
    started = true;
    return true;
}
}  // namespace

void JOY_Enable(enum JoyDevices which) { enabled = which; }
enum JoyDevices JOY_Enabled(void) { return enabled; }
int JOY_DeviceCount(void) { return (int)devices.size(); }

void JOY_Poll(void)
{
    // With virtual devices only, SDL starts at the first attach: a run without one never
    // touches it.
    if (!started && enabled != JOY_ALL)
        return;
    if (!start())
        return;
    SDL_JoystickUpdate();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_JOYDEVICEADDED)
            plug_in(ev.jdevice.which);
        else if (ev.type == SDL_JOYDEVICEREMOVED)
            unplug(ev.jdevice.which);
    }
    for (Device &d : devices)
        apply(d);
    update_buttons();
}

namespace {
struct VirtualKind {
    const char *kind;
    SDL_JoystickType type;
    int axes, buttons, hats;
    const char *name;
};
const VirtualKind virtual_kinds[] = {
    {"gamepad", SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1, "Kestrix virtual gamepad"},
    {"joystick", SDL_JOYSTICK_TYPE_UNKNOWN, 4, 8, 1, "Kestrix virtual joystick"},
    {"usb", SDL_JOYSTICK_TYPE_UNKNOWN, USBJOY_AXES, 1, 0, USBJOY_DEVICE_NAME},
};
}  // namespace

int JOY_AttachVirtual(const char *kind)
{
    const VirtualKind *k = NULL;
    for (const VirtualKind &v : virtual_kinds)
        if (!strcmp(kind, v.kind))
            k = &v;
    if (!k || !start())
        return 0;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = k->type;
    desc.naxes = k->axes;
    desc.nbuttons = k->buttons;
    desc.nhats = k->hats;
    desc.name = k->name;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick *js = index >= 0 ? SDL_JoystickOpen(index) : NULL;
    if (!js)
        return 0;
    for (size_t i = 0; i < virtuals.size(); i++)
        if (!virtuals[i]) {
            virtuals[i] = js;
            return (int)i + 1;
        }
    virtuals.push_back(js);
    return (int)virtuals.size();
}

static SDL_Joystick *virtual_device(int n)
{
    return n >= 1 && n <= (int)virtuals.size() ? virtuals[n - 1] : NULL;
}

int JOY_DetachVirtual(int n)
{
    SDL_Joystick *js = virtual_device(n);
    if (!js)
        return 0;
    SDL_JoystickID id = SDL_JoystickInstanceID(js);
    SDL_JoystickClose(js);
    virtuals[n - 1] = NULL;
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
            return SDL_JoystickDetachVirtual(i) == 0;
    return 0;
}

int JOY_SetVirtualAxis(int n, int axis, int value)
{
    SDL_Joystick *js = virtual_device(n);
    return js && SDL_JoystickSetVirtualAxis(js, axis, (Sint16)value) == 0;
}

int JOY_SetVirtualButton(int n, int button, int down)
{
    SDL_Joystick *js = virtual_device(n);
    return js && SDL_JoystickSetVirtualButton(js, button, down ? 1 : 0) == 0;
}

int JOY_SetVirtualHat(int n, int hat, u8 mask)
{
    SDL_Joystick *js = virtual_device(n);
    return js && SDL_JoystickSetVirtualHat(js, hat, mask) == 0;
}

void JOY_SetMappingFile(const std::string &path) { mapping_file = path; }

void JOY_Reset(void)
{
    for (Device &d : devices)
        close_device(d, false);
    devices.clear();
    for (size_t n = 1; n <= virtuals.size(); n++)
        JOY_DetachVirtual((int)n);
    virtuals.clear();
    if (started) {
        SDL_JoystickUpdate();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    mapping_file.clear();
    enabled = JOY_OFF;
    gui.pad_buttons = 0;
}
