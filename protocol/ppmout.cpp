// PPM output: one frame of pulse widths from Channels on the trainer port per period,
// unless the trainer port is taken by PPM input.
#include "protocol/ppmout.h"
#include "protocol/interface.h"

static const char *const ppm_opts[] = {
    "Center PW", "1000", "1800", NULL,
    "Delta PW", "100", "700", NULL,
    "Notch PW", "100", "500", NULL,
    "Frame Size", "20000", "22500", NULL,
    NULL,
};
static const s16 ppm_defaults[NUM_PROTO_OPTS] = {1100, 400, 400, 22500};

static u16 pulses[NUM_OUT_CHANNELS + 1];  // us, the next frame, 0-terminated
static u8 num_channels;                   // 0..PPMOUT_MAX_CHANNELS

static void apply_defaults(void)
{
    if (Model.proto_opts[PPM_OPT_CENTER_PW] != 0)
        return;
    for (int i = 0; i < NUM_PROTO_OPTS; i++)
        Model.proto_opts[i] = ppm_defaults[i];
}

// A value at the 16-bit ends or options edited by hand could give a width outside
// 1..65535; 0 would end the frame early and a wrapped width is nonsense, so clamp.
static u16 pulse_width(s16 value)
{
    s32 w = (s32)value * Model.proto_opts[PPM_OPT_DELTA_PW] / CHAN_MAX_VALUE +
            Model.proto_opts[PPM_OPT_CENTER_PW];
    return (u16)(w < 1 ? 1 : w > 0xFFFF ? 0xFFFF : w);
}

static u16 ppmout_cb(void)
{
    for (int i = 0; i < num_channels; i++)
        pulses[i] = pulse_width(Channels[i]);
    pulses[num_channels] = 0;
    PPM_Enable((u16)Model.proto_opts[PPM_OPT_NOTCH_PW], pulses);
    return PPMOUT_PERIOD;
}

static void initialize(void)
{
    CLOCK_StopTimer();
    if (Model.ppmin_mode != PPM_IN_OFF)
        return;  // the trainer port is an input
    PWM_Initialize();
    num_channels = Model.num_channels > PPMOUT_MAX_CHANNELS ? PPMOUT_MAX_CHANNELS
                                                            : Model.num_channels;
    apply_defaults();
    CLOCK_StartTimer(PPMOUT_FIRST_DELAY, ppmout_cb);
}

intptr_t PPMOUT_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT:
    case PROTO_CMD_BIND: initialize(); return 0;
    case PROTO_CMD_DEINIT: PWM_Stop(); return 0;
    case PROTO_CMD_AUTOBIND: return 1;
    case PROTO_CMD_NUM_CHANNELS: return PPMOUT_MAX_CHANNELS;
    case PROTO_CMD_DEFAULT_CHANNELS: return 6;
    case PROTO_CMD_GET_OPTIONS: apply_defaults(); return PROTO_OPTS(ppm_opts);
    case PROTO_CMD_TELEM_STATE: return PROTO_TELEM_UNSUPPORTED;
    default: return 0;
    }
}
