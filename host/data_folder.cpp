// The pilot's data folder and the shipped files it is filled from.
#include "host/data_folder.h"
#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool is_dir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The checkout holding the shipped files and the script that copies them: the parent of
// the program's build folder, else the checkout the program was configured from.
std::string shipped_root(void)
{
    std::string roots[2];
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n > 0) {
        exe[n] = 0;
        roots[0] = std::string(exe, strrchr(exe, '/') - exe) + "/..";
    }
    roots[1] = KESTRIX_SHIPPED_ROOT;
    for (const auto &r : roots)
        if (!r.empty() && access((r + "/scripts/sync-data").c_str(), X_OK) == 0 &&
            is_dir(r + "/filesystem/devo10"))
            return r;
    return "";
}
}  // namespace

std::string DATA_UserFolder(void)
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored as unset.
    const char *xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/kestrix";
    const char *home = getenv("HOME");
    if (!home || !*home) {
        struct passwd *pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.local/share/kestrix";
}

int DATA_Sync(const std::string &start_dir)
{
    std::string root = shipped_root();
    if (root.empty())
        return 0;
    std::string script = root + "/scripts/sync-data";
    // The folder is one argument of the script, never a word of a shell command; a leading
    // "./" keeps a name starting with '-' from reading as an option.
    std::string dir = start_dir[0] == '/' ? start_dir : "./" + start_dir;
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0)
        return 0;
    if (pid == 0) {
        execl(script.c_str(), script.c_str(), dir.c_str(), (char *)NULL);
        _exit(127);
    }
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string DATA_CheckFolder(const std::string &start_dir)
{
    std::string folder = start_dir + "/filesystem/devo10";
    struct stat st;
    int err = stat(folder.c_str(), &st) != 0     ? errno
              : !S_ISDIR(st.st_mode)             ? ENOTDIR
              : access(folder.c_str(), R_OK | X_OK) != 0 ? EACCES
                                                 : 0;
    if (!err)
        return "";
    return "kestrix: no readable data folder at '" + folder + "' (" + strerror(err) +
           "); the transmitter starts on its USB screen";
}
