// The dialogs lower modules ask for, shown by whoever registered.
#include "services/dialog_hook.h"

// Forwards each request to the table registered last. Only the pointer is kept, so the table must
// outlive its registration; a null member makes that request do nothing.
static const struct DialogHook *hook;

void SYSDLG_Register(const struct DialogHook *h) { hook = h; }

void SYSDLG_Safety(void)
{
    if (hook && hook->safety)
        hook->safety();
}

void SYSDLG_Binding(u8 update)
{
    if (hook && hook->binding)
        hook->binding(update);
}

void SYSDLG_CloseBinding(void)
{
    if (hook && hook->close_binding)
        hook->close_binding();
}

void SYSDLG_LowBattery(void)
{
    if (hook && hook->low_battery)
        hook->low_battery();
}
