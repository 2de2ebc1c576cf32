// Widgets whose modules are not built yet: they draw nothing and take no press. Each
// module, when it lands, deletes its entries here. The file goes away with the last one.
#include "gui/gui.h"
#include "gui/gui_internal.h"

void GUI_ResetWidgets(void) {}

void GUI_DrawListbox(struct GuiObject *, u8) {}
u8 GUI_TouchListbox(struct GuiObject *, struct guiPoint *, s8) { return 0; }
void GUI_DrawKeyboard(struct GuiObject *) {}
u8 GUI_TouchKeyboard(struct GuiObject *, struct guiPoint *, s8) { return 0; }

// Creation stand-ins the page manager links against until the widgets land.
struct GuiObject *GUI_CreateScrollable(struct guiScrollable *, u16, u16, u16, u16, u8, u8,
                                       guiRowCallback, guiGetObjCallback, guiSizeCallback,
                                       void *)
{
    return NULL;
}
struct GuiObject *GUI_ShowScrollableRowOffset(struct guiScrollable *, int) { return NULL; }
int GUI_ScrollableGetObjRowOffset(struct guiScrollable *, struct GuiObject *) { return 0; }
int GUI_ScrollableCurrentRow(struct guiScrollable *) { return 0; }
struct GuiObject *GUI_CreateBarGraph(struct guiBarGraph *, u16, u16, u16, u16, s16, s16, u8,
                                     guiBarCallback, void *)
{
    return NULL;
}
