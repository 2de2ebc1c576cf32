// Tune player: reads one section of media/sound.ini per play and feeds the beeper.
#include "services/music.h"
#include "config/ini.h"
#include "core/console.h"
#include <atomic>
#include "core/hardware.h"
#include "core/model.h"
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#define SOUND_FILE "media/sound.ini"
#define UNIT_MS 10             // note durations are stored in 10 ms units
#define MAX_UNITS 255          // longest stored note: 2550 ms

static const char *const sections[MUSIC_TOTAL] = {
    "startup", "shutdown", "volume", "alarm1", "alarm2", "batt_alarm", "done_binding",
    "timer_warning", "key_pressing", "saving", "max_len",
    "telem_alarm1", "telem_alarm2", "telem_alarm3", "telem_alarm4", "telem_alarm5",
    "telem_alarm6",
};

struct NoteName {
    char name[4];
    u16 frequency;  // Hz, 0 = rest
};
// Equal temperament upwards from "a" = 220 Hz; the octave digit changes at each "c".
static const struct NoteName note_map[MUSIC_NUM_NOTE_NAMES] = {
    {"xx", 0}, {"a", 220}, {"ax", 233}, {"b", 247}, {"c0", 262}, {"cx0", 277},
    {"d0", 294}, {"dx0", 311}, {"e0", 330}, {"f0", 349}, {"fx0", 370}, {"g0", 392},
    {"gx0", 415}, {"a0", 440}, {"ax0", 466}, {"b0", 494}, {"c1", 523}, {"cx1", 554},
    {"d1", 587}, {"dx1", 622}, {"e1", 659}, {"f1", 698}, {"fx1", 740}, {"g1", 784},
    {"gx1", 831}, {"a1", 880}, {"ax1", 932}, {"b1", 988}, {"c2", 1047}, {"cx2", 1109},
    {"d2", 1175}, {"dx2", 1245}, {"e2", 1319}, {"f2", 1397}, {"fx2", 1480}, {"g2", 1568},
    {"gx2", 1661}, {"a2", 1760}, {"ax2", 1865}, {"b2", 1976}, {"c3", 2093}, {"cx3", 2217},
    {"d3", 2349}, {"dx3", 2489}, {"e3", 2637}, {"f3", 2794}, {"fx3", 2960}, {"g3", 3136},
    {"gx3", 3322}, {"a3", 3520}, {"ax3", 3729}, {"b3", 3951}, {"c4", 4186}, {"cx4", 4435},
    {"d4", 4699}, {"dx4", 4978}, {"e4", 5274}, {"f4", 5588}, {"fx4", 5920}, {"g4", 6272},
    {"gx4", 6645}, {"a4", 7040}, {"ax4", 7459}, {"b4", 7902},
};

struct Note {
    u8 note;      // index into note_map
    u8 duration;  // 10 ms units, 1..255
};

struct Tune {
    struct Note notes[MUSIC_MAX_NOTES];
    u8 num_notes;
    u8 volume;  // percent, 0..100
};

// The tune playing: the audio thread reads it through next_note_cb, so it is only
// changed while the beeper is stopped.
static struct Tune playing;
static u8 next_note;  // index of the note next_note_cb sets up next

// An event asked for by the tick (a protocol callback); the main loop plays it, since the
// tick must not open files while the main thread is frozen. -1 = none.
static std::atomic<int> queued_event(-1);

// The tune being read; becomes the playing one once the file is read.
static struct Tune reading;
static const char *reading_section;

// Transmitter volume (0..10) times the tune's own percentage, as percent 0..100.
static u8 scaled_volume(long tune_percent)
{
    long v = (long)Transmitter.volume * (tune_percent > 100 ? 100 : tune_percent) / 10;
    return (u8)(v > 100 ? 100 : v);
}

static int note_index(const char *name)
{
    for (int i = 0; i < MUSIC_NUM_NOTE_NAMES; i++)
        if (strcasecmp(name, note_map[i].name) == 0)
            return i;
    return -1;
}

// Numbers in the file: negative or missing digits count as 0.
static long file_number(const char *value)
{
    long v = strtol(value, NULL, 10);
    return v < 0 ? 0 : v;
}

// A note longer than one stored entry carries on in further entries of the same pitch,
// so a long note keeps its length instead of wrapping to a short one. Notes shorter than
// one unit are dropped: a zero length would end the tune there.
static void add_note(int index, long ms)
{
    long units = ms / UNIT_MS;
    while (units > 0 && reading.num_notes < MUSIC_MAX_NOTES) {
        u8 d = (u8)(units > MAX_UNITS ? MAX_UNITS : units);
        reading.notes[reading.num_notes].note = (u8)index;
        reading.notes[reading.num_notes].duration = d;
        reading.num_notes++;
        units -= d;
    }
}

static int sound_handler(void *user, const char *section, const char *name, const char *value)
{
    (void)user;
    if (strcasecmp(section, reading_section) != 0)
        return 1;
    if (strcasecmp(name, "volume") == 0) {
        reading.volume = scaled_volume(file_number(value));
        return 1;
    }
    int index = note_index(name);
    if (index >= 0)
        add_note(index, file_number(value));
    return 1;
}

// Sound layer: the current note has ended; returns the next one's length in ms, 0 at the end.
static u16 next_note_cb(void)
{
    if (next_note >= playing.num_notes)
        return 0;
    const struct Note *n = &playing.notes[next_note++];
    SOUND_SetFrequency(note_map[n->note].frequency, playing.volume);
    return (u16)(n->duration * UNIT_MS);
}

void MUSIC_Play(u16 event)
{
    if (event >= MUSIC_TOTAL)
        return;
    if (CONSOLE_InTick()) {
        queued_event.store(event, std::memory_order_relaxed);
        return;
    }
    reading.num_notes = 0;
    reading.volume = scaled_volume(100);
    reading_section = sections[event];
    if (CONFIG_IniParse(SOUND_FILE, sound_handler, NULL) < 0) {
        CONSOLE_Printf("ERROR: Could not read " SOUND_FILE "\n");
        return;
    }
    // The audio thread is done with the old tune once the beeper has stopped.
    SOUND_Stop();
    if (reading.num_notes == 0 || reading.volume == 0)
        return;
    playing = reading;
    next_note = 1;
    SOUND_SetFrequency(note_map[playing.notes[0].note].frequency, playing.volume);
    SOUND_Start((u16)(playing.notes[0].duration * UNIT_MS), next_note_cb);
}

void MUSIC_PlayQueued(void)
{
    int event = queued_event.exchange(-1, std::memory_order_relaxed);
    if (event >= 0)
        MUSIC_Play((u16)event);
}

const char *MUSIC_SectionName(u16 event) { return event < MUSIC_TOTAL ? sections[event] : ""; }

int MUSIC_NoteFrequency(const char *name)
{
    int i = note_index(name);
    return i < 0 ? -1 : note_map[i].frequency;
}
