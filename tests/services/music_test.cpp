/*
 * Drives the tune player with sound.ini files written by the tests and compares the notes that
 * come out with a list of pitch, loudness and length. A test writes the file, starts a tune with
 * MUSIC_Play and then moves the virtual clock, since notes are recorded as time passes. Reading
 * the recorder empties it, so a second read returns just what sounded since the first. Two tests
 * look at the name tables alone and play nothing.
 */
#include "core/console.h"
#include "core/model.h"
#include "services/music.h"
#include "tests/services/service_fixture.h"
#include "tests/support/headless.h"
#include <math.h>
#include <string>

namespace {
using Music = ServiceTest;

struct Heard {
    int frequency, volume, ms;
    bool operator==(const Heard &o) const
    {
        return frequency == o.frequency && volume == o.volume && ms == o.ms;
    }
};
std::ostream &operator<<(std::ostream &os, const Heard &h)
{
    return os << "{" << h.frequency << " Hz, " << h.volume << " %, " << h.ms << " ms}";
}

std::vector<Heard> heard(ServiceTest *t)
{
    std::vector<Heard> out;
    for (const RecordedNote &n : t->notes())
        out.push_back({n.frequency, n.volume, (int)n.duration});
    return out;
}

// Puts the body into [saving] between two sections with notes of their own: a reader that ran past
// the section would add a c0 or d0 to the result. The 60 s outlast the longest tune used here,
// 2550 + 2560 + 4000 ms, so the returned list is complete.
std::vector<Heard> play(ServiceTest *t, const std::string &section_body, u8 tx_volume = 10)
{
    t->sound_ini("[startup]\nc0=10\n[saving]\n" + section_body + "\n[max_len]\nd0=10\n");
    Transmitter.volume = tx_volume;
    MUSIC_Play(MUSIC_SAVING);
    t->advance(60000);
    return heard(t);
}

TEST_F(Music, NoteTableIsEqualTemperamentFromA220)
{
    const char *const names[] = {"c", "cx", "d", "dx", "e", "f", "fx", "g", "gx", "a", "ax", "b"};
    EXPECT_EQ(MUSIC_NoteFrequency("xx"), 0);
    int count = 0;
    for (int i = 1; i < MUSIC_NUM_NOTE_NAMES; i++) {
        // For i = 1 this gives semitone 9, plain "a" at 220 Hz; i = 4 gives 12, so "c" with 12 /
        // 12 - 1 = 0 appended, "c0" at 262 Hz; the last, i = 63, gives 71, "b4".
        int semitone = i - 1 + 9;  // "a" is the tenth name of the octave below "c0"
        std::string name = names[semitone % 12];
        if (semitone >= 12)
            name += std::to_string(semitone / 12 - 1);
        int expect = (int)lround(220.0 * pow(2.0, (i - 1) / 12.0));
        EXPECT_EQ(MUSIC_NoteFrequency(name.c_str()), expect) << name;
        count++;
    }
    EXPECT_EQ(count, 63);
    EXPECT_EQ(MUSIC_NoteFrequency("a0"), 440);
    EXPECT_EQ(MUSIC_NoteFrequency("B4"), 7902);
    EXPECT_EQ(MUSIC_NoteFrequency("c5"), -1);
    EXPECT_EQ(MUSIC_NoteFrequency("volume"), -1);
}

TEST_F(Music, SectionNames)
{
    const char *const expect[] = {"startup", "shutdown", "volume", "alarm1", "alarm2",
                                  "batt_alarm", "done_binding", "timer_warning",
                                  "key_pressing", "saving", "max_len", "telem_alarm1",
                                  "telem_alarm2", "telem_alarm3", "telem_alarm4",
                                  "telem_alarm5", "telem_alarm6"};
    // Stops here on a mismatch, since a larger total would make the loop read past the end of
    // expect.
    ASSERT_EQ(MUSIC_TOTAL, 17);
    for (int i = 0; i < MUSIC_TOTAL; i++)
        EXPECT_STREQ(MUSIC_SectionName(i), expect[i]);
    EXPECT_STREQ(MUSIC_SectionName(MUSIC_TOTAL), "");
}

TEST_F(Music, PlaysTheSectionsNotesInOrder)
{
    std::vector<Heard> expect = {{0, 100, 50}, {1047, 100, 100}, {1319, 100, 200}, {1047, 100, 30}};
    // a leading rest, mixed case, unknown keys skipped, repeated keys kept
    EXPECT_EQ(play(this, "xx=50\nC2=100\nfoo=20\ne2=200\nc2=30"), expect);
}

TEST_F(Music, Volume)
{
    struct Case {
        const char *body;
        u8 tx_volume;
        int volume;  // -1: nothing plays
    } cases[] = {
        {"volume=50\nc2=100", 10, 50},
        {"VOLUME=50\nc2=100", 5, 25},
        {"c2=100", 7, 70},
        {"volume=50\nc2=100", 0, -1},
        {"volume=0\nc2=100", 10, -1},
        {"volume=250\nc2=100", 10, 100},
        {"volume=-20\nc2=100", 10, -1},
        {"volume=60", 10, -1},  // a section with only a volume plays nothing
    };
    // The heard volume is the section's, 100 if it names none, scaled by tx_volume / 10 and kept
    // within 0..100: 50 * 5 / 10 = 25. A result of 0 gives no note at all instead of a silent one.
    for (const Case &c : cases) {
        std::vector<Heard> h = play(this, c.body, c.tx_volume);
        if (c.volume < 0) {
            EXPECT_TRUE(h.empty()) << c.body;
        } else {
            ASSERT_EQ(h.size(), 1u) << c.body;
            EXPECT_EQ(h[0].volume, c.volume) << c.body;
        }
    }
}

TEST_F(Music, LongNotesKeepTheirLength)
{
    std::vector<Heard> h = play(this, "c2=2550\ne2=2560\ng2=4000\nc3=5");
    // a long note carries on at its pitch; a note below 10 ms is dropped
    std::vector<Heard> expect = {{1047, 100, 2550}, {1319, 100, 2550}, {1319, 100, 10},
                                 {1568, 100, 2550}, {1568, 100, 1450}};
    EXPECT_EQ(h, expect);
}

TEST_F(Music, AtMostHundredNotes)
{
    std::string body;
    // The pitch changes after the hundredth note, so the last one heard tells that the surplus is
    // cut from the end.
    for (int i = 0; i < 120; i++)
        body += (i < 100 ? "c2=10\n" : "e2=10\n");
    std::vector<Heard> h = play(this, body);
    ASSERT_EQ(h.size(), 100u);
    EXPECT_EQ(h.back().frequency, 1047);
}

TEST_F(Music, NewTuneCutsThePlayingOne)
{
    sound_ini("[startup]\nc2=500\ne2=500\n[saving]\ng2=100\n");
    MUSIC_Play(MUSIC_STARTUP);
    // Only 120 of the 500 ms have sounded, so the recorder must report the cut length, and the e2
    // behind it must never sound.
    advance(120);
    MUSIC_Play(MUSIC_SAVING);
    advance(1000);
    std::vector<Heard> expect = {{1047, 100, 120}, {1568, 100, 100}};
    EXPECT_EQ(heard(this), expect);
}

TEST_F(Music, UnreadableFileLeavesThePlayingTune)
{
    sound_ini("[startup]\nc2=300\n");
    MUSIC_Play(MUSIC_STARTUP);
    advance(100);
    ASSERT_EQ(0, remove((dir + "/media/sound.ini").c_str()));
    Capture();
    MUSIC_Play(MUSIC_SAVING);
    std::string out = Output();
    EXPECT_EQ(out, "ERROR: Could not read media/sound.ini\n");
    advance(1000);
    std::vector<Heard> expect = {{1047, 100, 300}};
    EXPECT_EQ(heard(this), expect);
}

TEST_F(Music, EmptySectionSilencesAndUnknownEventIsIgnored)
{
    sound_ini("[startup]\nc2=300\n[saving]\n");
    MUSIC_Play(MUSIC_STARTUP);
    advance(100);
    MUSIC_Play(MUSIC_TOTAL);  // not an event: nothing changes
    // The note ends at 100 + 50 ms: the ignored call leaves it running and the empty section then
    // stops it.
    advance(50);
    MUSIC_Play(MUSIC_SAVING);
    advance(1000);
    std::vector<Heard> expect = {{1047, 100, 150}};
    EXPECT_EQ(heard(this), expect);
}

TEST_F(Music, TheTickOnlyQueuesATune)
{
    sound_ini("[startup]\nc2=100\n[saving]\ne2=100\n");
    CONSOLE_SetInTick(1);  // as a protocol callback would
    MUSIC_Play(MUSIC_STARTUP);
    MUSIC_Play(MUSIC_SAVING);  // the latest request wins
    CONSOLE_SetInTick(0);
    // Longer than either tune, so silence here shows that neither request was started inside the
    // tick.
    advance(200);
    EXPECT_TRUE(heard(this).empty());
    MUSIC_PlayQueued();
    MUSIC_PlayQueued();  // played once
    advance(300);
    std::vector<Heard> expect = {{1319, 100, 100}};
    EXPECT_EQ(heard(this), expect);
}

TEST_F(Music, ShippedTunesAllPlay)
{
    sound_ini(read_file(KESTRIX_SOURCE_DIR "/filesystem/devo10/media/sound.ini"));
    for (int e = 0; e < MUSIC_TOTAL; e++) {
        MUSIC_Play((u16)e);
        // Beyond the 2000 ms limit, so an overlong tune is measured as such and a good one has
        // ended before the next event.
        advance(3000);
        std::vector<Heard> h = heard(this);
        int total = 0;
        for (const Heard &n : h)
            total += n.ms;
        EXPECT_FALSE(h.empty()) << MUSIC_SectionName(e);
        EXPECT_LT(total, 2000) << MUSIC_SectionName(e);  // alarms repeat every 2 s
    }
}
}  // namespace
