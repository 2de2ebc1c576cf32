// The dialogs the radio and the battery watch ask for. The pages register who shows
// them, so these lower modules need no page header; with nothing registered a request
// shows nothing.
#pragma once
#include "core/common.h"

struct DialogHook {
    void (*safety)(void);          // every 100 ms while the protocol waits for safe sticks
    void (*binding)(u8 update);    // opens or refreshes the binding dialog
    void (*close_binding)(void);   // the bind period ended
    void (*low_battery)(void);     // below the critical voltage: no more saving
};

// NULL unregisters.
void SYSDLG_Register(const struct DialogHook *hook);
void SYSDLG_Safety(void);
void SYSDLG_Binding(u8 update);
void SYSDLG_CloseBinding(void);
void SYSDLG_LowBattery(void);
