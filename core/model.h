// The two configuration records (Model, Transmitter), their sub-records and enumerations,
// and the mixer engine's value arrays raw and Channels.
#pragma once
#include "core/common.h"

// Source numbering: 0 none, 1..4 sticks, 5..12 switch positions, 13..24 Ch1..Ch12,
// 25..34 Virt1..Virt10, 35..42 PPM1..PPM8; bit 7 inverts.
#define NUM_STICK_SOURCES 4
#define SRC_NONE 0
#define SRC_STICK1 1
#define SRC_SWITCH1 5
#define SRC_CH1 (NUM_INPUTS + 1)                       // 13
#define SRC_VIRT1 (NUM_INPUTS + NUM_OUT_CHANNELS + 1)  // 25
#define SRC_PPM1 (NUM_INPUTS + NUM_CHANNELS + 1)       // 35
#define SRC_INVERT 0x80
#define SRC_NUM(src) ((src) & 0x7f)
#define SRC_IS_INV(src) ((src) & 0x80)

// Buttons 1..14; bit (n - 1) in a button bit set.
enum {
    BUT_NONE = 0,
    BUT_TRIM_LV_NEG, BUT_TRIM_LV_POS, BUT_TRIM_RV_NEG, BUT_TRIM_RV_POS,
    BUT_TRIM_LH_NEG, BUT_TRIM_LH_POS, BUT_TRIM_RH_NEG, BUT_TRIM_RH_POS,
    BUT_LEFT, BUT_RIGHT, BUT_DOWN, BUT_UP, BUT_ENTER, BUT_EXIT,
    BUT_LAST = BUT_EXIT,
};
#define CHAN_ButtonMask(btn) \
    ((btn) >= 1 && (btn) <= BUT_LAST ? 1u << ((btn) - 1) : 0u)  // 0 for no button

enum ModelType { MODELTYPE_HELI = 0, MODELTYPE_PLANE = 1 };
#define MODELTYPE_LAST MODELTYPE_PLANE

enum Protocol {
    PROTOCOL_NONE = 0, PROTOCOL_DEVO, PROTOCOL_WK2801, PROTOCOL_WK2601, PROTOCOL_WK2401,
    PROTOCOL_DSM2, PROTOCOL_DSMX, PROTOCOL_J6PRO, PROTOCOL_FLYSKY, PROTOCOL_HUBSAN,
    PROTOCOL_SKYARTEC, PROTOCOL_V202, PROTOCOL_PPM, PROTOCOL_USBHID,
    PROTOCOL_COUNT,
};

enum TxPower { TXPOWER_100uW = 0, TXPOWER_300uW, TXPOWER_1mW, TXPOWER_3mW, TXPOWER_10mW,
               TXPOWER_30mW, TXPOWER_100mW, TXPOWER_150mW, TXPOWER_LAST };

enum SwashType { SWASH_TYPE_NONE = 0, SWASH_TYPE_120, SWASH_TYPE_120X, SWASH_TYPE_140,
                 SWASH_TYPE_90, SWASH_TYPE_LAST };

enum MuxType { MUX_REPLACE = 0, MUX_MULTIPLY, MUX_ADD, MUX_MAX, MUX_MIN, MUX_DELAY, MUX_LAST };

enum CurveType {
    CURVE_NONE = 0, CURVE_FIXED, CURVE_MIN_MAX, CURVE_ZERO_MAX, CURVE_GT_ZERO, CURVE_LT_ZERO,
    CURVE_ABSVAL, CURVE_EXPO, CURVE_DEADBAND, CURVE_3POINT, CURVE_5POINT, CURVE_7POINT,
    CURVE_9POINT, CURVE_11POINT, CURVE_13POINT, CURVE_MAX = CURVE_13POINT,
};

enum MixerTemplate { MIXERTEMPLATE_NONE = 0, MIXERTEMPLATE_SIMPLE, MIXERTEMPLATE_EXPO_DR,
                     MIXERTEMPLATE_COMPLEX, MIXERTEMPLATE_CYC1, MIXERTEMPLATE_CYC2,
                     MIXERTEMPLATE_CYC3, MIXERTEMPLATE_MAX = MIXERTEMPLATE_CYC3 };

enum TimerType { TIMER_STOPWATCH = 0, TIMER_STOPWATCH_PROP, TIMER_COUNTDOWN,
                 TIMER_COUNTDOWN_PROP, TIMER_PERMANENT, TIMER_LAST };

enum SafetyValue { SAFE_NONE = 0, SAFE_MIN, SAFE_ZERO, SAFE_MAX };

enum PpmInMode { PPM_IN_OFF = 0, PPM_IN_TRAIN1 /* channel */, PPM_IN_TRAIN2 /* stick */,
                 PPM_IN_SOURCE /* extend */ };

enum MixerMode { MIXER_ADVANCED = 0, MIXER_STANDARD = 1 };

enum ElemType { ELEM_SMALLBOX = 0, ELEM_BIGBOX, ELEM_TOGGLE, ELEM_BAR, ELEM_VTRIM,
                ELEM_HTRIM, ELEM_MODELICO, ELEM_LAST };

enum StickMode { MODE_1 = 1, MODE_2, MODE_3, MODE_4 };

// Limit.flags
#define CH_REVERSE 0x01
#define CH_FAILSAFE_EN 0x02

struct Curve {
    u8 type : 7;    // enum CurveType
    u8 smooth : 1;  // spline instead of straight segments (point curves)
    s8 points[MAX_POINTS];  // percent
};

struct Mixer {
    struct Curve curve;
    u8 src;     // source, bit 7 inverts; 0 (bits 0..6) = free slot
    u8 dest;    // 0..21
    u8 sw;      // source; 0 = always on
    s8 scalar;  // percent
    s8 offset;  // percent
    u8 muxtype : 4;  // enum MuxType
    u8 usetrim : 1;
    u8 unused_flags : 3;
};

// What a cleared model holds (clear_model); the model writer leaves these values out.
#define MIXER_DEFAULT_SCALAR 100  // %
#define MIXER_DEFAULT_USETRIM 1
#define TRIM_DEFAULT_STEP 1
#define SWASH_DEFAULT_MIX 60      // %
#define LIMIT_DEFAULT_MAX 150     // %
#define LIMIT_DEFAULT_MIN 150     // % below zero
#define LIMIT_DEFAULT_SCALE 100   // %
#define PPMIN_DEFAULT_CENTERPW 1500  // us
#define PPMIN_DEFAULT_DELTAPW 400    // us

struct Limit {
    u8 flags;          // CH_REVERSE, CH_FAILSAFE_EN
    u8 safetysw;       // source
    s16 safetyval;     // percent
    u8 max;            // percent
    u8 min;            // percent, magnitude
    u8 servoscale;     // percent
    u8 servoscale_neg; // percent, 0 = use servoscale
    s8 failsafe;       // percent
    u8 speed;          // 0 = unlimited
    s16 subtrim;       // 0.1 %
};

struct Trim {
    u8 src;    // 1..4 physical stick, 5..42 other source, 0 unused
    u8 pos;    // button
    u8 neg;    // button
    u8 step;   // 1..9 = 0.1 % units, 10..190 = 1 % units, 191..193 switch modes
    u8 sw;     // source selecting one of value[0..2]
    s8 value[3];
};

struct Timer {
    u8 src;
    u8 resetsrc;
    u16 timer;  // seconds
    u32 val;    // ms, permanent timer
    enum TimerType type;
};

struct Element {
    u32 x : 9;
    u32 y : 9;
    u32 type : 4;
    u32 unused : 2;
    u32 src : 8;
    u8 extra[3];
};

struct Model {
    char name[24];
    char icon[24];
    enum ModelType type;
    enum Protocol protocol;
    s16 proto_opts[NUM_PROTO_OPTS];
    u8 num_channels;
    u8 num_ppmin_channels : 6;
    u8 ppmin_mode : 2;  // enum PpmInMode
    u16 ppmin_centerpw;  // us
    u16 ppmin_deltapw;   // us
    u8 ppmin_switch;
    s8 ppm_map[MAX_PPM_IN_CHANNELS];
    u32 fixed_id;
    enum TxPower tx_power;
    enum SwashType swash_type;
    u8 swash_invert;   // bit 0 ele, bit 1 ail, bit 2 col
    u8 swashmix[3];    // percent: ail, ele, col
    struct Trim trims[NUM_TRIMS];
    struct Mixer mixers[NUM_MIXERS];
    struct Limit limits[NUM_OUT_CHANNELS];
    char virtname[NUM_VIRT_CHANNELS][10];
    struct Timer timer[NUM_TIMERS];
    u8 templates[NUM_CHANNELS];
    struct Element pagecfg[NUM_ELEMS];
    u8 quickpage[NUM_QUICKPAGES];
    u8 safety[NUM_SOURCES + 1];
    u8 telem_alarm[NUM_TELEM_ALARMS];
    u16 telem_alarm_val[NUM_TELEM_ALARMS];
    u8 telem_flags;
    enum MixerMode mixer_mode;
    u32 permanent_timer;
};

struct mcu_pin {
    u32 port;
    u16 pin;
};

struct StickCalibration {
    u16 max;
    u16 min;
    u16 zero;
};

struct TouchCalibration {
    s32 xscale;
    s32 yscale;
    s32 xoffset;
    s32 yoffset;
};

struct AutoDimmer {
    u32 timer;               // ms, 0 = never
    u8 backlight_dim_value;  // 0..10
};

struct CountDownTimerSettings {
    u32 prealert_time;      // ms
    u16 prealert_interval;  // ms, 0 = none
    u16 timeup_interval;    // ms, 0 = none
};

// Transmitter.telem_flags
#define TELEMUNIT_FAREN 0x80
#define TELEMUNIT_FEET 0x40

enum { MODULE_CYRF6936 = 0, MODULE_A7105, MODULE_CC2500, MODULE_NRF24L01 };

struct Transmitter {
    u8 current_model;   // 1-based
    u8 language;
    u8 brightness;      // 0..10
    u8 contrast;        // 0..10
    u8 telem_flags;     // TELEMUNIT_*
    u8 music_shutdown;  // 0/1
    enum StickMode mode;
    u16 batt_alarm;     // mV
    u8 power_alarm;     // minutes, 0 = off
    u16 batt_critical;  // mV
    u16 batt_warning_interval;  // s
    u8 splash_delay;    // 0.1 s
    u8 volume;          // 0..10
    u8 vibration;
    struct mcu_pin module_enable[NUM_TX_MODULES];
    u8 module_poweramp;  // bit per module
    struct StickCalibration calibration[NUM_CALIBRATIONS];
    struct TouchCalibration touch;
    struct AutoDimmer auto_dimmer;
    struct CountDownTimerSettings countdown_timer_settings;
};

extern struct Model Model;
extern struct Transmitter Transmitter;
extern s16 raw[NUM_SOURCES + 1];       // by source number; -10000..10000 = +/-100 %
extern s16 Channels[NUM_OUT_CHANNELS]; // output channels after limits

// Resets Model: full = every field to its default; otherwise only mixers, templates,
// trims and the swash type/invert are cleared and given their defaults.
void clear_model(u8 full);
void MIXER_SetDefaultLimit(struct Limit *limit);
struct Mixer *MIXER_GetAllMixers(void);
struct Trim *MIXER_GetAllTrims(void);
