// Headless beeper: plays paData's notes on virtual time and records what was heard.
#include "emu/sound.h"
#include <string.h>

static struct RecordedNote notes[SOUND_MAX_RECORDED];
static int num_notes;
static int active;
static u32 left_ms;  // of the current note

static void begin_note(u32 ms)
{
    left_ms = ms;
    if (num_notes < SOUND_MAX_RECORDED) {
        notes[num_notes].frequency = paData.frequency;
        notes[num_notes].volume = paData.volume;
        notes[num_notes].duration = 0;
        num_notes++;
    }
}

int recorder_sound_init(void) { return 1; }

int recorder_sound_start(void)
{
    active = 1;
    begin_note((u32)paData.remaining * 1000 / SOUND_RATE);
    if (left_ms == 0)
        active = 0;
    return 1;
}

void recorder_sound_stop(void) { active = 0; }


void SOUND_RecorderStep(void)
{
    if (!active)
        return;
    if (num_notes > 0)
        notes[num_notes - 1].duration++;
    if (--left_ms > 0)
        return;
    // The note is over: ask for the next one as the audio thread would.
    float scratch[2];
    paData.remaining = 1;
    if (SOUND_Fill(scratch, 1)) {
        active = 0;
        return;
    }
    begin_note((u32)paData.remaining * 1000 / SOUND_RATE);
    if (left_ms == 0)
        active = 0;
}

int SOUND_TakeRecorded(struct RecordedNote *out, int max)
{
    int n = num_notes < max ? num_notes : max;
    memcpy(out, notes, sizeof(notes[0]) * n);
    // a note still sounding stays for the next call, with what has played of it so far
    if (active && num_notes > 0) {
        notes[0] = notes[num_notes - 1];
        notes[0].duration = 0;
        num_notes = 1;
    } else {
        num_notes = 0;
    }
    return n;
}
