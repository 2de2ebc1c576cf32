// Streaming INI reader over two fixed buffers.
#include "config/ini.h"
#include "core/hardware.h"
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

// Cuts in place. The p > s test ends the loop on an empty or all-blank string, and the cast is
// needed because isspace takes no negative char values.
static char *rstrip(char *s)
{
    char *p = s + strlen(s);
    while (p > s && isspace((unsigned char)p[-1]))
        *--p = '\0';
    return s;
}

// Returns a pointer into the same buffer, without const because callers write through it.
static char *lskip(const char *s)
{
    while (*s && isspace((unsigned char)*s))
        s++;
    return (char *)s;
}

// The text moves to the front of its buffer, so the caller's pointer stays valid; memmove is
// needed because the two ranges overlap.
char *ini_trim_value(char *text)
{
    char *start = lskip(rstrip(text));
    memmove(text, start, strlen(start) + 1);
    return text;
}

// Stops at c, at the end, or at a ';' right after white space (an inline comment).
static char *find_char_or_comment(const char *s, char c)
{
    // Starting at 0 means a ';' in first place is ordinary text: "a;b" and ";b" stay whole, "a ;b"
    // ends before the ';'.
    int was_space = 0;
    while (*s && *s != c && !(was_space && *s == ';')) {
        was_space = isspace((unsigned char)*s);
        s++;
    }
    return (char *)s;
}

// strncpy adds no terminator when the source fills the space, so the last byte is set by hand.
static char *strncpy0(char *dest, const char *src, size_t size)
{
    strncpy(dest, src, size - 1);
    dest[size - 1] = '\0';
    return dest;
}

// Returns 1 for a good line (or one to skip), 0 for an error; *stop set when the handler
// asked to stop.
static int parse_line(char *line, char *section, ini_handler handler, void *user, int *stop)
{
    char *start = lskip(rstrip(line));
    if (*start == ';' || *start == '#' || *start == '\0')
        return 1;
    if (*start == '[') {
        char *end = find_char_or_comment(start + 1, ']');
        if (*end != ']')
            return 0;
        *end = '\0';
        // Kept in the caller's buffer, so the name holds for the following lines until the next
        // header.
        strncpy0(section, start + 1, INI_MAX_SECTION);
        return 1;
    }
    // '=' is tried over the whole line before ':', so "a:b=c" gives the name "a:b" and the value
    // "c".
    char *end = find_char_or_comment(start, '=');
    if (*end != '=')
        end = find_char_or_comment(start, ':');
    if (*end != '=' && *end != ':')
        return 0;
    *end = '\0';
    char *name = rstrip(start);
    char *value = lskip(end + 1);
    *find_char_or_comment(value, '\0') = '\0';
    // Cutting an inline comment leaves the blank before it: "12 ; note" becomes "12 " and only now
    // "12".
    rstrip(value);
    int result = handler(user, section, name, value);
    if (result == -1)
        *stop = 1;
    return result == 1;
}

// Returns 0 or the number of the first bad line; reading goes on after an error and ends early
// only when the handler returns -1, which also counts as one.
int ini_parse_file(FILE *file, ini_handler handler, void *user)
{
    char line[INI_MAX_LINE];
    char section[INI_MAX_SECTION] = "";
    int lineno = 0;
    int error = 0;
    while (fgets(line, sizeof(line), file)) {
        lineno++;
        char *start = line;
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first name or
        // section.
        if (lineno == 1 && (u8)start[0] == 0xEF && (u8)start[1] == 0xBB && (u8)start[2] == 0xBF)
            start += 3;
        int stop = 0;
        if (!parse_line(start, section, handler, user, &stop) && !error)
            error = lineno;
        if (stop)
            break;
    }
    return error;
}

int ini_parse(const char *path, ini_handler handler, void *user)
{
    FILE *file = FS_OpenRead(path);
    if (!file)
        return -1;
    int error = ini_parse_file(file, handler, user);
    fclose(file);
    return error;
}

// Reads 64 bits and keeps the low 32, so "4294967295" gives -1 instead of being clamped.
s32 ini_atoi(const char *s)
{
    return (s32)(u32)(u64)strtoll(s, NULL, 10);
}

int CONFIG_IniParse(const char *path, ini_handler handler, void *user)
{
    return ini_parse(path, handler, user);
}

void CONFIG_ReadLang(u8 language)
{
    (void)language;
}

void CONFIG_EnableLanguage(void) {}
