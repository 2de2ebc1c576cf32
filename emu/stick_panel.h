// The stick panel: a window of its own beside the transmitter's, with two gimbal pads to
// drag with the mouse, the four switches and the transmitter's buttons. A drag moves a
// stick by the dragged distance (160 pixels = the whole travel); on release the sticks
// spring back to the centre, except the throttle, unless the pilot turns that off. Its
// open state and the spring setting live in emulator.ini ([window] panel, spring).
#pragma once

class Fl_Window;

void PANEL_OpenAtStart(void);  // --panel: open it with the window whatever was saved
// When the window opens: the 100 Hz poll of the game controllers and the panel, and the
// panel itself if it was open at the end of the last run.
void PANEL_Start(Fl_Window *main_window);
void PANEL_Toggle(void);  // F2, in either window
