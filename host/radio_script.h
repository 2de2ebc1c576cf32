// The headless command `radio HEX`: one packet of 1 to 16 bytes (two hex digits each), as
// a receiver would send it (DEVO: scrambled), queued in the chip of the model's protocol
// (the A7105 for Hubsan4, the CYRF6936 for DEVO, DSM2/DSMX and J6Pro) to be heard on the
// protocol's next listening step. The others never listen: their packets are dropped
// with a line.
#pragma once

// NULL when args are 2 to 32 hex digits, an even count (blanks between them allowed),
// else a message.
const char *SCRIPT_CheckRadio(const char *args);
// Queues the packet; prints "radio: receive queue full" when 8 are already waiting, or
// "radio: NAME never listens, packet dropped".
void SCRIPT_RunRadio(const char *args);
