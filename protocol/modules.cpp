// Module wiring (the pin that selects each radio chip), the bus set-up and the register
// write hook shared by the emulated chips.
#include "protocol/interface.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Keeps each radio chip's select pin as a port word plus a one-bit mask, translates pins to and
// from text such as "B12", and passes register writes to a single observer. The emulated chips
// report through RADIO_ReportWrite, which reaches whatever hook was last set. RADIO_FormatHex is
// independent of both and builds the byte text that payload prints use.
static const u32 port_words[7] = {PORT_A, PORT_B, PORT_C, PORT_D, PORT_E, PORT_F, PORT_G};
static const char *const module_names[NUM_TX_MODULES] = {"CYRF6936", "A7105", "CC2500", NULL};

static RadioWriteHook write_hook;  // tests' observer of register writes, or NULL

void MCU_InitModules(void)
{
    // A zero port means "no module" to PROTOCOL_HasModule, so after this reset the CYRF6936, on
    // B12, is the one chip present.
    memset(Transmitter.module_enable, 0, sizeof(Transmitter.module_enable));
    Transmitter.module_enable[MODULE_CYRF6936].port = PORT_B;
    Transmitter.module_enable[MODULE_CYRF6936].pin = 1 << 12;
    Transmitter.module_poweramp = 1 << MODULE_CYRF6936;
}

static int port_letter(char c)
{
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    return c >= 'A' && c <= 'G' ? c - 'A' : -1;
}

u8 MCU_SetPin(struct mcu_pin *pin, const char *name)
{
    int letter = port_letter(name[0]);
    // "None" also lands here, since N lies outside A..G; an empty name does too and is refused.
    if (letter < 0) {
        if (strcasecmp(name, "None") != 0)
            return 0;
        pin->port = 0;
        pin->pin = 0;
        return 1;
    }
    pin->port = port_words[letter];
    // A negative or huge number is refused like one above 15.
    char *end;
    long n = strtol(name + 1, &end, 10);
    if (n < 0 || n > 15)
        return 0;
    pin->pin = (u16)(1u << n);
    // The pin is recognised by its address, so a copy of a module's pin is set without a message.
    for (int m = 0; m < NUM_TX_MODULES; m++) {
        if (pin == &Transmitter.module_enable[m] && module_names[m])
            CONSOLE_Printf("Set %s Enable: %s port: %08x pin: %04x\n", module_names[m], name,
                           (unsigned)pin->port, (unsigned)pin->pin);
    }
    return 1;
}

const char *MCU_GetPinName(char *buffer, const struct mcu_pin *pin)
{
    for (int letter = 0; letter < 7; letter++) {
        if (pin->port != port_words[letter])
            continue;
        for (int n = 0; n < 16; n++) {
            // The mask must be exactly one bit; zero or several bits read as "None". The buffer
            // needs 5 bytes for that word.
            if (pin->pin == (1u << n)) {
                sprintf(buffer, "%c%d", 'A' + letter, n);
                return buffer;
            }
        }
    }
    strcpy(buffer, "None");
    return buffer;
}

void SPI_ProtoInit(void) {}

void RADIO_SetWriteHook(RadioWriteHook hook) { write_hook = hook; }

void RADIO_ReportWrite(u8 chip, u8 op, u8 reg, u32 value, const u8 *data, u8 len)
{
    if (!write_hook)
        return;
    struct RadioWrite w = {chip, op, reg, value, data, len};
    // w lives on this stack frame, so a hook must copy whatever it wants to keep.
    write_hook(&w);
}

char *RADIO_FormatHex(char *buf, int size, const char *fmt, const u8 *data, int len, int reverse)
{
    static const char digits[] = "0123456789abcdef";
    // The chips' two formats are written directly: this runs for every packet in the tick.
    int lead = strcmp(fmt, " %02x") == 0, trail = strcmp(fmt, "%02x ") == 0;
    int used = (int)strlen(buf);
    for (int i = 0; i < len && used < size - 1; i++) {
        u8 b = data[reverse ? len - 1 - i : i];
        // Needs room for three characters and the terminator. With size 8 and used 6 it fails, and
        // snprintf below writes one character but returns 3, so used becomes 9 and the loop ends.
        if ((lead || trail) && used + 3 < size) {
            char *p = buf + used;
            if (lead)
                *p++ = ' ';
            *p++ = digits[b >> 4];
            *p++ = digits[b & 15];
            if (trail)
                *p++ = ' ';
            *p = 0;
            used += 3;
            continue;
        }
        int n = snprintf(buf + used, size - used, fmt, b);
        if (n < 0)
            break;
        used += n;
    }
    return buf;
}
