// The flight log: while the radio sends, one CSV row at every whole tenth of a second of
// the clock, in the format the replay reads, into logs/ of the data folder: the
// telemetry values received, the GPS, sticks, switches, channels and the transmitter
// battery. One file per model and power-on (a
// model whose protocol changes layout starts another), flushed after every row. Off
// unless emulator.ini says so: [log] enabled=1 for every model, modelN=1 or 0 for one.
#pragma once
#include "core/common.h"

#define LOGWRITE_INTERVAL_MS 100
#define LOGWRITE_FOLDER "logs"

// Opens, writes or closes as due by now (main thread; at least every interval).
void LOGWRITE_Poll(void);
// print log: "log: PATH, N rows" of the log being written, or "log: none".
void LOGWRITE_Print(void);
// Closes the log and forgets the settings read.
void LOGWRITE_Reset(void);
