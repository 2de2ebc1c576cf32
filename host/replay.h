// Replaying a flight log into the running firmware: each row at its time since the first
// row (divided by the speed), its telemetry values through the path of `telemetry N
// VALUE`, so alarms, the main page and the monitor react as in flight. Main thread,
// except REPLAY_AfterTick.
#pragma once
#include "core/common.h"

// Speeds are kept in thousandths: 1000 plays the log as it was recorded.
#define REPLAY_SPEED_MIN 10        // 0.01
#define REPLAY_SPEED_MAX 1000000   // 1000

// text as a speed ("0.5", "2", "10") in thousandths, 0 when it is not one in range.
u32 REPLAY_ParseSpeed(const char *text);
// Reads the log at path (relative to where the program started), prints each problem as
// "replay: FILE:LINE: message" and plays its first row now; with inputs the stick, switch
// and TxBat columns move the sticks and switches and set the battery too. False with
// "replay: cannot read 'FILE'" when there is no such file. A replay that runs is replaced.
bool REPLAY_Start(const char *path, u32 speed_milli, bool inputs);
// REPLAY_Start once the radio has started (a protocol's start clears the telemetry).
void REPLAY_StartWhenReady(const char *path, u32 speed_milli, bool inputs);
// Plays every row that is due by now (and starts a replay that waits for the radio).
void REPLAY_Poll(void);
// Milliseconds until the next row is due (0: due now), or -1 when no replay runs.
long REPLAY_NextDueMs(void);
// From the tick, after the protocol ran: while a replay runs, the values it plays stand
// against the ones the emulated radio makes up.
void REPLAY_AfterTick(void);
// "replay: none", or the file, the row played last, its time, the speed, whether inputs
// replay and whether it ended (print replay).
void REPLAY_Print(void);
// Forgets the replay.
void REPLAY_Reset(void);
