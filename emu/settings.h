// The emulator's own settings (never the transmitter's): `emulator.ini` in the data folder
// beside tx.ini, one [section] per feature of the emulator, `key=value` lines. The file is
// read on first use; every set writes it whole again (temporary file, sync, rename), so a
// crash leaves the old file or the new one. Lines it does not know are kept as they are.
// Main thread only (never from the tick).
#pragma once
#include <string>

#define SETTINGS_FILE "emulator.ini"

// name in the data folder: DIR/filesystem/devo10/name, DIR being the start directory
// (--data, else the directory the program started in), whether or not it is mounted yet.
std::string SETTINGS_DataPath(const char *name);

// The value of key in [section] (both compared ignoring letter case, blanks around the
// value dropped), or fallback when it is missing.
std::string SETTINGS_Get(const char *section, const char *key, const char *fallback = "");
// The value as a whole decimal number; fallback when it is missing or not a number.
int SETTINGS_GetInt(const char *section, const char *key, int fallback);

// Sets key in [section] (added at the section's end, the section at the file's end) and
// writes the file; false with one console line when it cannot be written (the value is
// still kept for this run). Nothing is written when the value is already there.
bool SETTINGS_Set(const char *section, const char *key, const std::string &value);
bool SETTINGS_SetInt(const char *section, const char *key, int value);

// The whole file at path, read as every data file is (FS_OpenRead: a plain file only, and
// one that exists but cannot be read is named once and never written over); false when
// it is missing or cannot be read.
bool SETTINGS_ReadFile(const std::string &path, std::string *text);
// Replaces the file at path with text the same way (temporary file, sync, rename); false
// with one console line when that fails.
bool SETTINGS_WriteFile(const std::string &path, const std::string &text);

// One line of an emulator INI file: blank or comment (`;` or `#` first), `[name]`, or
// `name=value` (blanks around both dropped); anything else is bad.
enum IniLineKind { INI_BLANK, INI_SECTION, INI_VALUE, INI_BAD };
IniLineKind SETTINGS_SplitLine(const std::string &line, std::string *name, std::string *value);

// Reads and writes path from now on instead of the data folder's file (empty: the data
// folder's again); forgets what was read. Tests and tools.
void SETTINGS_UseFile(const std::string &path);
