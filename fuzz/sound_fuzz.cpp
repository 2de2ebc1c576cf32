// The sound file is outside input: any media/sound.ini must give a tune that fits the note
// table, for every event the firmware plays.
#include "fuzz/fuzz_file.h"
#include "services/music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet() || !fuzz_put_file("media/sound.ini", data, size))
        return 0;
    for (u16 event = 0; event < MUSIC_TOTAL; event++)
        MUSIC_Play(event);
    return 0;
}
