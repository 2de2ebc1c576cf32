// The emulated USB connection at start-up.
#pragma once

// Returns once Enter has been released, pressed and released again; the power switch
// ends the program meanwhile.
void USB_Connect(void);
