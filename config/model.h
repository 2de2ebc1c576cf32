// Model files "models/model%d.ini" (1..255) and "models/default.ini" (0): the Model record
// as text, loading a model or a template, and the save-when-changed rule. The words the
// files use are in config/names.h.
#pragma once
#include "config/names.h"  // the words the files use, for callers of the readers
#include "core/model.h"
#include <stdio.h>

#define MODEL_ICON_PREFIX "modelico/"

// State of one read: the automap key and the mixer the keys of a [mixer] section go to.
struct ModelReadCtx {
    u8 auto_map;  // automap key seen with a non-zero value
    int mixer;    // index of the mixer last started by a src key, -1 for none
};
void CONFIG_ModelReadStart(struct ModelReadCtx *ctx);

// Makes model n current and loads it: reset, file, default layout when it has no
// elements, power, mixer order, timers, trims, CRC, default name, PPM input, standard mode.
// Always reports success (1).
u8 CONFIG_ReadModel(u8 model_num);
// Writes Model to the file of model n through a temporary file; 1 on success, 0 (with a
// console line, the old file kept) on failure.
int CONFIG_WriteModel(u8 model_num);
// Writes the current model when its CRC differs from the one taken at the last read or
// save (never before the first read); 1 when a file was written.
u8 CONFIG_SaveModelIfNeeded(void);
// 1 while the current model differs from what was last read (the test of the save above).
u8 CONFIG_ModelChanged(void);
// Loads models/default.ini as the current model, keeping the model number; the name
// becomes "Model%d".
void CONFIG_ResetModel(void);
u8 CONFIG_GetCurrentModel(void);
// Reads "template/<name>" (model-file syntax) over the current model after clearing only
// its mixers, templates, trims and swash settings. On a reader error prints "Failed to
// parse Model file: %s" and returns 0 (what was read stays), else 1.
u8 CONFIG_ReadTemplate(const char *name);
// "models/model%d.ini", or "models/default.ini" for 0, into buf (at least 24 bytes).
const char *CONFIG_ModelFile(char *buf, u8 model_num);

// "modelico/<name>" into buffer (sizeof Model.icon bytes; a longer name is cut).
const char *CONFIG_ParseIconName(char *buffer, const char *name);
// "modelico/heli.bmp" or "modelico/plane.bmp".
const char *CONFIG_GetIcon(enum ModelType type);
// Model.icon, or the type's default picture when it is empty.
const char *CONFIG_GetCurrentIcon(void);
// Index of "heli"/"plane" (any case); otherwise prints "Unknown model type: %s" and gives 0.
enum ModelType CONFIG_ParseModelType(const char *text);

// The model-file handler (config/model_read.cpp); user is a struct ModelReadCtx.
int CONFIG_ModelIniHandler(void *user, const char *section, const char *name, const char *value);
// The whole record in model-file form (config/model_write.cpp; for writing and tests).
void CONFIG_WriteModelTo(FILE *fh);
