// Browser back end: virtual time that follows the browser's clock, the LCD and the value
// fields read by the page, keys and gimbals from the page, the beeper through Web Audio.
// The firmware's wait loops hand the browser its turn in the idle hook (asyncify).
#pragma once
#include "core/common.h"

#define WEB_LATE_BUCKET_US 20  // lateness histogram: 20 us buckets ...
#define WEB_LATE_BUCKETS 5001  // ... up to 100 ms; the last one holds everything later
#define WEB_MAX_BEHIND_MS 100  // the virtual clock never runs more than this behind
#define WEB_MAX_BUSY_MS 50     // the browser gets its turn at least this often

struct WebTickStats {
    double ticks;          // handler runs
    double dropped_ms;     // browser milliseconds the virtual clock skipped (hidden tab)
    double worst_late_us;  // worst lateness: due time to handler start
    double p50_us, p99_us; // of the lateness histogram
};

extern const struct HostOps HOST_Web;

extern "C" {
// Entry points of the page (exported to JavaScript).
void WEB_Key(int down, int text, int keycode, int shift);  // as the window's key events
void WEB_SetStick(int input, int value);  // input 1..4, -10000..10000
void WEB_SetPadButtons(u32 buttons);      // held on a game controller: bit n-1 for button n
void WEB_SetPanelButtons(u32 buttons);    // held on the page's buttons, the same bits
const char *WEB_SwitchName(int sw);       // switches 0..3, as the window's panel has them
int WEB_SwitchPosition(int sw);           // 0 or 1
void WEB_StepSwitch(int sw);              // as the switch's key does
int WEB_SticksReady(void);  // 0 while a stick reset is pending (values set now are lost)
u8 *WEB_Pixels(void);     // the 256 x 128 RGB picture of the LCD
int WEB_TakeDirty(void);  // 1 if the LCD changed since the last call
int WEB_Field(int i);     // field i: inputs 1..12, then channels 1..12
float *WEB_SoundBuffer(void);        // stereo samples of the last fill
int WEB_SoundFill(int frames);       // fills the buffer; 1 when the sound has ended
const struct WebTickStats *WEB_TickStats(void);  // refreshed on each call
}
