// The USB joystick's reports on their way to a joystick device, measured on the recorder:
// the same conversion to axis events the virtual joystick gets, with the recording in
// place of the one write to /dev/uinput. Per report: every axis changed, none changed,
// and the whole protocol step (report built from Channels, then converted).
// Instruction counts:
//   valgrind --tool=callgrind build/kestrix_bench --benchmark_filter=UsbJoy
// and read the inclusive cost and call count of USBJOY_Report / usbhid_cb.
#include "bench/bench_support.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/usb_joystick.h"
#include "protocol/ppmout.h"
#include "protocol/protocol.h"

namespace {
const unsigned CLEAR_EVERY = 64;  // reports between emptying the recorder, outside the timing

void use_recorder(void)
{
    UsbJoyAxes axes;
    USBJOY_DefaultAxes(&axes);
    USBJOY_Use(&USBJOY_Recorder, &axes);
}

void clear_recorded(benchmark::State &state, u64 reports)
{
    if (reports % CLEAR_EVERY)
        return;
    state.PauseTiming();
    USBJOY_ClearRecorded();
    state.ResumeTiming();
}

// HID_Write as the protocol calls it; changed: every byte differs from the report before.
void BM_UsbJoyReport(benchmark::State &state)
{
    BENCH_ResetRadio();
    use_recorder();
    USB_Enable(1, 1);
    s8 report[2][USBHID_REPORT_LEN];
    for (int i = 0; i < USBHID_REPORT_LEN; i++) {
        report[0][i] = (s8)(i * 20 - 110);
        report[1][i] = state.range(0) ? (s8)(report[0][i] + 7) : report[0][i];
    }
    u64 reports = 0;
    for (auto _ : state) {
        HID_Write(report[reports & 1], USBHID_REPORT_LEN);
        clear_recorded(state, ++reports);
    }
    state.SetItemsProcessed(reports);
    USB_Disable();
    USBJOY_Reset();
}
BENCHMARK(BM_UsbJoyReport)->ArgName("changed")->Arg(1)->Arg(0);

// One protocol step to the recorder, the channels moving a little before each report.
void BM_UsbJoyProtocolStep(benchmark::State &state)
{
    BENCH_ResetRadio();
    use_recorder();
    Model.protocol = PROTOCOL_USBHID;
    Model.num_channels = 12;
    BENCH_RampChannels();
    PROTOCOL_Init(1);
    u64 reports = 0;
    for (auto _ : state) {
        Channels[reports % 12] += (reports & 1) ? 150 : -150;
        BENCH_TickStep();
        clear_recorded(state, ++reports);
    }
    state.SetItemsProcessed(reports);
    PROTOCOL_DeInit();
    USBJOY_Reset();
}
BENCHMARK(BM_UsbJoyProtocolStep);
}  // namespace
