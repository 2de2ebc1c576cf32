// Channel computation: inputs -> raw -> mixer list -> cyclic mix -> limit stage -> Channels.
// MIXER_CalcChannels runs every 5 ms in the tick: integer arithmetic only, no allocation,
// no console output.
#pragma once
#include "core/model.h"

// Steps of the limit stage (MIXER_ApplyLimits, MIXER_GetChannel).
#define APPLY_REVERSE 0x01  // negate a reversed channel
#define APPLY_LIMIT 0x02    // clamp to the travel limits
#define APPLY_SAFETY 0x04   // force the safety value while the safety switch is on
#define APPLY_SUBTRIM 0x08  // add the subtrim
#define APPLY_SCALAR 0x10   // positive / negative scale
#define APPLY_SPEED 0x80    // limit the change per pass
#define APPLY_ALL 0xFF

// Highest index MIXER_GetChannel accepts: 12..21 virtual channels, 22..29 PPM inputs.
#define MIXER_MAX_CHANNEL_INDEX (NUM_SOURCES - SRC_CH1)  // 29

// Trainer input as decoded by the PPM input device; the emulated device never syncs.
extern s16 ppmChannels[MAX_PPM_IN_CHANNELS];  // -10000..10000 = +/-100 %
extern volatile u8 ppmSync;                   // nonzero while valid frames arrive

// Zeroes raw and Channels (start-up, after a model load).
void MIXER_Init(void);
// One full pass: inputs, mixers, cyclic outputs, limits into Channels.
void MIXER_CalcChannels(void);
// Pass step 1: raw[1..12] from the sticks/switches (stick mode, PPM override), PPM extend.
void MIXER_UpdateRawInputs(void);
// Pass step 2: the used mixers in list order into raw[13..34].
void MIXER_EvalMixers(s16 *raw);
// One mixer into raw[dest + 13]; orig points to the destination's value before this pass,
// null turns the delay rate limit off. Free slots, bad sources or destinations do nothing.
void MIXER_ApplyMixer(const struct Mixer *mixer, s16 *raw, const s16 *orig);
// Swash-plate output n (1..3) from Virt1..Virt3; any other n gives 0.
s16 MIXER_CreateCyclicOutput(const s16 *raw, u8 n);
// Limit stage of channel ch (0..29) with the selected steps; previous null = no speed limit.
// Indices 12..29 return raw plus trim only; above 29 give 0.
s32 MIXER_ApplyLimits(u8 ch, const struct Limit *limit, const s16 *raw, const s16 *previous,
                      u8 flags);
// The limit stage on the live arrays: Model.limits[ch], raw, Channels. ch above 29 gives 0.
s32 MIXER_GetChannel(unsigned ch, u8 flags);
// raw, for readers outside the pass.
s16 *MIXER_GetInputs(void);
// Copies raw[i] (i = 1..12) into cache[i] where they differ by more than threshold;
// returns 1 if anything was copied. cache is indexed by source number (>= 13 entries).
u8 MIXER_GetCachedInputs(s16 *cache, u8 threshold);
// Stick-mode mapping of logical input 1..4 to the physical stick (its own inverse);
// every other number maps to itself.
u8 MIXER_MapChannel(u8 input);
// 1 when sw is none (bits 0..6 zero) or its value (negated for bit 7) is above 0;
// a source above 42 is off.
u8 switch_is_on(u8 sw, const s16 *raw);
