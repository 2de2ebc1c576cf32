#include "tests/support/radio_fixture.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "core/hardware.h"
#include "core/placeholders.h"
#include "emu/host.h"
#include <stdio.h>
#include <string.h>

u32 test_clock_ms;

namespace {
RadioTest *current;

u32 test_now(void) { return test_clock_ms; }
void nothing(void) {}
int no_sound(void) { return 0; }

const struct HostOps test_host = {
    "test", nothing, test_now, nothing, nothing, nothing, nothing, nothing,
    no_sound, no_sound, nothing,
};

void record_write(const struct RadioWrite *w)
{
    if (!current)
        return;
    RecordedWrite r{w->chip, w->op, w->reg, w->value, {}};
    if (w->data)
        r.data.assign(w->data, w->data + w->len);
    current->writes.push_back(r);
}
}  // namespace

void RadioTest::SetUp()
{
    saved_host = host;
    host = &test_host;
    test_clock_ms = 1000000000u;
    CLOCK_Reset();
    for (int p = 0; p < PROTOCOL_COUNT; p++)
        PROTOCOL_SetTestEntry(p, NULL);
    clear_model(1);
    PROTOCOL_Load();  // "None": no entry loaded, as at power-on
    PROTOCOL_DeInit();
    PAGE_CloseBindingDialog();  // closes whichever system dialog a test left open
    PAGE_DisableSafetyDialog(0);
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
    memset(raw, 0, sizeof(raw));
    memset(Channels, 0, sizeof(Channels));
    CYRF_ClearReceived();
    usb_xfer_complete = 1;
    PWM_Stop();
    USB_Disable();
    current = this;
    RADIO_SetWriteHook(record_write);
}

void RadioTest::TearDown()
{
    if (capturing)
        Output();
    RADIO_SetWriteHook(NULL);
    current = nullptr;
    CLOCK_Reset();
    PROTOCOL_DeInit();
    for (int p = 0; p < PROTOCOL_COUNT; p++)
        PROTOCOL_SetTestEntry(p, NULL);
    host = saved_host;
}

void RadioTest::RunMs(u32 ms)
{
    for (u32 i = 0; i < ms; i++) {
        test_clock_ms++;
        CONSOLE_SetInTick(1);
        ALARMhandler();
        CONSOLE_SetInTick(0);
    }
    CONSOLE_Drain();
}

void RadioTest::Capture()
{
    CONSOLE_Drain();
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    capturing = true;
}

std::string RadioTest::Output()
{
    CONSOLE_Drain();
    fflush(stdout);
    capturing = false;
    return ::testing::internal::GetCapturedStdout();
}

std::string RadioTest::RegWrites(u8 chip) const
{
    std::string out;
    char pair[16];
    for (const auto &w : writes) {
        if (w.chip != chip || w.op != RADIO_WRITE_REG)
            continue;
        snprintf(pair, sizeof(pair), "%s%02x %02x", out.empty() ? "" : "; ", w.reg,
                 (unsigned)w.value);
        out += pair;
    }
    return out;
}
