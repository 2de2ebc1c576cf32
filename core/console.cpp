// A single-producer single-consumer ring of whole lines. The tick is the producer; the
// main thread is the consumer. No locks: the tick may run while the main thread is
// frozen inside printf.
#include "core/console.h"
#include <atomic>
#include <stdio.h>
#include <string.h>

namespace {
// head and tail count bytes and wrap at 2^32. As that is a multiple of the size, masking gives the
// place in ring, and head - tail the bytes in use, even across the wrap. A line is stored as a
// 4-byte length followed by its text.
const u32 RING_SIZE = 1u << 20;  // bytes, a power of two
char ring[RING_SIZE];
std::atomic<u32> head{0};  // written by the producer
std::atomic<u32> tail{0};  // written by the consumer
std::atomic<u32> dropped{0};
std::atomic<int> in_tick{0};
std::atomic<int> radio_muted{0};

void ring_put(const char *text, u32 len)
{
    u32 h = head.load(std::memory_order_relaxed);
    u32 t = tail.load(std::memory_order_acquire);
    if (RING_SIZE - (h - t) < len + 4) {
        dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    u8 hdr[4] = {(u8)len, (u8)(len >> 8), (u8)(len >> 16), (u8)(len >> 24)};
    for (u32 i = 0; i < 4; i++)
        ring[(h + i) & (RING_SIZE - 1)] = (char)hdr[i];
    for (u32 i = 0; i < len; i++)
        ring[(h + 4 + i) & (RING_SIZE - 1)] = text[i];
    // Release makes the text visible before the new head; it pairs with the acquire load in
    // CONSOLE_Drain.
    head.store(h + 4 + len, std::memory_order_release);
}
}  // namespace

void CONSOLE_SetInTick(int v) { in_tick.store(v, std::memory_order_relaxed); }
int CONSOLE_InTick(void) { return in_tick.load(std::memory_order_relaxed); }
u32 CONSOLE_DroppedLines(void) { return dropped.load(std::memory_order_relaxed); }

void CONSOLE_Drain(void)
{
    u32 t = tail.load(std::memory_order_relaxed);
    u32 h = head.load(std::memory_order_acquire);
    while (t != h) {
        u32 len = 0;
        for (u32 i = 0; i < 4; i++)
            len |= (u32)(u8)ring[(t + i) & (RING_SIZE - 1)] << (8 * i);
        u32 start = (t + 4) & (RING_SIZE - 1);
        // A line that crosses the end is printed in two parts: with 10 bytes left and len 25,
        // first is 10 and the other 15 come from the start.
        u32 first = len < RING_SIZE - start ? len : RING_SIZE - start;
        fwrite(ring + start, 1, first, stdout);
        if (first < len)
            fwrite(ring, 1, len - first, stdout);
        t += 4 + len;
    }
    // The space is given back only after the text was written out, so ring_put cannot overwrite a
    // line still being read.
    tail.store(t, std::memory_order_release);
    static u32 reported = 0;
    u32 d = dropped.load(std::memory_order_relaxed);
    if (d != reported) {
        printf("Console: %u lines lost\n", d - reported);
        reported = d;
    }
}

void CONSOLE_VPrintf(const char *fmt, va_list ap)
{
    // stdout is locked while the main thread prints; a tick that stopped it there would wait for
    // that lock forever.
    if (in_tick.load(std::memory_order_relaxed)) {
        char buf[1024];
        int n = vsnprintf(buf, sizeof(buf), fmt, ap);
        if (n < 0)
            return;
        // vsnprintf returns the full length, so a line of 1500 characters is queued as its first
        // 1023.
        ring_put(buf, (u32)n < sizeof(buf) ? (u32)n : (u32)sizeof(buf) - 1);
        return;
    }
    // Lines queued earlier come out before this one.
    CONSOLE_Drain();
    vprintf(fmt, ap);
}

void CONSOLE_Printf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    CONSOLE_VPrintf(fmt, ap);
    va_end(ap);
}

void CONSOLE_MuteRadio(int mute) { radio_muted.store(mute, std::memory_order_relaxed); }

void CONSOLE_RadioPrintf(const char *fmt, ...)
{
    if (radio_muted.load(std::memory_order_relaxed))
        return;
    va_list ap;
    va_start(ap, fmt);
    CONSOLE_VPrintf(fmt, ap);
    va_end(ap);
}
