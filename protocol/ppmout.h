// PPM output on the trainer port and the USB joystick (table rows PROTOCOL_PPM and
// PROTOCOL_USBHID): no radio, binding restarts them, no telemetry. Their command entries
// PPMOUT_Cmds and USBHID_Cmds are declared with the others in protocol/protocol.h.
#pragma once

// PPM options, all numeric, in Model.proto_opts[] (microseconds).
#define PPM_OPT_CENTER_PW 0   // pulse at 0 %, 1000..1800, default 1100
#define PPM_OPT_DELTA_PW 1    // change at +/-100 %, 100..700, default 400
#define PPM_OPT_NOTCH_PW 2    // low time between pulses, 100..500, default 400
#define PPM_OPT_FRAME_SIZE 3  // 20000..22500, default 22500; kept, not used

// Protocol timer units (ms under emulation): first call after start, then the period.
#define PPMOUT_FIRST_DELAY 1000
#define PPMOUT_PERIOD 3000
#define PPMOUT_MAX_CHANNELS 10
#define USBHID_FIRST_DELAY 1000
#define USBHID_PERIOD 50000
#define USBHID_DEVICE_PERIOD 50  // to a joystick device: the transmitter's 50 ms in real time
#define USBHID_REPORT_LEN 12
