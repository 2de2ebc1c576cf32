// The transmitter file tx.ini in the data directory: the Transmitter record as text.
// Read once at start-up; written back only when the record's CRC differs from the one
// taken right after reading.
#pragma once
#include "core/common.h"
#include <stdio.h>

#define TX_FILE "tx.ini"

// The record as it stands with no tx.ini (with MCU_InitModules).
void CONFIG_SetTxDefaults(void);
// Defaults, then tx.ini if it exists; remembers the record's CRC.
void CONFIG_LoadTx(void);
// Writes the whole record to tx.ini through a temporary file; 1 on success. When the file
// cannot be created prints "Couldn't open tx.ini" and the old file stays.
int CONFIG_WriteTx(void);
// Writes tx.ini when the record differs from what the file holds (since the last read or
// save; never before the first read).
// Returns 1 when it wrote the file, 0 when nothing changed or the write failed.
int CONFIG_SaveTxIfNeeded(void);

// The whole record in tx.ini form (for writing, tests and fuzzing).
void CONFIG_WriteTxTo(FILE *fh);
// The reader's handler (for tests and fuzzing): one tx.ini pair into Transmitter.
int CONFIG_TxIniHandler(void *user, const char *section, const char *name, const char *value);
