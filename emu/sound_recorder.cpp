// Headless beeper: plays paData's notes on virtual time and records what was heard.
#include "emu/sound.h"
#include <string.h>

static struct RecordedNote notes[SOUND_MAX_RECORDED];
static int num_notes;
static int active;
static u32 left_ms;  // of the current note
static int current_recorded;  // the sounding note is notes[num_notes - 1]

static void begin_note(u32 ms)
{
    left_ms = ms;
    current_recorded = num_notes < SOUND_MAX_RECORDED;
    if (current_recorded) {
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
    if (current_recorded)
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
    // a note cut before it sounded for a millisecond was never heard
    int n = 0;
    for (int i = 0; i < num_notes && n < max; i++)
        if (notes[i].duration > 0)
            out[n++] = notes[i];
    // a note still sounding stays for the next call, with what has played of it so far
    if (active && current_recorded) {
        notes[0] = notes[num_notes - 1];
        notes[0].duration = 0;
        num_notes = 1;
    } else {
        num_notes = 0;
    }
    return n;
}
