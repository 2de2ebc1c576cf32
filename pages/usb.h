// The emulated USB connection: at start-up and from the USB page.
#pragma once

// Waits for the release of Enter, then a press and a release; the power switch ends the
// program meanwhile (without saving). Nothing else of the main loop runs.
void USB_WaitEnterCycle(void);
// Start-up: the drive on for one such cycle.
void USB_Connect(void);
