// What the toolkit's modules share among themselves; pages include gui/gui.h only.
#pragma once
#include "gui/gui.h"
#include <stddef.h>

typedef u8 (*guiTouchFunction)(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);
// One row per widget kind: its name in print gui, how it draws, what its removal must
// also undo, what Left, Right and Enter do to it when selected, how a press at a point
// reaches it and how the press ends. NULL: nothing to do.
struct WidgetKind {
    u8 type;  // enum GuiType
    const char *name;
    void (*draw)(struct GuiObject *obj);
    void (*remove)(struct GuiObject *obj);
    u8 (*press)(struct GuiObject *obj, u32 button, u8 long_press);
    guiTouchFunction touch;
    void (*release)(struct GuiObject *obj);
    u8 (*pressable)(const struct GuiObject *obj);  // null: whenever it has a touch
    struct GuiObject *(*rows)(const struct GuiObject *obj);  // a press passes on to these
    u8 anywhere;  // takes a press at any point, not only in its box
};
// The kind of obj; an unknown type draws nothing and reads as "?".
const struct WidgetKind *gui_kind(const struct GuiObject *obj);
// Clears the record (taking it out of the list first if it is still linked), sets its
// box, type and flags and links it.
void gui_create(struct GuiObject *obj, size_t size, enum GuiType type, u8 flags, u16 x, u16 y,
                u16 w, u16 h);
u8 gui_in_list(const struct GuiObject *head, const struct GuiObject *obj);
// Visible and selectable.
u8 gui_can_select(const struct GuiObject *obj);
#define SCROLLBAR_WIDTH 4  // at the right of a list, inside the width it was created with
// Far edges included: one pixel beyond the box still hits. False for a null point.
u8 gui_box_contains(const struct guiBox *box, const struct guiPoint *p);
// Refresh of a list (null: the screen list from the modal object).
void gui_refresh_list(struct GuiObject *head);
// Shared widget state back to start-up values.
void GUI_ResetWidgets(void);
// Corner radius r, lowered so it fits a w x h box.
s16 gui_radius(s16 r, s16 w, s16 h);
// Raises FullRedraw to level; never lowers it.
void gui_ask_full_redraw(u8 level);
