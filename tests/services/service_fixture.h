// Shared set-up of the services tests: fresh records, a virtual clock, the note recorder
// and a data folder whose sound.ini plays one distinct pitch per event.
#pragma once
#include "emu/host.h"
#include "core/common.h"
#include "emu/sound.h"
#include "tests/support/test_base.h"
#include <string>
#include <vector>


class ServiceTest : public TestBase {
public:
    void SetUp() override;
    void TearDown() override;
    // Moves the virtual clock on ms milliseconds, playing the recorder along.
    void advance(u32 ms);
    // Writes text as media/sound.ini of the test's data folder.
    void sound_ini(const std::string &text);
    std::vector<RecordedNote> notes();  // heard since the last call
    // Events (MUSIC_* numbers) whose tune started since the last call, by the fixture's
    // one-pitch-per-event sound.ini; -1 for a pitch no event has.
    std::vector<int> events();
    u32 now = 1000000000u;
    std::string dir;

private:
    std::string old_cwd;
};
