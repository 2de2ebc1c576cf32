// Layout files (layout/*.ini: the [gui-128x64] main-page elements and the quick pages),
// also the [gui-...] sections of model and template files.
#pragma once
#include "core/model.h"
#include <stdio.h>

#define SECTION_GUI "gui-128x64"
#define GUI_QUICKPAGE "quickpage"

// Reader handler for the layout section and quick-page keys (also reached from model
// files for every section beginning "gui-"). Accepts every line; prints what it ignores.
int layout_ini_handler(void *user, const char *section, const char *name, const char *value);
// Packs x = values[0], y = values[1], extra = values[2..4], src = values[5] and type;
// x and y are limited to 0..511 so they never spill into the neighbouring fields.
void create_element(struct Element *element, int type, const s16 *values);
// Clears the elements and quick pages, reads the layout file. On a reader error prints
// "Failed to parse Layout file: %s" and returns 0, else 1.
u8 CONFIG_ReadLayout(const char *path);
// The [gui-128x64] section and the quick pages, as the end of a model file.
void CONFIG_WriteLayout(FILE *fh);
