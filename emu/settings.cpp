// The emulator's settings file: kept as its lines, so a rewrite changes only what was set.
#include "emu/settings.h"
#include "core/console.h"
#include "core/hardware.h"
#include "emu/emu.h"
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>
#include <fstream>
#include <vector>

namespace {
// Serves settings from an in-memory list of the file's lines. SETTINGS_Get and SETTINGS_Set first
// call load(), which fills the list once, then find(), which locates the key in it. A changed
// value edits the list, and write_all() passes the whole of it to SETTINGS_WriteFile, which
// replaces the file by a rename. SETTINGS_UseFile switches the path and empties the list, so the
// next access reads again.
std::string chosen_path;  // empty: the data folder's file
std::vector<std::string> lines;
bool loaded;

std::string file_path(void)
{
    return chosen_path.empty() ? SETTINGS_DataPath(SETTINGS_FILE) : chosen_path;
}

void load(void)
{
    if (loaded)
        return;
    // Set before the read, so a missing file counts as an empty one and is not tried again at each
    // access.
    loaded = true;
    lines.clear();
    std::string text;
    if (!SETTINGS_ReadFile(file_path(), &text))
        return;
    // A final newline adds no empty line: "a=1\nb=2\n" gives two lines. A carriage return dropped
    // here is not put back by write_all().
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
}

std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

struct Place {
    long key_line;     // key's line in the section, or -1
    long section_end;  // the line after the section's header or last key, -1: no section
};

// For a repeated key the first line wins, even across repeated sections of the same name, while
// section_end comes from the last such section.
Place find(const char *section, const char *key)
{
    Place p = {-1, -1};
    bool inside = false;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string name, value;
        IniLineKind kind = SETTINGS_SplitLine(lines[i], &name, &value);
        if (kind == INI_SECTION) {
            inside = strcasecmp(name.c_str(), section) == 0;
            if (inside)
                p.section_end = (long)i + 1;
        } else if (inside && kind == INI_VALUE) {
            // Only values move the end, so a new key goes before trailing blanks and comments:
            // with "[window]", "spring=1", "" the end is 2, the index of the empty line.
            p.section_end = (long)i + 1;
            if (p.key_line < 0 && strcasecmp(name.c_str(), key) == 0)
                p.key_line = (long)i;
        }
    }
    return p;
}

// The rename itself survives a power loss only once the folder is synced too. "x" syncs ".", "/x"
// syncs "/", "a/x" syncs "a".
int sync_folder(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return 0;
    int ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool write_all(void)
{
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    return SETTINGS_WriteFile(file_path(), text);
}
}  // namespace

bool SETTINGS_ReadFile(const std::string &path, std::string *text)
{
    text->clear();
    FILE *in = FS_OpenRead(path.c_str());
    if (!in)
        return false;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof(buf), in)) > 0;)
        text->append(buf, n);
    fclose(in);
    return true;
}

// Through a new temporary file; the old file stays on any failure.
bool SETTINGS_WriteFile(const std::string &path, const std::string &text)
{
    if (!FS_MayReplace(path.c_str()))
        return false;
    char tmp[4200];
    int fd = FS_CreateTemporary(path.c_str(), tmp, sizeof(tmp));
    FILE *fh = fd < 0 ? NULL : fdopen(fd, "w");
    if (fd >= 0 && !fh) {
        close(fd);
        remove(tmp);
    }
    // Names the first step that failed; each later step runs only while this is NULL, so the
    // rename never happens after a failed write or sync.
    const char *step = fh ? NULL : "open";
    if (fh)
        fwrite(text.data(), 1, text.size(), fh);
    if (!step && (fflush(fh) != 0 || ferror(fh)))
        step = "write";
    if (!step && fsync(fileno(fh)) != 0)
        step = "sync";
    // Saved before fclose, which can overwrite errno; fclose runs after a failure as well, to
    // release the handle.
    int err = errno;
    if (fh && fclose(fh) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step && rename(tmp, path.c_str()) != 0) {
        step = "rename";
        err = errno;
    }
    if (step) {
        if (fh)
            remove(tmp);
        CONSOLE_Printf("Couldn't save %s (%s failed: %s)\n", path.c_str(), step,
                       strerror(err ? err : EIO));
        return false;
    }
    sync_folder(path);
    FS_RemoveTemporaries(path.c_str());
    return true;
}

// Splits at the first '=', so "a = b = c" gives name "a" and value "b = c". A comment after a
// value is part of the value, and "[a] ; note" is bad because it does not end in ']'. value is
// written only for INI_VALUE.
IniLineKind SETTINGS_SplitLine(const std::string &line, std::string *name, std::string *value)
{
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return INI_BLANK;
    if (t[0] == '[') {
        if (t.back() != ']' || t.size() < 3)
            return INI_BAD;
        *name = trim(t.substr(1, t.size() - 2));
        return name->empty() ? INI_BAD : INI_SECTION;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos || eq == 0)
        return INI_BAD;
    *name = trim(t.substr(0, eq));
    *value = trim(t.substr(eq + 1));
    return name->empty() ? INI_BAD : INI_VALUE;
}

std::string SETTINGS_DataPath(const char *name)
{
    const char *start = EMU_StartDir();
    return std::string(start ? start : ".") + "/filesystem/devo10/" + name;
}

std::string SETTINGS_Get(const char *section, const char *key, const char *fallback)
{
    load();
    Place p = find(section, key);
    std::string name, value;
    if (p.key_line < 0)
        return fallback;
    SETTINGS_SplitLine(lines[p.key_line], &name, &value);
    return value;
}

int SETTINGS_GetInt(const char *section, const char *key, int fallback)
{
    std::string text = SETTINGS_Get(section, key);
    char *end;
    errno = 0;
    long v = strtol(text.c_str(), &end, 10);
    // The whole text must be the number: "12x" gives the fallback. The range test matters where
    // long is 64 bits, as 3000000000 would parse but not fit an int.
    if (text.empty() || *end || errno || v < -2147483647L - 1 || v > 2147483647L)
        return fallback;
    return (int)v;
}

bool SETTINGS_Set(const char *section, const char *key, const std::string &value)
{
    load();
    Place p = find(section, key);
    std::string line = std::string(key) + "=" + value;
    for (char &c : line)
        if (c == '\n' || c == '\r')
            c = ' ';  // one line per key, whatever the caller passes
    if (p.key_line >= 0) {
        if (SETTINGS_Get(section, key) == value)
            return true;
        lines[p.key_line] = line;
    } else if (p.section_end >= 0) {
        lines.insert(lines.begin() + p.section_end, line);
    } else {
        // Sets the new section off with one empty line, unless the file is empty or already ends
        // in one.
        if (!lines.empty() && !lines.back().empty())
            lines.push_back("");
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(line);
    }
    // The list is changed by now, so a failed write still leaves the new value readable.
    return write_all();
}

bool SETTINGS_SetInt(const char *section, const char *key, int value)
{
    return SETTINGS_Set(section, key, std::to_string(value));
}

void SETTINGS_UseFile(const std::string &path)
{
    chosen_path = path;
    loaded = false;
    lines.clear();
}
