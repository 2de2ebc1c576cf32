// The protocol manager: picks the command entry of Model.protocol, holds a start back
// while a safety requirement is violated, and runs the bind period and its dialogs.
#include "protocol/protocol.h"
#include "core/clock.h"
#include "core/console.h"
#include "mixer/mixer.h"
#include "services/dialog_hook.h"
#include "services/music.h"
#include <stdio.h>
#include <stdlib.h>

// Routes each request about the current protocol to one loaded entry function as a command, with a
// default answer when none is loaded. PROTOCOL_Init shuts the old protocol down, loads the new
// entry, checks the safety requirements and only then sends PROTO_CMD_INIT; a held-back start
// stays loaded but not ready. Protocol modules report binding through PROTOCOL_SetBindState, and
// PROTOCOL_CheckDialogs turns that state into dialogs. The option helpers at the end keep no state
// and only walk string lists.
const char *const ProtocolNames[PROTOCOL_COUNT] = {
    "None", "DEVO", "WK2801", "WK2601", "WK2401", "DSM2", "DSMX",
    "J6Pro", "Flysky", "Hubsan4", "Skyartec", "V202", "PPM", "USB HID",
};

// Position is the output channel, value is the input number that drives it. In EATRG input 3
// stands at position 2, in TAERG at position 0.
const u8 EATRG[PROTO_MAP_LEN] = {2, 1, 3, 4, 6};
const u8 TAERG[PROTO_MAP_LEN] = {3, 1, 2, 4, 6};
const u8 AETRG[PROTO_MAP_LEN] = {1, 2, 3, 4, 6};

const char *const RADIO_TX_POWER_VAL[TXPOWER_LAST] = {
    "100uW", "300uW", "1mW", "3mW", "10mW", "30mW", "100mW", "150mW",
};

// One row per protocol. A module plugs in by replacing NULL with its entry.
struct ProtocolRow {
    ProtoCmdEntry cmds;
    u8 module;  // MODULE_* or MODULE_NONE
};
// Indexed directly by protocol number, so the row order must match ProtocolNames and
// ProtocolChannelMap. Rows may share an entry, which then has to look at Model.protocol itself.
static const struct ProtocolRow protocol_table[PROTOCOL_COUNT] = {
    /* None     */ {NULL, MODULE_NONE},
    /* DEVO     */ {DEVO_Cmds, MODULE_CYRF6936},
    /* WK2801   */ {WK2x01_Cmds, MODULE_CYRF6936},
    /* WK2601   */ {WK2x01_Cmds, MODULE_CYRF6936},
    /* WK2401   */ {WK2x01_Cmds, MODULE_CYRF6936},
    /* DSM2     */ {DSM2_Cmds, MODULE_CYRF6936},
    /* DSMX     */ {DSM2_Cmds, MODULE_CYRF6936},
    /* J6Pro    */ {J6PRO_Cmds, MODULE_CYRF6936},
    /* Flysky   */ {FLYSKY_Cmds, MODULE_A7105},
    /* Hubsan4  */ {HUBSAN_Cmds, MODULE_A7105},
    /* Skyartec */ {SKYARTEC_Cmds, MODULE_CC2500},
    /* V202     */ {V202_Cmds, MODULE_NRF24L01},
    /* PPM      */ {PPMOUT_Cmds, MODULE_NONE},
    /* USB HID  */ {USBHID_Cmds, MODULE_NONE},
};

const u8 *const ProtocolChannelMap[PROTOCOL_COUNT] = {
    NULL, EATRG, EATRG, EATRG, EATRG, TAERG, TAERG,
    AETRG, AETRG, AETRG, AETRG, AETRG, NULL, NULL,
};

static ProtoCmdEntry PROTO_Cmds;  // entry of the loaded protocol, or NULL
// proto_state is split in two so that the tick's SetBindState never loses a main-loop
// update (or the reverse): each byte has one writer at a time.
static volatile u8 proto_state;   // PROTO_LOADED | PROTO_READY | PROTO_BINDDLG (main loop)
static volatile u8 binding;       // PROTO_BINDING or 0 (SetBindState, DeInit)
static volatile u32 bind_time;    // CLOCK_getms() at the end of the bind, or endless
static ProtoCmdEntry test_entry[PROTOCOL_COUNT];  // tests' stand-ins for table rows

static int valid_protocol(int protocol) { return protocol > 0 && protocol < PROTOCOL_COUNT; }

// Protocol 0 and out-of-range numbers give MODULE_NONE, which PROTOCOL_HasModule counts as
// present, so loading "None" prints no complaint.
static u8 get_module(int protocol)
{
    return valid_protocol(protocol) ? protocol_table[protocol].module : MODULE_NONE;
}

static ProtoCmdEntry table_entry(int protocol)
{
    if (!valid_protocol(protocol))
        return NULL;
    return test_entry[protocol] ? test_entry[protocol] : protocol_table[protocol].cmds;
}

// The loaded entry, or NULL when queries must answer their default.
static ProtoCmdEntry active(void)
{
    // Only PROTOCOL_Load changes PROTO_Cmds: after Model.protocol changes to another valid number,
    // queries still reach the earlier entry until the next load.
    return valid_protocol(Model.protocol) ? PROTO_Cmds : NULL;
}

static intptr_t query(enum ProtoCmds cmd, intptr_t def)
{
    ProtoCmdEntry cmds = active();
    return cmds ? cmds(cmd) : def;
}

void PROTOCOL_SetTestEntry(int protocol, ProtoCmdEntry entry)
{
    if (valid_protocol(protocol))
        test_entry[protocol] = entry;
}

u8 PROTOCOL_State(void) { return proto_state | binding; }

u8 PROTOCOL_HasModule(int protocol)
{
    u8 m = get_module(protocol);
    return m == MODULE_NONE || Transmitter.module_enable[m].port != 0;
}

u8 PROTOCOL_HasPowerAmp(int protocol)
{
    u8 m = get_module(protocol);
    return m != MODULE_NONE && ((Transmitter.module_poweramp >> m) & 1);
}

// Overwrites the entry without telling the old one to stop, which is why PROTOCOL_Init calls
// PROTOCOL_DeInit first.
void PROTOCOL_Load(void)
{
    if (!PROTOCOL_HasModule(Model.protocol)) {
        PROTO_Cmds = NULL;
        CONSOLE_Printf("Module is not defined!\n");
        return;
    }
    PROTO_Cmds = table_entry(Model.protocol);
}

void PROTOCOL_DeInit(void)
{
    // Stopped before the module shuts down, so that its timer callback is not left scheduled on
    // hardware being released.
    CLOCK_StopTimer();
    if (PROTO_Cmds)  // the entry last loaded, even if Model.protocol changed since
        PROTO_Cmds(PROTO_CMD_DEINIT);
    binding = 0;
    proto_state = 0;
}

void PROTOCOL_Init(u8 force)
{
    PROTOCOL_DeInit();
    PROTOCOL_Load();
    // Set even when no entry was found; PROTO_READY is added only past the safety check, and the
    // gap between the two is what PROTOCOL_WaitingForSafe detects.
    proto_state = PROTO_LOADED;
    if (!force && PROTOCOL_CheckSafe())
        return;
    proto_state |= PROTO_READY;
    if (PROTO_Cmds)
        PROTO_Cmds(PROTO_CMD_INIT);
    else
        CLOCK_StopTimer();
}

int PROTOCOL_Bind(void)
{
    if (!(proto_state & PROTO_LOADED))
        PROTOCOL_Init(0);
    // Still not ready after the attempt above means a safety requirement holds the start back, so
    // no bind command may go out.
    if (!(proto_state & PROTO_READY))
        return 0;
    return (int)query(PROTO_CMD_BIND, 0);
}

void PROTOCOL_BindPressed(void)
{
    // An auto-binding protocol binds on each start, so a restart is enough, and it repeats the
    // safety check. Without an entry the default answer 1 also leads here.
    if (PROTOCOL_AutoBindEnabled())
        PROTOCOL_Init(0);
    else
        PROTOCOL_Bind();
}

u8 PROTOCOL_AutoBindEnabled(void) { return (u8)query(PROTO_CMD_AUTOBIND, 1); }

static int clip_channels(intptr_t n) { return n > NUM_OUT_CHANNELS ? NUM_OUT_CHANNELS : (int)n; }

int PROTOCOL_NumChannels(void)
{
    return clip_channels(query(PROTO_CMD_NUM_CHANNELS, NUM_OUT_CHANNELS));
}

int PROTOCOL_DefaultNumChannels(void)
{
    return clip_channels(query(PROTO_CMD_DEFAULT_CHANNELS, NUM_OUT_CHANNELS));
}

u32 PROTOCOL_CurrentID(void) { return (u32)query(PROTO_CMD_CURRENT_ID, 0); }

const char *const *PROTOCOL_GetOptions(void)
{
    return (const char *const *)query(PROTO_CMD_GET_OPTIONS, 0);
}

void PROTOCOL_SetOptions(void) { query(PROTO_CMD_SET_OPTIONS, 0); }

void PROTOCOL_FillOptionDefaults(void)
{
    // Uses the table rather than the loaded entry, so defaults can be filled in before
    // PROTOCOL_Load or when the radio module is absent.
    ProtoCmdEntry cmds = table_entry(Model.protocol);
    if (cmds)
        cmds(PROTO_CMD_GET_OPTIONS);  // a module with defaults writes them on this request
}

u8 PROTOCOL_GetTelemetryState(void)
{
    return (u8)query(PROTO_CMD_TELEM_STATE, PROTO_TELEM_UNSUPPORTED);
}

const u8 *PROTOCOL_ChannelOrder(int protocol)
{
    return valid_protocol(protocol) ? ProtocolChannelMap[protocol] : NULL;
}

int PROTOCOL_MapChannel(int input, int def)
{
    const u8 *map = PROTOCOL_ChannelOrder(Model.protocol);
    if (!map)
        return def;
    for (int p = 0; p < PROTO_MAP_LEN; p++)
        if (map[p] == input)
            return NUM_INPUTS + p;
    return def;
}

int PROTOCOL_SafetyValue(int source, int *index)
{
    // Source 0 means whichever channel input 3 is mapped to, or index 14 if the protocol has no
    // map; other sources are one above their index. Indices from NUM_INPUTS up are mixer outputs,
    // lower ones raw inputs.
    int idx = source == 0 ? PROTOCOL_MapChannel(3, 14) : source - 1;
    s32 v = idx >= NUM_INPUTS ? MIXER_GetChannel(idx - NUM_INPUTS, APPLY_SAFETY) : raw[idx + 1];
    if (index)
        *index = idx;
    // Division truncates toward zero: -9899 becomes -98, which SAFE_MIN still refuses, while -9900
    // becomes -99 and passes.
    return v / 100;
}

// The requirement is violated by value (percent).
static int violated(u8 requirement, int value)
{
    switch (requirement) {
    case SAFE_MIN: return value >= -98;
    case SAFE_ZERO: return value < -1 || value > 1;
    case SAFE_MAX: return value <= 98;
    default: return 0;
    }
}

// Bit s stands for safety source s, so 0 means that nothing blocks a start.
u64 PROTOCOL_CheckSafe(void)
{
    u64 bits = 0;
    for (int s = 0; s < NUM_SOURCES + 1; s++) {
        if (Model.safety[s] && violated(Model.safety[s], PROTOCOL_SafetyValue(s, NULL)))
            bits |= (u64)1 << s;
    }
    return bits;
}

u8 PROTOCOL_WaitingForSafe(void)
{
    return (proto_state & (PROTO_LOADED | PROTO_READY)) == PROTO_LOADED;
}

void PROTOCOL_SetBindState(u32 msec)
{
    if (msec == 0) {
        binding = 0;
        return;
    }
    if (msec == PROTO_BIND_ENDLESS) {
        bind_time = PROTO_BIND_ENDLESS;
    } else {
        u32 end = CLOCK_getms() + msec;
        // A finite end that happens to equal the endless marker is moved one millisecond earlier.
        bind_time = end == PROTO_BIND_ENDLESS ? end - 1 : end;  // keep it finite
    }
    // Set after bind_time, so a reader that sees a bind begin does not pair it with the previous
    // end time.
    binding = PROTO_BINDING;
}

u32 PROTOCOL_Binding(void)
{
    if (!binding)
        return 0;
    if (bind_time == PROTO_BIND_ENDLESS)
        return PROTO_BIND_ENDLESS;
    // The signed difference survives a wrap of the millisecond counter: an end of 0x10 seen at
    // 0xFFFFFFF0 leaves 32.
    s32 left = (s32)(bind_time - CLOCK_getms());
    // An overdue bind still reports 1, because only PROTOCOL_SetBindState(0) or PROTOCOL_DeInit
    // ends it; 0 would read as finished.
    return left > 0 ? (u32)left : 1;
}

void PROTOCOL_CheckDialogs(void)
{
    if (PROTOCOL_WaitingForSafe()) {
        SYSDLG_Safety();
    } else if (PROTOCOL_Binding()) {
        // The flag is passed before it is set, so the first call gets 0 and later ones nonzero. It
        // also makes the closing branch below run once per bind.
        SYSDLG_Binding(proto_state & PROTO_BINDDLG);
        proto_state |= PROTO_BINDDLG;
    } else if (proto_state & PROTO_BINDDLG) {
        SYSDLG_CloseBinding();
        MUSIC_Play(MUSIC_DONE_BINDING);
        proto_state &= ~PROTO_BINDDLG;
    }
}

// --- Option lists ---

const char *PROTOCOL_OptionName(const char *const *list, int i, const char *const **values)
{
    if (!list || i < 0 || i >= NUM_PROTO_OPTS)
        return NULL;
    // The list is flat: a name, its values, NULL, the next name, and a further NULL in place of a
    // name at the end. For i = 1 in "Center PW", "1000", "1800", NULL, "Delta PW" the scan skips
    // both values and the NULL.
    for (int n = 0; *list; n++) {
        if (n == i) {
            if (values)
                *values = list + 1;
            return *list;
        }
        for (list++; *list; list++) {
        }
        list++;  // past the NULL ending this option's values
        if (n + 1 >= NUM_PROTO_OPTS)
            break;
    }
    return NULL;
}

int PROTOCOL_NumOptions(const char *const *list)
{
    int n = 0;
    while (n < NUM_PROTO_OPTS && PROTOCOL_OptionName(list, n, NULL))
        n++;
    return n;
}

int PROTOCOL_OptionRange(const char *const *list, int i, struct ProtoOptionRange *range)
{
    const char *const *values;
    if (!PROTOCOL_OptionName(list, i, &values))
        return 0;
    int count = 0;
    while (values[count])
        count++;
    range->step = range->long_step = 1;
    // Two values are the ends of a numeric range if either parses as nonzero: "1000", "1800" is a
    // range, "Off", "On" a choice with indices 0..1.
    if (count == 2 && (atoi(values[0]) || atoi(values[1]))) {
        range->numeric = 1;
        range->min = (s16)atoi(values[0]);
        range->max = (s16)atoi(values[1]);
        if (range->min < -200 || range->max > 200) {
            range->step = 10;
            range->long_step = 50;
        }
    } else {
        range->numeric = 0;
        range->min = 0;
        range->max = count ? (s16)(count - 1) : 0;
    }
    return 1;
}

s16 PROTOCOL_ClampOption(const char *const *list, int i, s16 value)
{
    struct ProtoOptionRange r;
    if (!PROTOCOL_OptionRange(list, i, &r))
        return 0;
    return value < r.min ? r.min : value > r.max ? r.max : value;
}

// Returns buf only for a numeric option, which needs 8 bytes there; otherwise the text belongs to
// the list and buf is untouched.
const char *PROTOCOL_OptionValueText(const char *const *list, int i, s16 value, char *buf)
{
    struct ProtoOptionRange r;
    const char *const *values;
    if (!PROTOCOL_OptionRange(list, i, &r) || !PROTOCOL_OptionName(list, i, &values))
        return "";
    // Clamping keeps the value a valid index into values; an option without values gives index 0,
    // the ending NULL, hence the test below.
    value = PROTOCOL_ClampOption(list, i, value);
    if (r.numeric) {
        snprintf(buf, 8, "%d", value);
        return buf;
    }
    return values[value] ? values[value] : "";
}
