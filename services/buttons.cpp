// Button scan and dispatch.
#include "services/buttons.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/hardware.h"
#include "services/autodimmer.h"

#define LONGPRESS_FIRST_MS 500
#define LONGPRESS_REPEAT_MS 100

static struct ButtonAction *buttonHEAD;     // first handler, or null
static struct ButtonAction *buttonPressed;  // consumed the last consumed press
static u8 interrupt_longpress;   // nonzero: no more long presses for the held set
static u8 longpress_release;     // nonzero once the current press had a long press
static u32 last_buttons;         // button set of the previous scan
static u32 last_buttons_pressed; // set of the last press event
static u32 long_press_at;        // ms; next long press is due after this
static u32 last_button_time;     // ms of the last change of the set

void BUTTON_UnregisterCallback(struct ButtonAction *action)
{
    for (struct ButtonAction **link = &buttonHEAD; *link; link = &(*link)->next) {
        if (*link == action) {
            *link = action->next;
            action->next = NULL;
            return;
        }
    }
}

u8 BUTTON_RegisterCallback(struct ButtonAction *action, u32 button, u8 flags,
                           ButtonCallback callback, void *data)
{
    BUTTON_UnregisterCallback(action);
    if (flags & BUTTON_PRIORITY) {
        action->next = buttonHEAD;
        buttonHEAD = action;
    } else {
        struct ButtonAction **link = &buttonHEAD;
        for (; *link; link = &(*link)->next) {
            const struct ButtonAction *other = *link;
            if ((other->button & button) && (other->flags & flags) &&
                !(other->flags & BUTTON_PRIORITY))
                CONSOLE_Printf("WARNING: Button %08x with flags %d is already assigned\n",
                               (unsigned)button, flags);
        }
        action->next = NULL;
        *link = action;
    }
    action->button = button;
    action->flags = flags;
    action->callback = callback;
    action->data = data;
    return 1;
}

// Offers the event to the handlers in order; a release only to the one that consumed
// the last consumed press.
static void exec_callbacks(u32 buttons, u8 flags)
{
    for (struct ButtonAction *a = buttonHEAD; a; a = a->next) {
        if (!(a->button & buttons) || !(a->flags & flags))
            continue;
        if ((flags & BUTTON_RELEASE) && a != buttonPressed)
            continue;
        if (a->callback(buttons, flags, a->data)) {
            if (flags & BUTTON_PRESS)
                buttonPressed = a;
            return;
        }
    }
}

void BUTTON_Handler(void)
{
    // Times are compared by signed difference, so the scan needs no rebasing across the
    // wrap of the millisecond clock (and no scan is ever skipped).
    u32 now = CLOCK_getms();
    u32 b = ScanButtons();
    u32 pressed = b & ~last_buttons;
    u32 released = last_buttons & ~b;
    if (b != last_buttons)
        last_button_time = now;

    if (pressed && !longpress_release) {
        AUTODIMMER_Check();
        exec_callbacks(pressed, BUTTON_PRESS);
        last_buttons_pressed = pressed;
        long_press_at = now + LONGPRESS_FIRST_MS;
        longpress_release = 0;
        interrupt_longpress = 0;
    }
    if (released) {
        interrupt_longpress = 0;
        exec_callbacks(released, longpress_release ? BUTTON_RELEASE | BUTTON_HAD_LONGPRESS
                                                   : BUTTON_RELEASE);
        longpress_release = 0;
    }
    if (b && b == last_buttons && !interrupt_longpress && (s32)(now - long_press_at) > 0) {
        exec_callbacks(last_buttons_pressed, BUTTON_LONGPRESS);
        longpress_release = 1;
        long_press_at += LONGPRESS_REPEAT_MS;
    }
    last_buttons = b;
}

void BUTTON_InterruptLongPress(void) { interrupt_longpress = 1; }

void BUTTON_Reset(void)
{
    // Forget the handlers without walking them: their records may be gone already.
    buttonHEAD = NULL;
    buttonPressed = NULL;
    interrupt_longpress = longpress_release = 0;
    last_buttons = last_buttons_pressed = 0;
    long_press_at = last_button_time = 0;
}
