// The "Model setup" page and its sub-pages (helicopter swash, protocol options, PPM
// input): model-wide settings edited in place in Model, saved by the model file's change
// test.
#pragma once
#include "core/common.h"
#include "gui/gui.h"

#define MODELPAGE_ROWS 4  // row records: the visible rows of the 51-pixel list

// Objects of the page and its sub-pages (one member of gui_objs).
struct modelpage_obj {
    struct guiScrollable scrollable;
    struct guiLabel label[MODELPAGE_ROWS];
    struct guiTextSelect ts[MODELPAGE_ROWS];
    struct guiButton but[MODELPAGE_ROWS];
    struct guiKeyboard keyboard;
};

// Page state (one member of pagemem).
struct model_page {
    u8 file_state;         // File row choice 0..3
    u8 last_txpower;       // restored when a protocol with an amplifier is chosen
    char fixed_id_text[8]; // "None" or the decimal fixed identifier
    char text[32];         // row texts and the name keyboard's buffer
};

void PAGE_ModelInit(int page);
void MODELPAGE_Config(void);   // helicopter swash sub-page
void MODELPROTO_Config(void);  // protocol options sub-page
void MODELTRAIN_Config(void);  // PPM input sub-page
// For tests: forget the keyboard's result and the chooser's mode.
void MODELPAGE_Reset(void);
