// The headless command `radio HEX`: one packet of 32 hex digits, as a receiver would send
// it (scrambled), queued in the emulated CYRF6936 to be heard on its next listening step.
#pragma once

// NULL when args are 32 hex digits (blanks between them allowed), else a message.
const char *SCRIPT_CheckRadio(const char *args);
// Queues the packet; prints "radio: receive queue full" when 8 are already waiting.
void SCRIPT_RunRadio(const char *args);
