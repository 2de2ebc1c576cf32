// tx.ini: the Transmitter record's keys, defaults, diagnostics and write order.
#include "config/tx.h"
#include "config/ini.h"
#include "config/safe_file.h"
#include "core/console.h"
#include "core/model.h"
#include "core/util.h"
#include "protocol/protocol.h"
#include <stddef.h>
#include <string.h>
#include <strings.h>

// Turns tx.ini into the Transmitter record and back. CONFIG_LoadTx sets the defaults, has the
// file's pairs passed to CONFIG_TxIniHandler and then takes a CRC. Tables of IntKey tie a key name
// to a field's offset and width; the handler and CONFIG_WriteTxTo share them, so both directions
// agree, while module pins, telemetry units and the current model have code of their own.
// CONFIG_SaveTxIfNeeded writes through CONFIG_WriteTx when the record no longer matches crc32.
static u32 crc32;  // CRC of Transmitter as tx.ini holds it: after the last read or save
static u8 loaded;  // 1 once CONFIG_LoadTx ran: before that the record holds nothing to save

// The index is the module's number: its place in module_enable and its bit in module_poweramp. The
// order must therefore stay that of the MODULE_ constants.
static const char *const MODULE_NAME[NUM_TX_MODULES] = {"cyrf6936", "a7105", "cc2500", "nrf24l01"};
// Index 1 is the word that sets the flag in telem_flags. Its spelling is part of the file format,
// since telemetry_key compares the whole word: with another spelling, files already written would
// read as index 0.
static const char *const TELEM_TEMP_VAL[2] = {"celcius", "farenheit"};
static const char *const TELEM_LENGTH_VAL[2] = {"meters", "feet"};

// An integer key: where its field lies in the record and how wide it is.
struct IntKey {
    const char *name;
    u16 offset;  // bytes from the start of the section's record
    u8 size;     // 1, 2 or 4
};

#define TXKEY(n, f) {n, offsetof(struct Transmitter, f), sizeof(((struct Transmitter *)0)->f)}
static const struct IntKey TOP_KEYS[] = {  // also the write order
    TXKEY("current_model", current_model),
    TXKEY("language", language),
    TXKEY("music_shutdown", music_shutdown),
    TXKEY("mode", mode),
    TXKEY("brightness", brightness),
    TXKEY("contrast", contrast),
    TXKEY("volume", volume),
    TXKEY("vibration", vibration),
    TXKEY("power_alarm", power_alarm),
    TXKEY("batt_alarm", batt_alarm),
    TXKEY("batt_critical", batt_critical),
    TXKEY("batt_warning_interval", batt_warning_interval),
    TXKEY("splash_delay", splash_delay),
};
static const struct IntKey CALIB_KEYS[] = {
    {"max", offsetof(struct StickCalibration, max), 2},
    {"min", offsetof(struct StickCalibration, min), 2},
    {"zero", offsetof(struct StickCalibration, zero), 2},
};
static const struct IntKey TOUCH_KEYS[] = {
    {"xscale", offsetof(struct TouchCalibration, xscale), 4},
    {"yscale", offsetof(struct TouchCalibration, yscale), 4},
    {"xoffset", offsetof(struct TouchCalibration, xoffset), 4},
    {"yoffset", offsetof(struct TouchCalibration, yoffset), 4},
};
static const struct IntKey DIMMER_KEYS[] = {
    {"timer", offsetof(struct AutoDimmer, timer), 4},
    {"dimvalue", offsetof(struct AutoDimmer, backlight_dim_value), 1},
};
static const struct IntKey COUNTDOWN_KEYS[] = {
    {"prealerttime", offsetof(struct CountDownTimerSettings, prealert_time), 4},
    {"prealertinterval", offsetof(struct CountDownTimerSettings, prealert_interval), 2},
    {"timeupinterval", offsetof(struct CountDownTimerSettings, timeup_interval), 2},
};

struct IntSection {
    const char *name;
    const struct IntKey *keys;
    u8 count;
    void *record;
};
// The records lie inside the global Transmitter, so the handler stores straight into it.
// CONFIG_WriteTxTo does not walk this table, so a new section must be added there too.
static const struct IntSection INT_SECTIONS[] = {
    {"touch", TOUCH_KEYS, ARRAY_SIZE(TOUCH_KEYS), &Transmitter.touch},
    {"autodimmer", DIMMER_KEYS, ARRAY_SIZE(DIMMER_KEYS), &Transmitter.auto_dimmer},
    {"countdowntimersettings", COUNTDOWN_KEYS, ARRAY_SIZE(COUNTDOWN_KEYS),
     &Transmitter.countdown_timer_settings},
};

// Truncates value to the field's width.
static void store_int(void *record, const struct IntKey *key, s32 value)
{
    // The value goes through a local of the field's exact width, so the right bytes are copied
    // whatever the byte order, and memcpy needs no alignment. Storing 300 in a 1-byte field leaves
    // 44.
    u8 *field = (u8 *)record + key->offset;
    u8 b = (u8)value;
    u16 h = (u16)value;
    u32 w = (u32)value;
    memcpy(field, key->size == 1 ? (void *)&b : key->size == 2 ? (void *)&h : (void *)&w, key->size);
}

// Widens 1- and 2-byte fields with zeros, so a u16 of 65000 comes back as 65000; just a 4-byte
// field can turn negative when the caller casts the result to s32.
static u32 load_int(const void *record, const struct IntKey *key)
{
    const u8 *field = (const u8 *)record + key->offset;
    u8 b;
    u16 h;
    u32 w;
    switch (key->size) {
    case 1: memcpy(&b, field, 1); return b;
    case 2: memcpy(&h, field, 2); return h;
    default: memcpy(&w, field, 4); return w;
    }
}

// 1 when name is one of keys (stored), 0 otherwise.
static int set_int_key(void *record, const struct IntKey *keys, int count, const char *name,
                       const char *value)
{
    for (int i = 0; i < count; i++) {
        if (strcasecmp(name, keys[i].name) == 0) {
            store_int(record, &keys[i], ini_atoi(value));
            return 1;
        }
    }
    return 0;
}

static int find_module(const char *name)
{
    for (int i = 0; i < NUM_TX_MODULES; i++)
        if (strcasecmp(name, MODULE_NAME[i]) == 0)
            return i;
    return -1;
}

// [modules]: "enable-<module>" and "has_pa-<module>"; 1 accepted, 0 unknown.
static int modules_key(const char *name, const char *value)
{
    // Both prefixes, with their separator, take 7 characters, so name + 7 below stays inside the
    // string. At exactly 7 it is the empty string, which matches no module.
    if (strlen(name) < 7)
        return 0;
    int m = find_module(name + 7);  // the separator itself is not checked
    if (m < 0)
        return 0;
    if (strncasecmp(name, "enable", 6) == 0)
        return MCU_SetPin(&Transmitter.module_enable[m], value) ? 1 : 0;
    if (strncasecmp(name, "has_pa", 6) == 0) {
        // One bit per module: has_pa-a7105=1 has m = 1 and sets bit 1 (value 2); a value of 0
        // clears just that bit.
        if (ini_atoi(value))
            Transmitter.module_poweramp |= 1 << m;
        else
            Transmitter.module_poweramp &= ~(1 << m);
        return 1;
    }
    return 0;
}

static int telemetry_key(const char *name, const char *value)
{
    u8 bit;
    const char *word;
    if (strcasecmp(name, "temp") == 0)
        bit = TELEMUNIT_FAREN, word = TELEM_TEMP_VAL[1];
    else if (strcasecmp(name, "length") == 0)
        bit = TELEMUNIT_FEET, word = TELEM_LENGTH_VAL[1];
    else
        return 0;
    // Any other word clears the flag, even one that names no unit, and the line still counts as
    // accepted.
    if (strcasecmp(value, word) == 0)
        Transmitter.telem_flags |= bit;
    else
        Transmitter.telem_flags &= ~bit;
    return 1;
}

// Sections "calibrate<N>": *done set when the line was handled, with the result returned.
static int calibrate_key(const char *section, const char *name, const char *value, int *done)
{
    *done = 0;
    if (strncasecmp(section, "calibrate", 9) != 0 || strlen(section) <= 9)
        return 0;
    *done = 1;
    // Sections count from 1 and the array from 0: "calibrate2" gives idx 2 and fills
    // calibration[1].
    s32 idx = ini_atoi(section + 9);
    if (idx <= 0) {  // a negative number is no calibration either
        CONSOLE_Printf("%s: Unknown Calibration\n", section);
        return 0;
    }
    // Counts as accepted, so the keys of a surplus section are skipped without the handler's
    // "Unknown values" line.
    if (idx > NUM_CALIBRATIONS) {
        CONSOLE_Printf("%s: Only %d calibrations are supported\n", section, NUM_CALIBRATIONS);
        return 1;
    }
    if (set_int_key(&Transmitter.calibration[idx - 1], CALIB_KEYS, ARRAY_SIZE(CALIB_KEYS), name, value))
        return 1;
    *done = 0;
    // An unknown key in a valid calibration section is handed back with *done = 0, so the handler
    // prints its own message.
    return 0;
}

// Model 0 is the reset model (default.ini) and numbers past 255 would be cut to 8 bits
// onto another model: neither may become the model that saves go to.
static int current_model_key(const char *value)
{
    s32 n = ini_atoi(value);
    if (n >= 1 && n <= 255) {
        Transmitter.current_model = (u8)n;
        return 1;
    }
    CONSOLE_Printf("tx.ini: current_model=%s is not a model number (1 to 255); model 1 is used\n",
                   value);
    // Stored even though the pair is refused, so a bad line leaves a usable model number whatever
    // an earlier line had set.
    Transmitter.current_model = 1;
    return 0;
}

int CONFIG_TxIniHandler(void *user, const char *section, const char *name, const char *value)
{
    (void)user;
    int done;
    // An empty section name means the keys that stand before the first section header.
    if (section[0] == '\0') {
        // Must come before the table lookup: TOP_KEYS lists current_model too, for writing, and
        // store_int would take it without the range check.
        if (strcasecmp(name, "current_model") == 0)
            return current_model_key(value);
        if (set_int_key(&Transmitter, TOP_KEYS, ARRAY_SIZE(TOP_KEYS), name, value))
            return 1;
    } else {
        int result = calibrate_key(section, name, value, &done);
        if (done)
            return result;
        for (unsigned i = 0; i < ARRAY_SIZE(INT_SECTIONS); i++) {
            const struct IntSection *s = &INT_SECTIONS[i];
            if (strcasecmp(section, s->name) == 0 && set_int_key(s->record, s->keys, s->count, name, value))
                return 1;
        }
        if (strcasecmp(section, "telemetry") == 0 && telemetry_key(name, value))
            return 1;
        if (strcasecmp(section, "modules") == 0 && modules_key(name, value))
            return 1;
    }
    CONSOLE_Printf("Unknown values section: %s key: %s\n", section, name);
    return 0;
}

void CONFIG_SetTxDefaults(void)
{
    // Fields not set below start at 0. The CRC covers the whole struct, padding included, so the
    // padding needs a known start value too.
    memset(&Transmitter, 0, sizeof(Transmitter));
    Transmitter.current_model = 1;
    Transmitter.mode = MODE_2;
    Transmitter.brightness = 5;
    Transmitter.contrast = 5;
    Transmitter.volume = 10;
    Transmitter.batt_alarm = 4100;
    Transmitter.batt_critical = 3900;
    Transmitter.batt_warning_interval = 30;
    Transmitter.splash_delay = 35;
    Transmitter.auto_dimmer.timer = 20000;
    Transmitter.countdown_timer_settings.prealert_time = 30000;
    Transmitter.countdown_timer_settings.prealert_interval = 10000;
    Transmitter.countdown_timer_settings.timeup_interval = 10000;
    MCU_InitModules();
}

void CONFIG_LoadTx(void)
{
    // The order matters: a key missing from the file keeps its default, and the CRC is taken after
    // parsing, so values read from the file, or a model number corrected on the way, do not count
    // as a change to save.
    CONFIG_SetTxDefaults();
    CONFIG_IniParse(TX_FILE, CONFIG_TxIniHandler, NULL);
    crc32 = Crc(&Transmitter, sizeof(Transmitter));
    loaded = 1;
}

static void write_keys(FILE *fh, const char *fmt, const void *record, const struct IntKey *keys,
                       int count, int as_signed)
{
    for (int i = 0; i < count; i++) {
        u32 v = load_int(record, &keys[i]);
        if (as_signed)
            fprintf(fh, fmt, keys[i].name, (int)(s32)v);
        else
            fprintf(fh, fmt, keys[i].name, v);
    }
}

void CONFIG_WriteTxTo(FILE *fh)
{
    const struct Transmitter *t = &Transmitter;
    // The top keys belong to no section, so they must be written before the first header; after
    // one, the handler would look them up in that section.
    write_keys(fh, "%s=%d\n", t, TOP_KEYS, ARRAY_SIZE(TOP_KEYS), 1);
    fprintf(fh, "[%s]\n", "modules");
    for (int m = 0; m < NUM_TX_MODULES; m++) {
        char pin[8];
        fprintf(fh, "  %s-%s=%s\n", "enable", MODULE_NAME[m], MCU_GetPinName(pin, &t->module_enable[m]));
        fprintf(fh, "  %s-%s=%d\n", "has_pa", MODULE_NAME[m], (t->module_poweramp >> m) & 1);
    }
    for (int i = 0; i < NUM_CALIBRATIONS; i++) {
        fprintf(fh, "[%s%d]\n", "calibrate", i + 1);
        write_keys(fh, "  %s=%d\n", &t->calibration[i], CALIB_KEYS, ARRAY_SIZE(CALIB_KEYS), 1);
    }
    fprintf(fh, "[%s]\n", "touch");
    write_keys(fh, "  %s=%d\n", &t->touch, TOUCH_KEYS, ARRAY_SIZE(TOUCH_KEYS), 1);
    fprintf(fh, "[%s]\n", "autodimmer");
    write_keys(fh, "%s=%u\n", &t->auto_dimmer, DIMMER_KEYS, ARRAY_SIZE(DIMMER_KEYS), 0);
    fprintf(fh, "[%s]\n", "countdowntimersettings");
    write_keys(fh, "%s=%u\n", &t->countdown_timer_settings, COUNTDOWN_KEYS, ARRAY_SIZE(COUNTDOWN_KEYS), 0);
    fprintf(fh, "[%s]\n", "telemetry");
    fprintf(fh, "%s=%s\n", "temp", TELEM_TEMP_VAL[(t->telem_flags & TELEMUNIT_FAREN) ? 1 : 0]);
    fprintf(fh, "%s=%s\n", "length", TELEM_LENGTH_VAL[(t->telem_flags & TELEMUNIT_FEET) ? 1 : 0]);
}

int CONFIG_WriteTx(void)
{
    struct SafeFile sf;
    CONFIG_EnableLanguage();
    FILE *fh = SAFEFILE_Open(&sf, TX_FILE);
    if (!fh) {
        CONSOLE_Printf("Couldn't open tx.ini\n");
        return 0;
    }
    CONFIG_WriteTxTo(fh);
    return SAFEFILE_Commit(&sf);
}

int CONFIG_SaveTxIfNeeded(void)
{
    // Taken before writing and stored only after success, so a failed save is tried again on the
    // next call.
    u32 now = Crc(&Transmitter, sizeof(Transmitter));
    if (!loaded || now == crc32)
        return 0;
    // The file now holds this record: a change back to what was read must be saved again.
    if (!CONFIG_WriteTx())
        return 0;
    crc32 = now;
    return 1;
}
