// Tunes: every audible event is a section of media/sound.ini, read afresh on each play
// and played note by note on the beeper in the background.
#pragma once
#include "core/common.h"

// Events (MUSIC_Play argument) and their sections of media/sound.ini.
enum Music {
    MUSIC_STARTUP = 0,      // "startup"
    MUSIC_SHUTDOWN,         // "shutdown"; also the inactivity alarm
    MUSIC_VOLUME,           // "volume": preview while the volume changes
    MUSIC_ALARM1,           // "alarm1": Timer1 time-up
    MUSIC_ALARM2,           // "alarm2": Timer2 time-up
    MUSIC_BATT_ALARM,       // "batt_alarm": low battery; Timer3 time-up
    MUSIC_DONE_BINDING,     // "done_binding": end of binding; Timer4 time-up
    MUSIC_TIMER_WARNING,    // "timer_warning": countdown pre-alert
    MUSIC_KEY_PRESSING,     // "key_pressing": on-screen keyboard click
    MUSIC_SAVING,           // "saving": setup saved
    MUSIC_MAXLEN,           // "max_len": keyboard text is full
    MUSIC_TELEMALARM1,      // "telem_alarm1".."telem_alarm6": telemetry alarms 1..6
    MUSIC_TOTAL = MUSIC_TELEMALARM1 + 6,
};
#define MUSIC_MAX_NOTES 100
#define MUSIC_NUM_NOTE_NAMES 64  // "xx" (rest) and "a" (220 Hz) up to "b4" (7902 Hz)

// Plays event's tune: replaces a tune that is playing and returns at once. An unreadable
// file prints one error line; an empty section is silence. Called from the tick, it only
// queues the event (the latest wins) for MUSIC_PlayQueued.
void MUSIC_Play(u16 event);
// Main loop, every pass: plays the event the tick queued, if any.
void MUSIC_PlayQueued(void);
// Section name of an event ("" for an unknown one).
const char *MUSIC_SectionName(u16 event);
// Frequency in Hz of a note name ("xx" = 0), or -1 if name is not a note (any case).
int MUSIC_NoteFrequency(const char *name);
