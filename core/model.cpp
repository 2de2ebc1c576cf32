/*
 * Holds the global configuration records and the mixer value arrays, and puts a model back to its
 * defaults. clear_model first zeroes memory, then writes the defaults that are not zero, so a new
 * field needs a line there only if its default is non-zero.
 */
#include "core/model.h"
#include <string.h>

struct Model Model;
struct Transmitter Transmitter;
s16 raw[NUM_SOURCES + 1];
s16 Channels[NUM_OUT_CHANNELS];

void MIXER_SetDefaultLimit(struct Limit *limit)
{
    limit->max = LIMIT_DEFAULT_MAX;
    limit->min = LIMIT_DEFAULT_MIN;
    limit->servoscale = LIMIT_DEFAULT_SCALE;
    limit->servoscale_neg = 0;
}

struct Mixer *MIXER_GetAllMixers(void) { return Model.mixers; }
struct Trim *MIXER_GetAllTrims(void) { return Model.trims; }

void clear_model(u8 full)
{
    if (full) {
        memset(&Model, 0, sizeof(Model));
    } else {
        // A partial clear keeps the name, protocol, timers and pages. The loops below run for both
        // kinds, so swashmix, the limit ranges, ppm_map and the PPM pulse widths are reset here
        // too.
        memset(Model.mixers, 0, sizeof(Model.mixers));
        memset(Model.templates, 0, sizeof(Model.templates));
        memset(Model.trims, 0, sizeof(Model.trims));
        Model.swash_type = SWASH_TYPE_NONE;
        Model.swash_invert = 0;
    }
    for (int i = 0; i < 3; i++)
        Model.swashmix[i] = SWASH_DEFAULT_MIX;
    for (int i = 0; i < NUM_MIXERS; i++) {
        Model.mixers[i].scalar = MIXER_DEFAULT_SCALAR;
        Model.mixers[i].usetrim = MIXER_DEFAULT_USETRIM;
    }
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        MIXER_SetDefaultLimit(&Model.limits[i]);
    for (int i = 0; i < NUM_TRIMS; i++)
        Model.trims[i].step = TRIM_DEFAULT_STEP;
    for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++)
        Model.ppm_map[i] = -1;
    Model.ppmin_centerpw = PPMIN_DEFAULT_CENTERPW;
    Model.ppmin_deltapw = PPMIN_DEFAULT_DELTAPW;
}
