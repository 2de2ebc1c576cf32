// Operations that start-up and the main loop call but whose modules are not built yet.
// Each module, when it lands, moves its declarations to its own header and deletes its
// entries here and in placeholders.cpp. The file goes away once every module exists.
#pragma once
#include "core/common.h"

// GUI and pages
// System dialogs driven by PROTOCOL_CheckDialogs. Until the pages exist they keep the
// dialog's state and text and print one console line when they open, change and close.
void PAGE_ShowSafetyDialog(void);
void PAGE_DisableSafetyDialog(u8 disable);
void PAGE_ShowBindingDialog(u8 update);
void PAGE_CloseBindingDialog(void);
// Low-battery warning of the battery watch; until the pages exist, one console line.
void PAGE_ShowLowBattDialog(void);
// Confirmation before a permanent timer's count is cleared (index 0-based); until the
// dialogs exist, one console line and nothing is cleared.
struct GuiObject;
void PAGE_ShowResetPermTimerDialog(struct GuiObject *obj, int index);
