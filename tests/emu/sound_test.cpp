// The beeper's tone table and note sequencing, through the sample fill the audio thread runs.
#include "core/hardware.h"
#include "emu/host.h"
#include "emu/sound.h"
#include "tests/support/test_base.h"
#include "tests/support/test_host.h"
#include <gtest/gtest.h>
#include <math.h>
#include <vector>

namespace {
int device_ok = 1, starts = 0;
int sound_init(void) { return device_ok; }
int sound_start(void) { return ++starts, 1; }

std::vector<u16> next_durations;
// Hands out the queued durations in milliseconds, setting a 220 Hz tone for each; 0 tells the
// player that no note follows.
u16 next_note(void)
{
    if (next_durations.empty())
        return 0;
    u16 d = next_durations.front();
    next_durations.erase(next_durations.begin());
    SOUND_SetFrequency(220, 100);
    return d;
}

// Frames played until the sound reports its end.
long play_out(void)
{
    // Filling one frame per call makes the count exact to the sample. The loop limit turns a sound
    // that never ends into -1.
    float buf[64 * 2];
    long frames = 0;
    for (int i = 0; i < 100000; i++) {
        int done = SOUND_Fill(buf, 1);
        frames++;
        if (done)
            return frames;
    }
    return -1;
}

class Sound : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        TEST_UseVirtualHost(0);  // a clock that stands still
        test_host_ops.sound_init = sound_init;
        test_host_ops.sound_start = sound_start;
        device_ok = 1;
        starts = 0;
        // Has to come after the hooks are set, because it asks sound_init whether there is a
        // device.
        SOUND_Init();
    }
};
}  // namespace

TEST_F(Sound, TableHoldsOnePeriod)
{
    struct {
        u16 freq;
        s32 size;
    } cases[] = {{440, 100}, {220, 200}, {4000, 11}, {0, 250}, {100, 250} /* clamped to the table */};
    // The size is 44100 / freq without the fraction, at most 250: 4000 Hz gives 11, while 100 Hz
    // would need 441 and is cut to 250.
    for (auto c : cases) {
        SOUND_SetFrequency(c.freq, 50);
        EXPECT_EQ(paData.table_size, c.size) << c.freq;
    }
    SOUND_SetFrequency(440, 50);
    EXPECT_NEAR(paData.table[25], 0.5f, 1e-6) << "a quarter period at 50 % volume";
    SOUND_SetFrequency(0, 100);
    for (int i = 0; i < 250; i++)
        ASSERT_EQ(paData.table[i], 0.0f) << "silence";
}

TEST_F(Sound, NotesLastExactlyTheirSamples)
{
    SOUND_SetFrequency(440, 100);
    SOUND_Start(100, nullptr);
    EXPECT_EQ(play_out(), 4410);
    next_durations = {50, 10};
    SOUND_SetFrequency(440, 100);
    SOUND_Start(100, next_note);
    // At 44100 frames a second, the notes of 100, 50 and 10 ms add up without a gap or an extra
    // frame between them.
    EXPECT_EQ(play_out(), 4410 + 2205 + 441);
    EXPECT_EQ(paData.table_size, 200) << "the next note set its own tone";
}

TEST_F(Sound, NoDeviceMeansSilence)
{
    device_ok = 0;
    // SetUp has already initialised with a working device, so initialise again to pick up the
    // failure.
    SOUND_Init();
    EXPECT_EQ(paData.enabled, 0);
    SOUND_SetFrequency(440, 100);
    SOUND_Start(100, nullptr);
    EXPECT_EQ(starts, 0);
}
