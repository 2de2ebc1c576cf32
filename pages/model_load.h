// The modal file chooser: load a model, copy the current one to another number, apply a
// template, pick the model's picture, load a main-page layout.
#pragma once
#include "core/common.h"
#include "gui/gui.h"

enum LoadSaveMode {
    LOADSAVE_LOAD = 0,
    LOADSAVE_COPY,
    LOADSAVE_TEMPLATE,
    LOADSAVE_ICON,
    LOADSAVE_LAYOUT,
};

#define LOADSAVE_MAX_MODELS 100  // the model list stops here

// Objects of the page (one member of gui_objs).
struct loadsave_obj {
    struct guiListbox listbox;
    struct guiTextSelect ts;
    struct guiImage image;
};

// Page state (one member of pagemem).
struct loadsave_page {
    u16 selected;           // 1-based entry chosen; 0 for none
    u16 count;              // entries listed
    char icon_path[24];     // picture in the preview
    u8 icon_type;           // model type whose default picture stands for "Default"
    u16 layout_count;       // layout files listed before the models (layout mode)
    char text[40];          // entry text or file path
    void (*return_page)(int page);
};

// Opens the chooser; return_page(-1) rebuilds the caller's page when it closes.
void MODELPage_ShowLoadSave(int mode, void (*return_page)(int page));
// Number of model files that open, from model1.ini up to the first missing number.
int MODELPAGE_ModelCount(void);
void LOADSAVE_Reset(void);
