// Standard (traditional) mode: a heli model edited through fixed function pages while it
// stays an ordinary mixer list underneath. This module records which channels and
// switches play which role, checks a model's layout, re-targets it to the protocol's
// channel order and rewrites the switched groups with one mixer per switch position.
#pragma once
#include "core/model.h"

// Switch functions: index into StdMixerChannels.switches.
enum {
    SWITCHFUNC_FLYMODE = 0,
    SWITCHFUNC_HOLD,
    SWITCHFUNC_GYROSENSE,
    SWITCHFUNC_DREXP_AIL,
    SWITCHFUNC_DREXP_ELE,
    SWITCHFUNC_DREXP_RUD,
    SWITCHFUNC_LAST,
};

struct StdMixerChannels {
    u8 aile;         // destination of the aileron function (Virt1, cyclic input)
    u8 elev;         // destination of the elevator function (Virt2)
    u8 throttle;     // output channel of the throttle
    u8 rudd;         // output channel of the rudder
    u8 pitch;        // destination of the collective pitch (Virt3)
    u8 gear;         // first possible gyro output channel
    u8 aux2;         // second possible gyro output channel
    u8 switches[SWITCHFUNC_LAST];  // source number of each function's switch
};
extern struct StdMixerChannels mapped_std_channels;  // rebuilt when a standard model loads

// "Advanced" for 0, "Standard" otherwise (also the model file's words).
const char *STDMIXER_ModeName(int mode);
// Standard mode only: preset roles and switches, read the switches back from the mixers,
// then normalise the switched groups.
void STDMIXER_Preset(void);
// 1 when the mixer list has the layout a standard model needs (the roles of the preset):
// each switched group one replace mixer per position of its switch, the pitch group
// optionally one more on the hold switch, the gyro outputs at least the gyro switch's
// positions, no mixer for Virt10, three cyclic outputs. Reads the switches back from
// the mixers (as the preset does).
int STDMIXER_ValidateTraditionModel(void);
// Re-targets throttle, aileron and elevator to the protocol's channel order, with their
// templates, the throttle's safety switch and the timers' run sources. No effect for
// protocols without an order.
void STDMIXER_SetChannelOrderByProtocol(void);
// Positions of a function's switch: the mixers its group needs (at least 1, so a missing
// switch asks for one mixer).
int STDMIXER_SwitchPositions(int function);
// Reads the switch assignment back from the throttle safety switch and the mixers.
void STDMIXER_InitSwitches(void);
// Rewrites the switched groups for the current switch assignment.
void STDMIXER_SaveSwitches(void);
