// The telemetry panel: a window of its own beside the transmitter's with the values of
// the model's telemetry layout and the GPS, an editor each. Enter stores a value the way
// `telemetry N VALUE` does; while its Send box is ticked the value keeps arriving every
// half second, as from a receiver, so alarms go on sounding. F3 opens and closes it; its
// open state lives in emulator.ini ([telemetry] panel).
#pragma once

#define TPANEL_TITLE "Kestrix telemetry"
#define TPANEL_SEND_MS 500

void TPANEL_OpenAtStart(void);  // --telemetry-panel: open it whatever was saved
// Once the transmitter's window is open: the panel, if it was open at the end of the last
// run or asked for.
void TPANEL_Start(void);
void TPANEL_Toggle(void);
// Every 100 ms or so: shows what the firmware holds now, and sends the ticked values.
void TPANEL_Refresh(void);
