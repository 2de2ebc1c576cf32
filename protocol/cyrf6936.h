// CYRF6936 register addresses and status bits, shared by the chip's emulation and the
// protocols on it (DEVO, WK2x01, DSM2/DSMX, J6Pro), and the wait for a transmission.
// The chip operations themselves are declared in protocol/interface.h.
#pragma once
#include "core/common.h"

// Registers.
#define CYRF_CHANNEL 0x00
#define CYRF_TX_LENGTH 0x01
#define CYRF_TX_CTRL 0x02
#define CYRF_TX_CFG 0x03
#define CYRF_TX_IRQ_STATUS 0x04
#define CYRF_RX_CTRL 0x05
#define CYRF_RX_CFG 0x06
#define CYRF_RX_IRQ_STATUS 0x07
#define CYRF_RX_STATUS 0x08
#define CYRF_RX_COUNT 0x09
#define CYRF_RX_LENGTH 0x0A
#define CYRF_PWR_CTRL 0x0B
#define CYRF_XTAL_CTRL 0x0C
#define CYRF_IO_CFG 0x0D
#define CYRF_GPIO_CTRL 0x0E
#define CYRF_XACT_CFG 0x0F
#define CYRF_FRAMING_CFG 0x10
#define CYRF_DATA32_THOLD 0x11
#define CYRF_DATA64_THOLD 0x12
#define CYRF_EOP_CTRL 0x14
#define CYRF_TX_OFFSET_LSB 0x1B
#define CYRF_TX_OFFSET_MSB 0x1C
#define CYRF_MODE_OVERRIDE 0x1D
#define CYRF_RX_OVERRIDE 0x1E
#define CYRF_TX_OVERRIDE 0x1F
#define CYRF_CLK_OFFSET 0x27
#define CYRF_CLK_EN 0x28
#define CYRF_RX_ABORT 0x29
#define CYRF_AUTO_CAL_TIME 0x32
#define CYRF_AUTO_CAL_OFFSET 0x35
#define CYRF_ANALOG_CTRL 0x39

// TX_CFG: code length and data mode above the power step 0..7 in bits 2..0.
#define CYRF_DATA_CODE_64 0x20  // 64-chip data codes (else 32)
#define CYRF_DATA_MODE_8DR 0x08

// TX_IRQ_STATUS bits.
#define CYRF_TXBERR_IRQ 0x04  // transmit buffer error
#define CYRF_TXC_IRQ 0x02     // transmission complete
#define CYRF_TXE_IRQ 0x01     // transmission error

// RX_IRQ_STATUS bits.
#define CYRF_RXOW_IRQ 0x80   // a new packet overwrote an unread one
#define CYRF_SOPDET_IRQ 0x40 // start of packet seen
#define CYRF_RXB16_IRQ 0x20  // 16 bytes in the receive buffer
#define CYRF_RXB8_IRQ 0x10   // at least 8 bytes in the receive buffer
#define CYRF_RXB1_IRQ 0x08   // at least 1 byte in the receive buffer
#define CYRF_RXBERR_IRQ 0x04 // receive buffer error
#define CYRF_RXC_IRQ 0x02    // packet received completely
#define CYRF_RXE_IRQ 0x01    // receive error

// RX_CTRL: RX_GO starts a receive; the low bits enable its interrupts.
#define CYRF_RX_GO 0x80

#define CYRF_PACKET_LEN 16  // largest packet the buffer holds
#define CYRF_TX_POLLS 21    // reads of TX_IRQ_STATUS a protocol spends waiting

// Reads TX_IRQ_STATUS up to polls times until one of bits is set; 1 if one was, else 0.
u8 CYRF_WaitTxStatus(u8 bits, int polls);
