// Widgets whose modules are not built yet: they draw nothing and take no press. Each
// module, when it lands, deletes its entries here. The file goes away with the last one.
#include "gui/gui.h"
#include "gui/gui_internal.h"

void GUI_ResetWidgets(void) {}

void GUI_DrawScrollable(struct GuiObject *) {}
void GUI_RemoveScrollableObjs(struct GuiObject *) {}
struct GuiObject *GUI_ScrollableGetNextSelectable(struct guiScrollable *s, struct GuiObject *)
{
    return &s->header;
}
struct GuiObject *GUI_ScrollableGetPrevSelectable(struct guiScrollable *s, struct GuiObject *)
{
    return &s->header;
}
struct guiScrollable *GUI_FindScrollableParent(struct GuiObject *) { return NULL; }
void GUI_DrawScrollbar(struct GuiObject *) {}
u8 GUI_TouchScrollbar(struct GuiObject *, struct guiPoint *, s8) { return 0; }
void GUI_DrawDialog(struct GuiObject *) {}
void GUI_DialogDrawBackground(u16, u16, u16, u16) {}
void DialogClose(struct guiDialog *, u8) {}
void GUI_DrawBarGraph(struct GuiObject *) {}
void GUI_DrawXYGraph(struct GuiObject *) {}
u8 GUI_TouchXYGraph(struct GuiObject *, struct guiPoint *, s8) { return 0; }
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
int GUI_ScrollableVisibleRows(struct guiScrollable *) { return 0; }
struct GuiObject *GUI_GetScrollableObj(struct guiScrollable *, int, int) { return NULL; }
struct GuiObject *GUI_ShowScrollableRowCol(struct guiScrollable *, int, int) { return NULL; }
