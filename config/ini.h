// Streaming INI reader that every configuration file goes through, and the language hooks.
// The reader keeps no data: each name = value pair goes to the caller's handler.
// Lines are read in chunks of at most 199 characters; a longer line is split into chunks
// that count as lines of their own. Comments: a line starting with ';' or '#', and the
// rest of a line from a ';' that follows white space.
#pragma once
#include "core/common.h"
#include <stdio.h>

#define INI_MAX_LINE 200     // bytes of one chunk, terminator included
#define INI_MAX_SECTION 50   // bytes of a section name, terminator included

// Returns 1 when the pair was accepted, -1 to stop reading, anything else marks the line as
// an error. section/name/value are valid only during the call.
typedef int (*ini_handler)(void *user, const char *section, const char *name, const char *value);

// Reads an open file to its end or until the handler returns -1.
// Returns 0 without errors, else the 1-based number of the first error line.
int ini_parse_file(FILE *file, ini_handler handler, void *user);

// Opens path in text mode: -1 if it cannot be opened (no handler call), else as ini_parse_file.
int ini_parse(const char *path, ini_handler handler, void *user);

// atoi for outside input: leading blanks, a sign and digits, anything after them ignored,
// text without digits 0. Never undefined: the value is the low 32 bits of the number
// (saturated to 64 bits), so "3000000000" reads as the same bits as u32 3000000000.
s32 ini_atoi(const char *s);

// Cuts text in place to what a value reads back as: the reader drops the white space
// around a value, so text typed with it would come back different after a save.
char *ini_trim_value(char *text);

// The name the configuration readers use for ini_parse.
int CONFIG_IniParse(const char *path, ini_handler handler, void *user);

// Language hooks: every text is shown as written, so both do nothing.
void CONFIG_ReadLang(u8 language);
void CONFIG_EnableLanguage(void);
