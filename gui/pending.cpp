// Widgets whose modules are not built yet: they draw nothing and take no press. Each
// module, when it lands, deletes its entries here. The file goes away with the last one.
#include "gui/gui.h"
#include "gui/gui_internal.h"

void GUI_ResetWidgets(void) {}

void GUI_DrawListbox(struct GuiObject *, u8) {}
u8 GUI_TouchListbox(struct GuiObject *, struct guiPoint *, s8) { return 0; }
void GUI_DrawKeyboard(struct GuiObject *) {}
u8 GUI_TouchKeyboard(struct GuiObject *, struct guiPoint *, s8) { return 0; }
