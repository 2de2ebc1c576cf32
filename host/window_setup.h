// What the program adds to the emulator window: the input fields' labels in the
// firmware's names and the question asked when the window is closed.
#pragma once

// Hands both to the window; call before the firmware opens it.
void HOST_SetUpWindow(void);
