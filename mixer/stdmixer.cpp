// Standard-mode mixer layout on top of the free mixer list.
#include "mixer/stdmixer.h"
#include "mixer/inputs.h"
#include "mixer/mixer_config.h"
#include "protocol/protocol.h"
#include "services/timer.h"
#include <string.h>

struct StdMixerChannels mapped_std_channels;

#define SRC_THR 3
#define SRC_AIL 1
#define SRC_ELE 2
#define DEST_VIRT1 NUM_OUT_CHANNELS
#define DEST_VIRT10 (NUM_OUT_CHANNELS + NUM_VIRT_CHANNELS - 1)
#define MAX_GROUP 4  // mixers of one switched group that are read

static const u8 preset_switches[SWITCHFUNC_LAST] = {11, 5, 11, 7, 9, 11};

static const u8 *channel_order(void) { return PROTOCOL_ChannelOrder(Model.protocol); }

static int is_replace(const struct Mixer *m)
{
    return m->src != 0 && m->muxtype == MUX_REPLACE;
}

// The fixed roles of the preset (the switches are left alone).
static void preset_channels(void)
{
    struct StdMixerChannels *c = &mapped_std_channels;
    const u8 *map = channel_order();
    c->aile = DEST_VIRT1;
    c->elev = DEST_VIRT1 + 1;
    c->pitch = DEST_VIRT1 + 2;
    c->rudd = 3;
    c->gear = 4;
    c->aux2 = 6;
    c->throttle = 0;
    for (int i = 0; map && i < 3; i++)
        if (map[i] == SRC_THR)
            c->throttle = (u8)i;
}

const char *STDMIXER_ModeName(int mode)
{
    return mode == MIXER_ADVANCED ? "Advanced" : "Standard";
}

void STDMIXER_Preset(void)
{
    if (Model.mixer_mode != MIXER_STANDARD)
        return;
    preset_channels();
    memcpy(mapped_std_channels.switches, preset_switches, sizeof(preset_switches));
    STDMIXER_InitSwitches();
    STDMIXER_SaveSwitches();
}

int STDMIXER_SwitchPositions(int function)
{
    unsigned first = INPUT_GetFirstSwitch(mapped_std_channels.switches[function]);
    int n = (int)INPUT_NumSwitchPos(first);
    return n ? n : 1;
}

// The sizes the normaliser writes and the standard pages accept: one replace mixer per
// position of each group's switch, the pitch group one more when it ends with the hold
// mixer, the gyro outputs at least one per position of the gyro switch.
int STDMIXER_ValidateTraditionModel(void)
{
    preset_channels();
    struct StdMixerChannels *c = &mapped_std_channels;
    memcpy(c->switches, preset_switches, sizeof(preset_switches));
    STDMIXER_InitSwitches();
    unsigned hold = INPUT_GetFirstSwitch(c->switches[SWITCHFUNC_HOLD]);
    int pitch = 0, throttle = 0, gyro = 0, aile = 0, elev = 0, rudd = 0;
    int pitch_ends_in_hold = 0;
    for (int i = 0; i < NUM_MIXERS; i++) {
        const struct Mixer *m = &Model.mixers[i];
        if (!is_replace(m))
            continue;
        if (m->dest == DEST_VIRT10)
            return 0;
        if (m->dest == c->pitch) {
            pitch++;
            pitch_ends_in_hold = m->sw && INPUT_GetFirstSwitch(SRC_NUM(m->sw)) == hold;
        } else if (m->dest == c->throttle) {
            throttle++;
        } else if (m->dest == c->gear || m->dest == c->aux2) {
            gyro++;
        } else if (m->dest == c->aile) {
            aile++;
        } else if (m->dest == c->elev) {
            elev++;
        } else if (m->dest == c->rudd) {
            rudd++;
        }
    }
    int cyclic = 0;
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++)
        if (Model.templates[ch] >= MIXERTEMPLATE_CYC1 && Model.templates[ch] <= MIXERTEMPLATE_CYC3)
            cyclic++;
    int flymode = STDMIXER_SwitchPositions(SWITCHFUNC_FLYMODE);
    int pitch_ok = pitch == flymode || (pitch == flymode + 1 && pitch_ends_in_hold);
    return throttle == flymode && pitch_ok && gyro >= STDMIXER_SwitchPositions(SWITCHFUNC_GYROSENSE) &&
           aile == STDMIXER_SwitchPositions(SWITCHFUNC_DREXP_AIL) &&
           elev == STDMIXER_SwitchPositions(SWITCHFUNC_DREXP_ELE) &&
           rudd == STDMIXER_SwitchPositions(SWITCHFUNC_DREXP_RUD) && cyclic == 3;
}

// The first three output channels' one fed by a replace mixer of the throttle stick, or -1.
static int throttle_channel(void)
{
    for (int i = 0; i < NUM_MIXERS; i++) {
        const struct Mixer *m = &Model.mixers[i];
        if (is_replace(m) && m->src == SRC_THR && m->dest < 3)
            return m->dest;
    }
    return -1;
}

void STDMIXER_SetChannelOrderByProtocol(void)
{
    const u8 *map = channel_order();
    if (!map)
        return;
    struct StdMixerChannels *c = &mapped_std_channels;
    // The last of the three with a safety switch, unless the channel the throttle drives
    // now has one: several channels with a safety would else hand the throttle another's.
    int from = -1;
    for (int i = 0; i < 3; i++)
        if (Model.limits[i].safetysw)
            from = i;
    int thr = throttle_channel();
    if (thr >= 0 && Model.limits[thr].safetysw)
        from = thr;
    const u8 safetysw = from >= 0 ? Model.limits[from].safetysw : 0;
    const s16 safetyval = from >= 0 ? Model.limits[from].safetyval : 0;
    for (int i = 0; i < 3; i++) {
        if (map[i] == SRC_THR)
            c->throttle = (u8)i;
        if (map[i] == SRC_AIL)
            c->aile = (u8)i;
        if (map[i] == SRC_ELE)
            c->elev = (u8)i;
    }
    Model.limits[c->throttle].safetysw = safetysw;
    Model.limits[c->throttle].safetyval = safetyval;  // whole: the hold page goes to +-200 %
    Model.limits[c->aile].safetysw = 0;
    Model.limits[c->aile].safetyval = 0;
    Model.limits[c->elev].safetysw = 0;
    Model.limits[c->elev].safetyval = 0;
    Model.templates[c->throttle] = MIXERTEMPLATE_COMPLEX;
    Model.templates[c->aile] = MIXERTEMPLATE_CYC1;
    Model.templates[c->elev] = MIXERTEMPLATE_CYC2;
    for (int i = 0; i < NUM_MIXERS; i++) {
        struct Mixer *m = &Model.mixers[i];
        if (!m->src)
            continue;
        if (m->dest == DEST_VIRT10)
            m->src = 0;
        else if (m->muxtype == MUX_REPLACE && m->src == SRC_THR && m->dest < NUM_OUT_CHANNELS)
            m->dest = c->throttle;
    }
    Model.templates[DEST_VIRT10] = MIXERTEMPLATE_NONE;
    c->aile = DEST_VIRT1;
    c->elev = DEST_VIRT1 + 1;
    for (int i = 0; i < NUM_TIMERS; i++)
        if (Model.timer[i].src)
            Model.timer[i].src = (u8)(c->throttle + SRC_CH1);
    TIMER_Init();
    // Keep the used mixers first and in evaluation order after the moves above.
    MIXER_SetMixers(NULL, 0);
}

// The pitch group's hold mixer: on the hold switch, inverted (away from its first position).
static int is_hold_mixer(const struct Mixer *m, unsigned hold)
{
    return hold && SRC_IS_INV(m->sw) && INPUT_GetFirstSwitch(SRC_NUM(m->sw)) == INPUT_GetFirstSwitch(hold);
}

// With the hold off only the pitch group's hold mixer still names the hold switch: the
// last mixer, inverted and on another switch than the second (as save_switch places it).
static void hold_from_pitch_group(struct StdMixerChannels *c)
{
    const struct Mixer *group[MAX_GROUP + 1];
    int n = 0;
    for (int i = 0; i < NUM_MIXERS && n <= MAX_GROUP; i++)
        if (is_replace(&Model.mixers[i]) && Model.mixers[i].dest == DEST_VIRT1 + 2)
            group[n++] = &Model.mixers[i];
    if (n <= 2 || !group[n - 1]->sw || !SRC_IS_INV(group[n - 1]->sw))
        return;
    unsigned last = INPUT_GetFirstSwitch(SRC_NUM(group[n - 1]->sw));
    if (last != INPUT_GetFirstSwitch(SRC_NUM(group[1]->sw)))
        c->switches[SWITCHFUNC_HOLD] = (u8)last;
}

void STDMIXER_InitSwitches(void)
{
    struct StdMixerChannels *c = &mapped_std_channels;
    if (Model.limits[c->throttle].safetysw)
        c->switches[SWITCHFUNC_HOLD] = (u8)SRC_NUM(Model.limits[c->throttle].safetysw);
    else
        hold_from_pitch_group(c);
    unsigned hold = SRC_NUM(c->switches[SWITCHFUNC_HOLD]);
    u8 found = 0;
    const u8 all = (1 << SWITCHFUNC_FLYMODE) | (1 << SWITCHFUNC_GYROSENSE) | (1 << SWITCHFUNC_DREXP_AIL) |
                   (1 << SWITCHFUNC_DREXP_ELE) | (1 << SWITCHFUNC_DREXP_RUD);
    for (int i = 0; i < NUM_MIXERS && found != all; i++) {
        const struct Mixer *m = &Model.mixers[i];
        // Only a switch can be assigned: a stick or channel (hand-edited in) has a single
        // position, so its group would be cut to one mixer and the assignment lost.
        if (!is_replace(m) || !m->sw || INPUT_NumSwitchPos(INPUT_GetFirstSwitch(m->sw)) < 2)
            continue;
        int func;
        if (m->dest == c->gear || m->dest == c->aux2)
            func = SWITCHFUNC_GYROSENSE;
        else if (m->dest == c->rudd)
            func = SWITCHFUNC_DREXP_RUD;
        else if (m->dest == c->aile)
            func = SWITCHFUNC_DREXP_AIL;
        else if (m->dest == c->elev)
            func = SWITCHFUNC_DREXP_ELE;
        else if (m->dest == DEST_VIRT1 + 2 && !is_hold_mixer(m, hold))  // a hold mixer listed first
            func = SWITCHFUNC_FLYMODE;
        else
            continue;
        if (found & (1 << func))
            continue;
        c->switches[func] = m->sw;
        found |= 1 << func;
    }
}

// Rewrites the group of dest: the first mixer without switch, one mixer for each further
// position of the function's switch (copies where missing), then the hold mixer if any.
static void save_switch(int dest, int function, u8 hold)
{
    struct Mixer mix[MAX_GROUP + 1];
    int n = MIXER_GetMixers(dest, mix, MAX_GROUP);
    if (n == 0)
        return;
    unsigned first = INPUT_GetFirstSwitch(mapped_std_channels.switches[function]);
    int positions = (int)INPUT_NumSwitchPos(first);
    if (positions > MAX_GROUP - 1)
        positions = MAX_GROUP - 1;
    // The hold mixer is found by its switch wherever a hand-edited file put it; else it is
    // the last mixer when that one is on another switch than the second.
    int at = n - 1;
    while (at >= 0 && !is_hold_mixer(&mix[at], hold))
        at--;
    int has_hold = hold && n > 2 && (at >= 0 || mix[n - 1].sw != mix[1].sw);
    if (at < 0)
        at = n - 1;
    struct Mixer hold_mixer;
    if (has_hold) {
        hold_mixer = mix[at];
        memmove(&mix[at], &mix[at + 1], sizeof(mix[0]) * (size_t)(n - 1 - at));
        n--;
    }
    mix[0].sw = 0;
    int count = 1;
    for (int p = 1; p < positions; p++) {
        if (p >= n)
            mix[p] = mix[p - 1];
        mix[p].sw = (u8)(first + p);
        count = p + 1;
    }
    if (has_hold) {
        mix[count] = hold_mixer;
        mix[count].sw = (u8)(hold | SRC_INVERT);
        count++;
    }
    MIXER_SetMixers(mix, count);
}

void STDMIXER_SaveSwitches(void)
{
    const struct StdMixerChannels *c = &mapped_std_channels;
    save_switch(c->gear, SWITCHFUNC_GYROSENSE, 0);
    save_switch(c->aux2, SWITCHFUNC_GYROSENSE, 0);
    save_switch(c->aile, SWITCHFUNC_DREXP_AIL, 0);
    save_switch(c->elev, SWITCHFUNC_DREXP_ELE, 0);
    save_switch(c->rudd, SWITCHFUNC_DREXP_RUD, 0);
    save_switch(c->throttle, SWITCHFUNC_FLYMODE, 0);
    save_switch(c->pitch, SWITCHFUNC_FLYMODE, (u8)INPUT_GetFirstSwitch(c->switches[SWITCHFUNC_HOLD]));
}
