// Button scan and dispatch: turns the held-button bit set into press, long-press and
// release events and offers each to the registered handlers in list order.
#pragma once
#include "core/common.h"

// Event flags: wanted events in a registration, the event in a delivery.
#define BUTTON_PRESS 0x01
#define BUTTON_RELEASE 0x02
#define BUTTON_LONGPRESS 0x04      // first after 500 ms held, then every 100 ms
#define BUTTON_HAD_LONGPRESS 0x40  // with BUTTON_RELEASE: the press had long presses
#define BUTTON_PRIORITY 0x80       // registration only: insert at the head

// Handler: nonzero result consumes the event.
typedef u8 (*ButtonCallback)(u32 buttons, u8 flags, void *data);

// Registration record, owned by the registrant; the list only links it.
struct ButtonAction {
    u32 button;  // bit set of buttons wanted (bit n-1 for button n)
    u8 flags;    // events wanted, BUTTON_PRIORITY
    ButtonCallback callback;
    void *data;  // handed back to the callback
    struct ButtonAction *next;
};

// (Re-)registers action: priority handlers go first, others last (a warning line when
// another non-priority handler already wants a same button and event). Returns 1.
u8 BUTTON_RegisterCallback(struct ButtonAction *action, u32 button, u8 flags,
                           ButtonCallback callback, void *data);
// Unlinks action if registered.
void BUTTON_UnregisterCallback(struct ButtonAction *action);
// One scan: delivers the due press, release and long-press events.
void BUTTON_Handler(void);
// No more long presses for the buttons held now.
void BUTTON_InterruptLongPress(void);
// Tests: forget every registration and the scan state.
void BUTTON_Reset(void);
