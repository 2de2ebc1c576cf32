// The protocol manager: the protocol table, the one active protocol's start, stop, bind
// period and dialogs, and the questions the rest of the firmware asks about it. Also the
// radio module wiring (which pin selects each chip), read and written by the tx file.
// Protocol modules include protocol/interface.h, which adds the chip operations.
#pragma once
#include <stdint.h>
#include "core/common.h"
#include "core/model.h"

// Commands of a protocol's command entry. A command an entry does not handle returns 0.
enum ProtoCmds {
    PROTO_CMD_INIT = 0,          // stop the timer, set up the chip, arm the timer; 0
    PROTO_CMD_DEINIT,            // stop what runs besides the timer (PPM, USB HID); 0
    PROTO_CMD_BIND,              // start a bind; 0
    PROTO_CMD_AUTOBIND,          // 1 when the protocol binds at every start, else 0
    PROTO_CMD_NUM_CHANNELS,      // largest channel count it can send
    PROTO_CMD_DEFAULT_CHANNELS,  // channel count given to a model choosing it
    PROTO_CMD_CURRENT_ID,        // identifier it transmits, u32, 0 if none
    PROTO_CMD_SET_POWER,         // apply Model.tx_power now; 0
    PROTO_CMD_GET_OPTIONS,       // PROTO_OPTS(list) or 0
    PROTO_CMD_SET_OPTIONS,       // the model's option values changed; 0
    PROTO_CMD_TELEM_STATE,       // PROTO_TELEM_ON, PROTO_TELEM_OFF or PROTO_TELEM_UNSUPPORTED
    PROTO_CMD_COUNT,
};

// A command entry: one per protocol module, called only by the manager. The integer is
// wide enough to carry the option list pointer of PROTO_CMD_GET_OPTIONS.
typedef intptr_t (*ProtoCmdEntry)(enum ProtoCmds cmd);
#define PROTO_OPTS(list) ((intptr_t)(const char *const *)(list))
#define PROTO_TELEM_ON 1
#define PROTO_TELEM_OFF 0
#define PROTO_TELEM_UNSUPPORTED -1

// The command entries of the protocol modules (defined by each module's own file).
intptr_t DEVO_Cmds(enum ProtoCmds cmd);
intptr_t WK2x01_Cmds(enum ProtoCmds cmd);
intptr_t DSM2_Cmds(enum ProtoCmds cmd);
intptr_t J6PRO_Cmds(enum ProtoCmds cmd);
intptr_t FLYSKY_Cmds(enum ProtoCmds cmd);
intptr_t HUBSAN_Cmds(enum ProtoCmds cmd);
intptr_t SKYARTEC_Cmds(enum ProtoCmds cmd);
intptr_t V202_Cmds(enum ProtoCmds cmd);
intptr_t PPMOUT_Cmds(enum ProtoCmds cmd);
intptr_t USBHID_Cmds(enum ProtoCmds cmd);

// Option list: a constant array of texts: option name, its value texts, NULL; the next
// option...; a NULL where a name would stand ends the list ({NULL} is empty). At most
// NUM_PROTO_OPTS options; option i keeps its value in Model.proto_opts[i].
//   Numeric: exactly two value texts, not both atoi 0: minimum and maximum; the value is
//     the number. Step 1 (long step 1), or 10 (long 50) when min < -200 or max > 200.
//   Enumerated: any other; the value is the index of the chosen text, 0 = first.
// Example: static const char *const opts[] = {"Telemetry", "On", "Off", NULL, NULL};
struct ProtoOptionRange {
    s16 min, max;        // numeric: the two numbers; enumerated: 0..count-1
    u8 step, long_step;  // editor steps (enumerated: 1, 1)
    u8 numeric;          // 1 numeric, 0 enumerated
};
// Name of option i of list (NULL past the end, for i >= NUM_PROTO_OPTS or a NULL list);
// *values (if given) points to its first value text.
const char *PROTOCOL_OptionName(const char *const *list, int i, const char *const **values);
// Number of options in list, at most NUM_PROTO_OPTS.
int PROTOCOL_NumOptions(const char *const *list);
// Range and steps of option i; 0 if there is no such option.
int PROTOCOL_OptionRange(const char *const *list, int i, struct ProtoOptionRange *range);
// value limited to option i's range (0 for no such option).
s16 PROTOCOL_ClampOption(const char *const *list, int i, s16 value);
// Text of value for option i: the number ("%d" into buf, 8 bytes) or the value text of
// the clamped index; "" for no such option.
const char *PROTOCOL_OptionValueText(const char *const *list, int i, s16 value, char *buf);

// proto_state bits.
#define PROTO_LOADED 0x01   // a protocol was loaded and a start requested
#define PROTO_READY 0x02    // safety passed or skipped, PROTO_CMD_INIT issued
#define PROTO_BINDING 0x04  // the protocol reports a bind in progress
#define PROTO_BINDDLG 0x08  // the binding dialog is on screen

#define PROTO_MAP_LEN 5            // entries of a channel order
#define PROTO_BIND_ENDLESS 0xFFFFFFFFu  // SetBindState/Binding: a bind without end
#define MODULE_NONE NUM_TX_MODULES // module index of protocols that need no chip

extern const char *const ProtocolNames[PROTOCOL_COUNT];  // "None", "DEVO", ... "USB HID"
// Channel orders: source numbers of the controls on channels 1..5.
extern const u8 EATRG[PROTO_MAP_LEN];  // 2, 1, 3, 4, 6
extern const u8 TAERG[PROTO_MAP_LEN];  // 3, 1, 2, 4, 6
extern const u8 AETRG[PROTO_MAP_LEN];  // 1, 2, 3, 4, 6
extern const u8 *const ProtocolChannelMap[PROTOCOL_COUNT];  // NULL: no order
// ProtocolChannelMap[protocol]; NULL also for a number outside 0..13.
const u8 *PROTOCOL_ChannelOrder(int protocol);
// Power step names "100uW" .. "150mW", by enum TxPower.
extern const char *const RADIO_TX_POWER_VAL[TXPOWER_LAST];

// Sets the command entry for Model.protocol, or NULL (prints "Module is not defined!"
// when the needed module is not wired). Changes nothing else.
void PROTOCOL_Load(void);
// DeInit, Load, then start unless !force and a safety requirement is violated (the start
// then waits; the safety dialog starts it once the sticks are safe).
void PROTOCOL_Init(u8 force);
// Disarms the protocol timer first, PROTO_CMD_DEINIT, proto_state = 0.
void PROTOCOL_DeInit(void);
// Init(false) first if nothing was loaded; PROTO_CMD_BIND only when ready.
int PROTOCOL_Bind(void);
// What the model page's Bind / Re-Init button does: Init(false) for an automatic binder,
// else Bind().
void PROTOCOL_BindPressed(void);

// Queries: answer the default without calling the entry for "None", a number outside
// 0..13 or an unloaded protocol.
u8 PROTOCOL_AutoBindEnabled(void);     // default 1
int PROTOCOL_NumChannels(void);        // at most 12; default 12
int PROTOCOL_DefaultNumChannels(void); // at most 12; default 12
u32 PROTOCOL_CurrentID(void);          // default 0
const char *const *PROTOCOL_GetOptions(void);  // default NULL
void PROTOCOL_SetOptions(void);        // the options page changed a value
// Has the model's protocol (loaded or not) fill in the option values it takes for unset
// ones, as asking for its option list does.
void PROTOCOL_FillOptionDefaults(void);
u8 PROTOCOL_GetTelemetryState(void);   // 1 on, 0 off, 255 unsupported (default)

u8 PROTOCOL_HasModule(int protocol);   // needs no chip, or its chip's port is non-zero
u8 PROTOCOL_HasPowerAmp(int protocol); // module_poweramp bit of its chip; 0 for no chip
// 12 + p when input is entry p of the protocol's channel order, else def.
int PROTOCOL_MapChannel(int input, int def);
// Bit s set for each source s (0 = the protocol's throttle channel) whose safety
// requirement is violated now.
u64 PROTOCOL_CheckSafe(void);
u8 PROTOCOL_WaitingForSafe(void);      // loaded but held back by the safety check
// Value in percent that the safety check tests for source (0 = throttle channel); *index
// (if given) gets 0..11 for input index + 1, 12.. for output channel index - 12.
int PROTOCOL_SafetyValue(int source, int *index);

// Called by protocol modules (also from the tick): 0 ends the bind, PROTO_BIND_ENDLESS
// starts one without end, else a bind ending msec from now.
void PROTOCOL_SetBindState(u32 msec);
// 0 not binding, PROTO_BIND_ENDLESS, else ms left (1 once the time is up).
u32 PROTOCOL_Binding(void);
// Slow half of the main loop: drives the safety and binding dialogs.
void PROTOCOL_CheckDialogs(void);

// Introspection and test hooks.
u8 PROTOCOL_State(void);  // proto_state
// Use entry for table row protocol instead of the built-in one (NULL restores it).
void PROTOCOL_SetTestEntry(int protocol, ProtoCmdEntry entry);

// Module wiring: Transmitter.module_enable[MODULE_*], port words per letter A..G.
#define PORT_A 0xAAAAAAAAu
#define PORT_B 0xBBBBBBBBu
#define PORT_C 0xCCCCCCCCu
#define PORT_D 0xDDDDDDDDu
#define PORT_E 0xEEEEEEEEu
#define PORT_F 0xFFFFFFFFu
#define PORT_G 0xABCDEFABu
// Defaults before the tx file: CYRF6936 on B12 with a power amplifier, others unwired.
void MCU_InitModules(void);
// Parses a pin name ("B12", any case) or "None" into pin; false for anything else (a bad
// number after a valid letter leaves the port stored). Prints the new wiring.
u8 MCU_SetPin(struct mcu_pin *pin, const char *name);
// "B12" or "None" into buffer (at least 5 bytes); returns buffer.
const char *MCU_GetPinName(char *buffer, const struct mcu_pin *pin);
// Sets up the bus to the radio modules (no effect on the emulator).
void SPI_ProtoInit(void);
