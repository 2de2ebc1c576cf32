// System dialogs over any page: start-up safety, binding progress, warnings (low
// battery), the standard-mixer reset offer, the channel-order question and the
// permanent-timer reset question. They
// share the dialog record of gui_objs and one text buffer: at most one is open, and each
// gives the selection back when it closes.
#pragma once
#include "core/common.h"
#include "gui/gui.h"

#define DIALOG_TEXT_LEN 400

// Every 100 ms while the protocol waits for safe sticks: opens the dialog, then lists the
// first two violated sources, one below the other; closes it and starts the protocol
// once all are safe.
void PAGE_ShowSafetyDialog(void);
// Nonzero suppresses the safety dialog (stick calibration).
void PAGE_DisableSafetyDialog(u8 disable);
// Opens or refreshes the binding dialog; with update set it stays closed once the user
// closed it.
void PAGE_ShowBindingDialog(u8 update);
// Closes the open system dialog, if any.
void PAGE_CloseBindingDialog(void);
// A message with OK, unless another system dialog is open. The title is not shown.
void PAGE_ShowWarning(const char *title, const char *message);
void PAGE_ShowLowBattDialog(void);
// Offer to reset the model for the standard mixer; OK redraws object (may be NULL).
void PAGE_ShowInvalidStandardMixerDialog(void *object);
// The protocol changed from from_protocol to one with another channel order: asks
// whether to move the model's channel functions along (Yes) or keep the channels (No).
void PAGE_ShowChannelOrderDialog(int from_protocol);
// Asks whether permanent timer index (0-based) is to be reset.
void PAGE_ShowResetPermTimerDialog(void *object, int index);

// The open system dialog's text, or NULL when none is open (print gui, tests).
const char *PAGE_DialogText(void);
// Registers these dialogs as the ones the radio and the battery watch ask for.
void DIALOG_Init(void);
// Tests: no dialog, nothing remembered, the safety dialog allowed.
void DIALOG_Reset(void);
