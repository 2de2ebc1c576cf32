// A read-only view of the screen objects for text views (the script's `print gui`): it
// changes no flag, draws nothing and asks callbacks only for the text they show.
#pragma once
#include "gui/gui.h"

// "button", "label", ... for the object's kind; "?" for none.
const char *GUI_KindName(const struct GuiObject *obj);
// The text obj shows, as drawn, into buf (at most len - 1 characters, newlines as " / "):
// a label's or button's text, a selector's value, a dialog's "title | message", a list
// box's visible entries joined by " | " with the highlighted one in brackets, a
// keyboard's layout and text, a bar graph's value, an image's file; "" for the others.
void GUI_ObjectText(struct GuiObject *obj, char *buf, int len);
// First row object of a scrollable (null for other kinds).
struct GuiObject *GUI_RowObjects(struct GuiObject *obj);
