// The beeper's tone state shared by the firmware side and the host's audio back end
// (PortAudio in the window, a note recorder on virtual time in headless runs).
#pragma once
#include "core/common.h"

#define SOUND_RATE 44100
#define SOUND_TABLE_MAX 250

struct SoundState {
    float table[SOUND_TABLE_MAX];  // one period of the current tone
    s32 table_size;                // samples per period (<= 250)
    s32 phase;                     // next sample in table
    s32 remaining;                 // samples left of the current note
    s32 enabled;                   // 0 disables every sound
    u16 (*next_note)(void);
    u16 frequency;                 // Hz of the current tone (0 = silence)
    u8 volume;                     // percent
};
extern struct SoundState paData;

// Fills frames of stereo float samples; returns 1 when the sound has ended.
int SOUND_Fill(float *out, unsigned long frames);

// Notes the headless recorder heard: frequency, volume, played duration (ms).
struct RecordedNote {
    u16 frequency;
    u8 volume;
    u32 duration;
};
#define SOUND_MAX_RECORDED 1024
// Copies up to max notes heard since the last call into notes (a note still sounding with
// what has played of it so far; its rest comes with the next call); returns the count.
int SOUND_TakeRecorded(struct RecordedNote *notes, int max);
// Virtual time: advance the recorder by one millisecond.
void SOUND_RecorderStep(void);

// The recorder as the headless back end's sound device.
int recorder_sound_init(void);
int recorder_sound_start(void);
void recorder_sound_stop(void);
