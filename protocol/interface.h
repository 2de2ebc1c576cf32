// What a protocol module includes: the manager's side (ProtoCmd, SetBindState), the
// protocol timer, the console, and the register-level operations of the four radio chips
// and the trainer-port pulse output. The chips are emulated: an operation does nothing,
// prints what would go on air (always through CONSOLE_RadioPrintf: callbacks run in the
// tick, and a quiet window leaves the trace out),
// or returns a fixed answer. Register writes print nothing; tests watch them through
// RADIO_SetWriteHook.
//
// A protocol module defines `intptr_t NAME_Cmds(enum ProtoCmds cmd)` (declared in
// protocol.h) and plugs it into the table in protocol.cpp. PROTO_CMD_INIT begins with
// CLOCK_StopTimer() and ends with CLOCK_StartTimer(first delay, callback); the callback
// returns the (non-zero) delay to its next call.
#pragma once
#include "core/clock.h"
#include "core/common.h"
#include "core/console.h"
#include "core/model.h"
#include "protocol/protocol.h"

// --- Test hook: every register-level write of the four chips. ---
enum RadioChip { CHIP_CYRF6936 = 0, CHIP_A7105, CHIP_CC2500, CHIP_NRF24L01 };
enum RadioOp {
    RADIO_WRITE_REG = 0,  // reg = address, value = byte
    RADIO_WRITE_MULTI,    // reg = address, data/len = bytes (nRF24L01 addresses)
    RADIO_STROBE,         // reg = command
    RADIO_WRITE_ID,       // value = 32-bit identifier (A7105)
    RADIO_SET_PARAM,      // reg = what (RADIO_PARAM_*), value = argument (nRF24L01)
};
#define RADIO_PARAM_BITRATE 1
#define RADIO_PARAM_POWER 2
#define RADIO_PARAM_ACTIVATE 3
struct RadioWrite {
    u8 chip;          // enum RadioChip
    u8 op;            // enum RadioOp
    u8 reg;
    u32 value;
    const u8 *data;   // RADIO_WRITE_MULTI only; valid during the call
    u8 len;
};
typedef void (*RadioWriteHook)(const struct RadioWrite *w);
// hook is called for each write, from whatever thread writes; NULL turns it off.
void RADIO_SetWriteHook(RadioWriteHook hook);
void RADIO_ReportWrite(u8 chip, u8 op, u8 reg, u32 value, const u8 *data, u8 len);

// Appends fmt (one "%02x" conversion, e.g. " %02x") for each byte of data to buf (size
// bytes, stays terminated; cut short when full), last byte first if reverse; returns buf.
char *RADIO_FormatHex(char *buf, int size, const char *fmt, const u8 *data, int len,
                      int reverse);

// --- CYRF6936 (DEVO, WK2x01, DSM2/DSMX, J6Pro) ---
void CYRF_Reset(void);
void CYRF_Initialize(void);
void CYRF_WriteRegister(u8 address, u8 data);
// 0x04 (tx interrupt status): prints "Transmit successful", returns 0x9A. While a
// received packet is queued, 0x07 (rx interrupt status) reads as after that packet came
// in whole (receive complete, 1, 8 and 16 bytes in the buffer as its length gives: 0x3A
// for 16 bytes), 0x09 and 0x0A (count, length) its length. Others, and these with the
// queue empty, 0.
u8 CYRF_ReadRegister(u8 address);
void CYRF_GetMfgData(u8 data[6]);  // F8 A4 79 00 00 00
void CYRF_ConfigRxTx(u32 transmit);  // "Switching to transmit|receive mode"
void CYRF_ConfigRFChannel(u8 channel);  // "Changed channel to %02x"
void CYRF_ConfigCRCSeed(u16 seed);  // "CRC: LSB=%02x MSB=%02x"
void CYRF_ConfigSOPCode(const u8 code[8]);  // "SOPCode:" bytes 7..0
void CYRF_ConfigDataCode(const u8 *code, u8 length);  // "DATACode:" bytes length-1..0
void CYRF_WritePreamble(u32 preamble);  // "Preamble: %02x %02x %02x", low byte first
void CYRF_SetPower(u8 power);  // "Set Tx Power to %s", power step 0..7
void CYRF_WriteDataPacket(const u8 data[16]);
void CYRF_WriteDataPacketLen(const u8 *data, u8 length);  // "%02x " per byte
// Takes the oldest queued received packet (see below): its bytes into data, the rest of
// data unchanged; nothing changes when none is queued.
void CYRF_ReadDataPacket(u8 data[16]);
// Emulator: queues a packet of length 1..16 bytes as a receiver would send it, to be
// read in turn. 0 when the queue (8 packets) is full or the length is out of range. Call
// it between ticks, as the headless runner does.
u8 CYRF_QueueReceivedPacketLen(const u8 *data, u8 length);
u8 CYRF_QueueReceivedPacket(const u8 data[16]);  // 16 bytes
void CYRF_ResetEmulation(void);  // empties the queue, as at power-on
void CYRF_StartReceive(void);
u8 CYRF_ReadRSSI(u32 dummy_read);  // pseudo-random
u8 CYRF_MaxPower(void);  // 0
// count channels min_spacing apart from min_channel (at least 4) up to max_channel (at
// most 80); entries that do not fit stay 0.
void CYRF_FindBestChannels(u8 *channels, u8 count, u8 min_spacing, u8 min_channel,
                           u8 max_channel);

// --- A7105 (Flysky, Hubsan) ---
void A7105_Reset(void);
void A7105_WriteID(u32 id);
void A7105_WriteReg(u8 address, u8 data);
u8 A7105_ReadReg(u8 address);  // 0 (see the emulator calls below)
void A7105_Strobe(u8 command);
void A7105_SetPower(int power);  // "Set Tx Power to %s"
void A7105_WriteData(const u8 *data, u8 length, u8 channel);  // "%02x:" then " %02x"s
// The oldest queued received packet (at most 16 bytes of it); unchanged when none is.
void A7105_ReadData(u8 *data, u8 length);
// Emulator: queues a packet of 1..16 bytes (zeros after them) as the model would answer;
// while one is queued, bit 0 of register 0x00 reads clear (received). 0 when the queue
// (8 packets) is full or the length is out of range.
u8 A7105_QueueReceivedPacket(const u8 *data, u8 length);
// Emulator, for tests: register address reads value from now on instead of 0.
void A7105_SetRegisterAnswer(u8 address, u8 value);
// Emulator: forgets the receive queue and the register answers, as at power-on.
void A7105_ResetEmulation(void);

// --- CC2500 (Skyartec) ---
void CC2500_Reset(void);
void CC2500_WriteReg(u8 address, u8 data);
u8 CC2500_ReadReg(u8 address);  // 0 (see the emulator calls below)
void CC2500_Strobe(u8 command);
void CC2500_WriteData(const u8 *data, u8 length);  // " %02x" per byte
void CC2500_ReadData(u8 *data, u8 length);  // length zero bytes
// Emulator, for tests: register address reads value from now on instead of 0;
// CC2500_ResetEmulation forgets every such answer.
void CC2500_SetRegisterAnswer(u8 address, u8 value);
void CC2500_ResetEmulation(void);

// --- nRF24L01 (V202); results are the status byte on hardware, 0 here ---
// Only a payload prints: "%02x:" with the last value written to register 0x05 (RF
// channel), then " %02x" per byte.
void NRF24L01_Initialize(void);
u8 NRF24L01_WriteReg(u8 reg, u8 data);
u8 NRF24L01_WriteRegisterMulti(u8 reg, const u8 *data, u8 length);
u8 NRF24L01_ReadReg(u8 reg);  // 0 (see the emulator calls below)
u8 NRF24L01_ReadRegisterMulti(u8 reg, u8 *data, u8 length);
u8 NRF24L01_WritePayload(const u8 *data, u8 length);
u8 NRF24L01_ReadPayload(u8 *data, u8 length);
u8 NRF24L01_FlushTx(void);
u8 NRF24L01_FlushRx(void);
u8 NRF24L01_Activate(u8 code);
u8 NRF24L01_SetBitrate(u8 bitrate);
u8 NRF24L01_SetPower(u8 power);
// Emulator, for tests: register reg (0..31) reads value from now on instead of 0;
// NRF24L01_ResetEmulation forgets these and the channel.
void NRF24L01_SetRegisterAnswer(u8 reg, u8 value);
void NRF24L01_ResetEmulation(void);

// --- Trainer-port pulse output (PPM) ---
void PWM_Initialize(void);
void PWM_Stop(void);
u8 PWM_OutputOn(void);  // emulator: 1 from PWM_Initialize until PWM_Stop
// One frame: "PPM: low=%d " then "%04d " per pulse up to the terminating 0 (at most
// PPM_MAX_PULSES).
#define PPM_MAX_PULSES 16
void PPM_Enable(u16 low_time, const u16 *pulses);
