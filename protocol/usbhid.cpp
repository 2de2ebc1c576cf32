// The USB joystick: one report of 12 signed bytes (percent, -127..127) per period, sent
// only when the host has taken the previous one. On the emulator's console one report per
// 50 s keeps the trace readable; a joystick device a simulator reads gets them every 50 ms.
#include "protocol/ppmout.h"
#include "core/hardware.h"
#include "protocol/interface.h"

static s8 packet[USBHID_REPORT_LEN];  // the report, percent
static u8 num_channels;               // channels reported; the rest report 0

static s8 percent(s16 value)
{
    int p = value / 100;
    return (s8)(p < -127 ? -127 : p > 127 ? 127 : p);
}

static u16 usbhid_cb(void)
{
    if (usb_xfer_complete) {
        for (int i = 0; i < USBHID_REPORT_LEN; i++)
            packet[i] = i < num_channels ? percent(Channels[i]) : 0;
        HID_Write(packet, USBHID_REPORT_LEN);
    }
    return HID_DeviceAttached() ? USBHID_DEVICE_PERIOD : USBHID_PERIOD;
}

static void initialize(void)
{
    CLOCK_StopTimer();
    num_channels = Model.num_channels;
    usb_xfer_complete = 1;
    USB_Enable(1, 1);
    CLOCK_StartTimer(USBHID_FIRST_DELAY, usbhid_cb);
}

intptr_t USBHID_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTO_CMD_INIT:
    case PROTO_CMD_BIND: initialize(); return 0;
    case PROTO_CMD_DEINIT: USB_Disable(); return 0;
    case PROTO_CMD_AUTOBIND: return 1;
    case PROTO_CMD_NUM_CHANNELS: return USBHID_REPORT_LEN;
    case PROTO_CMD_DEFAULT_CHANNELS: return 6;
    case PROTO_CMD_TELEM_STATE: return PROTO_TELEM_UNSUPPORTED;
    default: return 0;
    }
}
