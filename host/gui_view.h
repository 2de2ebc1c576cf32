// The script's text view of the screen: `print gui`.
#pragma once

// Prints "gui: ID NAME" for the page shown, then one line per visible object of the
// screen list, "KIND X Y W H MARK TEXT" (MARK: * selected, > being pressed, - other), a
// scrollable's row objects after it, indented by two more blanks.
void SCRIPT_PrintGui(void);
