// What the standard-mode pages share: channel and flight-mode names, the group lookup,
// one mixer's response and the message of a group that does not fit.
#include "pages/pages.h"
#include "config/display.h"
#include "mixer/curves.h"
#include "mixer/inputs.h"
#include "mixer/stdmixer.h"
#include "protocol/protocol.h"
#include <stdio.h>
#include <string.h>

static struct std_page *const stdmem = &pagemem.std_page;

// Protocols without a channel order keep the channels as the model files write them,
// in the order the mixer layout starts from.
static const u8 *channel_order(void)
{
    // The unsigned cast turns a negative protocol into a huge number, so this one comparison
    // rejects both ends before the table is indexed.
    const u8 *map = (unsigned)Model.protocol < PROTOCOL_COUNT ? ProtocolChannelMap[Model.protocol] : NULL;
    return map ? map : EATRG;
}

const char *STDMIX_channelname_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    int ch = (int)(intptr_t)data;
    char name[INPUT_NAME_LEN];
    if (ch < PROTO_MAP_LEN)
        snprintf(stdmem->tmpstr, sizeof(stdmem->tmpstr), "%d-%s", ch + 1,
                 INPUT_SourceNameAbbrevSwitch(name, channel_order()[ch]));
    else if (ch == PROTO_MAP_LEN)
        snprintf(stdmem->tmpstr, sizeof(stdmem->tmpstr), "%d-%s", ch + 1, "PIT");
    else
        snprintf(stdmem->tmpstr, sizeof(stdmem->tmpstr), "%d-%s%d", ch + 1, "AUX", ch - 4);
    return stdmem->tmpstr;
}

const char *STDMIX_ModeName(int mode)
{
    static const char *const names[] = {"Normal", "Idle Up 1", "Idle Up 2"};
    return mode >= 0 && mode < (int)ARRAY_SIZE(names) ? names[mode] : "Thr hold";
}

int STDMIX_GetMixers(struct Mixer **out, int dest, int max)
{
    // Count stops at max, so a full result does not prove that dest has no further mixers.
    int count = 0;
    for (int i = 0; i < NUM_MIXERS && count < max; i++)
        if (SRC_NUM(Model.mixers[i].src) && Model.mixers[i].dest == dest)
            out[count++] = &Model.mixers[i];
    for (int i = count; i < max; i++)
        out[i] = NULL;
    return count;
}

s16 STDMIX_EvalMixerCb(s16 x, const struct Mixer *mixer, s16 max, s16 min)
{
    s32 v = CURVE_Evaluate(SRC_IS_INV(mixer->src) ? -x : x, &mixer->curve);
    // The scalar is a percentage, and one step of offset adds 100: v = 5000 with scalar 50 and
    // offset 10 gives 2500 + 1000 = 3500. The s32 type leaves room for the product before the
    // clamping.
    s32 r = v * mixer->scalar / 100 + mixer->offset * 100;
    if (r > 32767)
        r = 32767;
    else if (r < -32768)
        r = -32768;
    return (s16)(r > max ? max : r < min ? min : r);
}

void STDMIX_ShowInvalid(struct guiLabel *label, u16 y)
{
    GUI_CreateLabelBox(label, 0, y, 0, 12, &Display.styles[STYLE_DEFAULT], NULL, NULL,
                       "Invalid model ini!");
}

void STDPAGE_Reset(void)
{
    STDCHAN_Reset();
    STDCURVE_Reset();
}
