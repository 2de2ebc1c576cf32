// Beeper: tone table and note sequencing. The host back end plays paData.
#include "emu/sound.h"
#include "core/console.h"
#include "core/hardware.h"
#include "emu/host.h"
#include <math.h>
#include <string.h>

// Keeps one period of the current tone in a table and plays it round and round until the note's
// samples run out. SOUND_SetFrequency writes the table, SOUND_Start sets the length and starts the
// host, and SOUND_Fill, called by the back end, copies samples and asks next_note for the
// following duration. Both sides share paData without a lock, so the firmware side stops the sound
// before it writes. Set the frequency before starting, as setting it ends a playing sound.
struct SoundState paData;
static thread_local int in_audio_thread;  // next_note may call SOUND_SetFrequency
static int playing;

void SOUND_Init(void)
{
    memset(&paData, 0, sizeof(paData));
    paData.table_size = SOUND_TABLE_MAX;
    paData.enabled = host->sound_init();
}

void SOUND_Stop(void)
{
    // Only this function clears playing, so a sound that ran out by itself still gets its
    // sound_stop here.
    if (playing) {
        host->sound_stop();
        playing = 0;
    }
}

void SOUND_SetFrequency(u16 frequency, u8 volume)
{
    // The audio thread reads the table: stop a playing sound before changing it
    // (unless this is the audio thread itself, setting up its next note).
    if (!in_audio_thread)
        SOUND_Stop();
    if (volume > 100)
        volume = 100;
    paData.frequency = frequency;
    paData.volume = volume;
    if (frequency == 0) {
        paData.table_size = SOUND_TABLE_MAX;
        volume = 0;
    } else {
        // 440 Hz gives 100 samples; 100 Hz gives 441, cut to 250, which sounds at about 176 Hz.
        s32 size = SOUND_RATE / frequency;
        paData.table_size = size < 1 ? 1 : size > SOUND_TABLE_MAX ? SOUND_TABLE_MAX : size;
    }
    for (s32 i = 0; i < paData.table_size; i++)
        paData.table[i] = (float)(sin(2 * M_PI * i / paData.table_size) * volume / 100.0);
    // The new table may be shorter than the old one, so an old phase could point past its period.
    if (paData.phase >= paData.table_size)
        paData.phase = 0;
}

void SOUND_Start(u16 duration, u16 (*next_note)(void))
{
    if (!paData.enabled)
        return;
    SOUND_Stop();
    // Set before sound_start, since the recorder reads remaining there; 100 ms is 4410 samples.
    paData.remaining = (s32)duration * SOUND_RATE / 1000;
    paData.next_note = next_note;
    if (host->sound_start()) {
        playing = 1;
    } else {
        CONSOLE_Printf("Sound Failed.  Disabling\n");
        paData.enabled = 0;
    }
}

void SOUND_StartWithoutVibrating(u16 duration, u16 (*next_note)(void))
{
    SOUND_Start(duration, next_note);
}

int SOUND_Fill(float *out, unsigned long frames)
{
    in_audio_thread = 1;
    int done = 0;
    for (unsigned long i = 0; i < frames; i++) {
        // Once the tune has ended, the rest of the buffer still has to be filled, with silence.
        float v = done ? 0.0f : paData.table[paData.phase];
        out[2 * i] = out[2 * i + 1] = v;
        if (done)
            continue;
        paData.phase++;
        if (--paData.remaining <= 0) {
            // next_note may rebuild the table from here; a duration of 0, or no callback, ends the
            // sound.
            u16 d = paData.next_note ? paData.next_note() : 0;
            if (d == 0)
                done = 1;
            else {
                paData.remaining = (s32)d * SOUND_RATE / 1000;
                paData.phase = 0;
            }
        }
        if (paData.phase >= paData.table_size)
            paData.phase -= paData.table_size;
    }
    in_audio_thread = 0;
    return done;
}
