// Trim buttons, stored trim positions and trim values.
#include "mixer/trims.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "mixer/mixer.h"
#include "services/buttons.h"
#include <string.h>

// Turns button events into stored trim positions, and those positions into values for the mixer.
// MIXER_UpdateTrim receives the events, finds the trims on the reported buttons and changes the
// byte that MIXER_GetTrim points to; MIXER_GetTrimValue reads through the same pointer, so both
// follow the trim's switch. The positions and button assignments live in Model, while the button
// mask is computed once, at registration.
#define TRIM_MAX 100
#define TRIM_STEP_SWITCH 191     // Up sets +100, Down -100
#define TRIM_STEP_MOMENTARY 193  // +100 while held; 192 and 194.. toggle
#define TRIM_BEEP_GAP_MS 150
#define TRIM_BEEP_MS 100

static struct ButtonAction button_action;
static u32 last_trim_music_time;  // ms of the last trim beep

static u32 button_bit(u8 button)
{
    return button >= 1 && button <= NUM_TX_BUTTONS ? 1u << (button - 1) : 0;
}

void MIXER_RegisterTrimButtons(void)
{
    // There is one static record, so an earlier registration is taken back before the record is
    // used again.
    BUTTON_UnregisterCallback(&button_action);
    u32 mask = 0;
    for (int i = 0; i < NUM_TRIMS; i++)
        mask |= button_bit(Model.trims[i].pos) | button_bit(Model.trims[i].neg);
    BUTTON_RegisterCallback(&button_action, mask,
                            BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS,
                            MIXER_UpdateTrim, NULL);
}

s8 *MIXER_GetTrim(unsigned i)
{
    static s8 scratch;
    if (i >= NUM_TRIMS) {
        scratch = 0;
        return &scratch;
    }
    struct Trim *t = &Model.trims[i];
    // The switch spans up to three consecutive sources starting at sw, and the first one above
    // zero picks value[k]. With none above zero value[0] applies, as it does without a switch.
    if (t->sw) {
        for (unsigned k = 0; k < 3 && t->sw + k <= NUM_SOURCES; k++)
            if (raw[t->sw + k] > 0)
                return &t->value[k];
    }
    return &t->value[0];
}

// Position p of a trim on the +/-10000 scale.
static s32 scaled(const struct Trim *t, s32 p)
{
    return t->step <= 9 ? (s16)(p * t->step) * 10 : p * 100;
}

s32 MIXER_GetTrimValue(unsigned i)
{
    if (i >= NUM_TRIMS)
        return 0;
    return scaled(&Model.trims[i], *MIXER_GetTrim(i));
}

static int trim_of(u8 src)
{
    if (src == SRC_NONE)
        return -1;
    for (int i = 0; i < NUM_TRIMS; i++)
        if (MIXER_MapChannel(Model.trims[i].src) == src)
            return i;
    return -1;
}

s32 get_trim(u8 src)
{
    int i = trim_of(src);
    return i < 0 ? 0 : MIXER_GetTrimValue(i);
}

u8 MIXER_SourceHasTrim(u8 src) { return trim_of(src) >= 0; }

// The stored position trim t uses for the rest of the pass, or null when it may still
// change: its switch, read as MIXER_GetTrim reads it, must meet a position that is on (or
// its end) before any channel or virtual channel, the only sources the mixers write.
static const s8 *fixed_position(const struct Trim *t)
{
    for (unsigned k = 0; t->sw && k < 3 && t->sw + k <= NUM_SOURCES; k++) {
        unsigned s = t->sw + k;
        if (s >= SRC_CH1 && s < SRC_PPM1)
            return NULL;
        if (raw[s] > 0)
            return &t->value[k];
    }
    return &t->value[0];
}

void MIXER_TakePassTrims(struct PassTrims *t)
{
    memset(t->value, 0, sizeof(t->value));
    for (int i = NUM_TRIMS - 1; i >= 0; i--) {  // backwards: the first trim wins
        const struct Trim *tr = &Model.trims[i];
        u8 src = MIXER_MapChannel(tr->src);
        if (src == SRC_NONE || src > NUM_SOURCES)
            continue;
        const s8 *p = fixed_position(tr);
        t->value[src] = p ? scaled(tr, *p) : TRIM_AT_USE + i;
    }
}

void MIXER_ResetTrimBeep(void) { last_trim_music_time = 0; }

static void switch_trim(s8 *p, u8 step, u8 flags, int neg)
{
    if (step == TRIM_STEP_MOMENTARY) {
        if (flags & BUTTON_PRESS)
            *p = TRIM_MAX;
        else if (flags & BUTTON_RELEASE)
            *p = -TRIM_MAX;
    } else if (flags & BUTTON_PRESS) {
        // In the toggling case any position other than -100 goes to -100 first, so a trim at 0
        // needs two presses to reach +100.
        if (step == TRIM_STEP_SWITCH)
            *p = neg ? -TRIM_MAX : TRIM_MAX;
        else
            *p = *p == -TRIM_MAX ? TRIM_MAX : -TRIM_MAX;
    }
}

// Stores p + inc, stopping at the centre when it is crossed or reached and at the ends;
// returns 1 for a stop.
static int move_trim(s8 *p, s32 inc)
{
    // Computed in 32 bits, since the sum can leave the s8 range. From 3, an inc of -9 gives -6 and
    // stops at 0; from 0 neither crossing test holds, so the next move leaves the centre.
    s32 old = *p, n = old + inc;
    if ((old > 0 && n <= 0) || (old < 0 && n >= 0)) {
        *p = 0;
    } else if (n > TRIM_MAX) {
        *p = TRIM_MAX;
    } else if (n < -TRIM_MAX) {
        *p = -TRIM_MAX;
    } else {
        *p = (s8)n;
        return 0;
    }
    return 1;
}

static void trim_beep(s32 inc, s32 pos)
{
    u32 now = CLOCK_getms();
    if (now - last_trim_music_time <= TRIM_BEEP_GAP_MS)
        return;
    last_trim_music_time = now;
    u16 freq;
    if (inc > 8 || inc < -8)
        freq = 1000 + 10 * (pos < 0 ? -pos : pos);
    else
        freq = (inc > 0) == (pos >= 0) ? 1300 : 1000;  // away from / toward the centre
    SOUND_SetFrequency(freq, Transmitter.volume * 10);
    SOUND_StartWithoutVibrating(TRIM_BEEP_MS, NULL);
}

u8 MIXER_UpdateTrim(u32 buttons, u8 flags, void *data)
{
    (void)data;
    s32 speed = (flags & BUTTON_LONGPRESS) ? 9 : 1;
    for (int i = 0; i < NUM_TRIMS; i++) {
        const struct Trim *t = &Model.trims[i];
        int neg = (buttons & button_bit(t->neg)) != 0;
        if (!neg && !(buttons & button_bit(t->pos)))
            continue;
        s8 *p = MIXER_GetTrim(i);
        if (t->step >= TRIM_STEP_SWITCH) {
            switch_trim(p, t->step, flags, neg);
            continue;
        }
        if (flags & BUTTON_RELEASE)
            continue;
        // Step 50 moves by 5 on a press and by 45 on a long press; step 120 moves by 30 for both;
        // steps below 11 move by 1 or 9.
        s32 inc = t->step >= 100 ? t->step - 90 : t->step >= 11 ? t->step * speed / 10 : speed;
        if (neg)
            inc = -inc;
        // Ends the repeat at a stop, so a held button does not carry the trim on through the
        // centre.
        if (move_trim(p, inc) && (flags & BUTTON_LONGPRESS))
            BUTTON_InterruptLongPress();
        trim_beep(inc, *p);
    }
    return 1;
}
