/*
 * Puts a test on the virtual clock and collects the register writes reported through a plain
 * function hook. The hook carries no context, so current leads it to the running fixture between
 * SetUp and TearDown. Time moves through RunMs or through the idle entry, and both run the tick
 * handler with the console's in-tick mark set.
 */
#include "tests/support/radio_fixture.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/model.h"
#include "core/hardware.h"
#include "pages/dialogs.h"
#include "emu/host.h"
#include <stdio.h>
#include <string.h>

namespace {
RadioTest *current;

void record_write(const struct RadioWrite *w)
{
    if (!current)
        return;
    RecordedWrite r{w->chip, w->op, w->reg, w->value, {}};
    if (w->data)
        r.data.assign(w->data, w->data + w->len);
    current->writes.push_back(r);
}

// A wait loop's pass: one millisecond of the test clock with its tick, so that waits
// bounded by time end.
void radio_idle(void)
{
    test_clock++;
    CONSOLE_SetInTick(1);
    ALARMhandler();
    CONSOLE_SetInTick(0);
}
}  // namespace

void RadioTest::SetUp()
{
    TestBase::SetUp();
    TEST_UseVirtualHost();
    // Must follow TEST_UseVirtualHost, which overwrites the whole table with its defaults.
    test_host_ops.idle = radio_idle;
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
    current = this;
    // Installed last, so writes made during the set-up above are not recorded.
    RADIO_SetWriteHook(record_write);
}

void RadioTest::TearDown()
{
    current = nullptr;
    TestBase::TearDown();
}

void RadioTest::RunMs(u32 ms)
{
    for (u32 i = 0; i < ms; i++) {
        test_clock++;
        CONSOLE_SetInTick(1);
        ALARMhandler();
        CONSOLE_SetInTick(0);
    }
    CONSOLE_Drain();
}

std::string RadioTest::RegWrites(u8 chip) const
{
    std::string out;
    char pair[16];
    for (const auto &w : writes) {
        if (w.chip != chip || w.op != RADIO_WRITE_REG)
            continue;
        // Two writes give, for example, "0f 05; 10 a3".
        snprintf(pair, sizeof(pair), "%s%02x %02x", out.empty() ? "" : "; ", w.reg,
                 (unsigned)w.value);
        out += pair;
    }
    return out;
}
