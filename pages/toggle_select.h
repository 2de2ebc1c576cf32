// Toggle icons: 8-pixel-wide frames of the sprite sheets media/toggle0..3.bmp, and the
// chooser that picks one per switch position of a main-page toggle element.
#pragma once
#include "core/common.h"
#include "gui/gui.h"

#define TOGGLE_FILES 4
#define TOGGLE_ICON_W 8
#define TOGGLE_ICON_H 11
#define TGLICO_ROWS 5  // grid rows a 48-pixel window of 12-pixel rows can show
#define TGLICO_COLS 8

// Icon number: bits 6-7 the file, bits 0-5 the icon in it.
#define TGLICO_FILE(icon) ((icon) >> 6)
#define TGLICO_INDEX(icon) ((icon) & 0x3F)

struct tglico_obj {
    struct guiButton revert;
    struct guiRect divider;
    struct guiLabel pos[3];
    struct guiImage current[3];
    struct guiScrollable scrollable;
    struct guiImage symbol[TGLICO_ROWS][TGLICO_COLS];
};

struct tglico_page {
    int elem;        // index of the edited element in Model.pagecfg
    u8 saved[3];     // its icons when the chooser opened (Revert)
    char title[12];  // the switch's name
};

// Fills map with icon's file and window; an index past its file gives file 0's first.
void TGLICO_GetImage(struct ImageMap *map, u8 icon);
// Icons in all four files.
int get_toggle_icon_count(void);
// The icon after icon (same file, else the first of the next file that has any); -1
// after the last.
int get_next_icon(u8 icon);
// Opens the chooser for Model.pagecfg[element] (nothing when its src is 0).
void TGLICO_Select(struct GuiObject *obj, const void *element);
// Tests: read the files' icon counts again.
void TGLICO_Reset(void);
