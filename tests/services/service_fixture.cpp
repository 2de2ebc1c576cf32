/*
 * Gives each test its own data folder, cleared global records and a clock moved by hand. SetUp
 * changes into the folder so that relative paths land there, and TearDown changes back. Time
 * passes through advance, which lets the recorder hear the current tune; notes and events then
 * take out what was heard, so either one leaves nothing for the other.
 */
#include "tests/services/service_fixture.h"
#include "core/hardware.h"
#include "core/model.h"
#include "services/music.h"
#include "services/telemetry.h"
#include "tests/support/headless.h"
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

void ServiceTest::SetUp()
{
    TestBase::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    old_cwd = cwd;
    dir = make_temp_dir();
    sound_ini(read_file(KESTRIX_SOURCE_DIR "/tests/fixtures/services/sound.ini"));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    mkdir("models", 0755);  // where a critical battery saves the model
    HEADLESS_SetClock(now);
    clear_model(1);
    memset(&Transmitter, 0, sizeof(Transmitter));
    Transmitter.mode = MODE_2;
    Transmitter.volume = 10;
    Transmitter.batt_alarm = 4100;
    Transmitter.batt_critical = 3900;
    Transmitter.batt_warning_interval = 30;
    memset(raw, 0, sizeof(raw));
    memset(&Telemetry, 0, sizeof(Telemetry));
    TELEMETRY_ResetAlarms();
    SOUND_Init();
    // Drops what an earlier test or the start of the sound system left in the recorder.
    notes();
}

void ServiceTest::TearDown()
{
    SOUND_Stop();
    notes();
    if (chdir(old_cwd.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << old_cwd;
    TestBase::TearDown();
}

void ServiceTest::advance(u32 ms)
{
    // One millisecond at a time, so that the recorder sees each change of note at its own moment.
    for (u32 i = 0; i < ms; i++) {
        HEADLESS_SetClock(++now);
        SOUND_RecorderStep();
    }
}

void ServiceTest::sound_ini(const std::string &text) { write_file(dir + "/media/sound.ini", text); }

std::vector<RecordedNote> ServiceTest::notes()
{
    static RecordedNote buf[SOUND_MAX_RECORDED];
    int n = SOUND_TakeRecorded(buf, SOUND_MAX_RECORDED);
    return std::vector<RecordedNote>(buf, buf + n);
}

std::vector<int> ServiceTest::events()
{
    // Indexed by event number and matched to the fixture's sound.ini: gx0, 415 Hz, stands at 11,
    // MUSIC_TELEMALARM1.
    static const char *const pitch[MUSIC_TOTAL] = {"a",   "ax", "b",  "c0", "cx0", "d0",
                                                   "dx0", "e0", "f0", "fx0", "g0", "gx0",
                                                   "a0",  "ax0", "b0", "c1", "cx1"};
    std::vector<int> out;
    for (const RecordedNote &n : notes()) {
        int ev = -1;
        for (int e = 0; e < MUSIC_TOTAL; e++)
            if (MUSIC_NoteFrequency(pitch[e]) == n.frequency)
                ev = e;
        out.push_back(ev);
    }
    return out;
}
