// The program on a data folder that fights back: files that exist but cannot be read,
// links and special files where data files belong, a model number out of range, and a
// second program on the same folder. Nothing may hang, nothing of the pilot's may be
// overwritten, nothing outside the folder may be written.
#include "tests/support/headless.h"
#include <fcntl.h>
#include <string.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// From power-on to the main page, then model 2 loaded through Model setup's File row
// (which saves model 1 first and tx.ini for the new current model), then closing with
// saving.
const char *const kLoadModel2 =
    "wait 300\nkey Return\nwait 4000\n"
    "key Return\nkey Return\nkey Down\nkey Return\nwait 100\nkey Return\nwait 100\n"
    "key Down\nkey Return\nwait 500\nclose save\n";

// The program with a time limit: a hang fails the test instead of stopping the suite.
HeadlessResult run_limited(const std::string &script, const std::string &top, const std::string &env = "")
{
    std::string dir = make_temp_dir();
    write_file(dir + "/script.txt", script);
    std::string cmd = "cd '" + dir + "' && " + env + " timeout -k 5 60 '" KESTRIX_BINARY
                      "' --headless --script script.txt --data '" + top +
                      "' > out.txt 2> err.txt";
    int rc = system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(dir + "/out.txt"),
            read_file(dir + "/err.txt")};
}

std::string fresh_data()
{
    std::string top = make_temp_dir();
    copy_shipped_data(top);
    return top;
}

// What lies at a path, so that "left as it was" can be checked for special files too.
std::string kind_of(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode)) {
        char to[256] = "";
        readlink(path.c_str(), to, sizeof(to) - 1);
        return std::string("link to ") + to;
    }
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISDIR(st.st_mode))
        return "folder";
    return "file of " + std::to_string((long long)st.st_size) + " bytes, mode " +
           std::to_string(st.st_mode & 0777) + ": " + read_file(path).substr(0, 40);
}

enum Make { FIFO, FOLDER, ZERO_LINK, HUGE, NO_PERMISSION };
struct Hostile {
    Make make;
    const char *name;
    const char *why;  // as the console gives it
};
const Hostile kHostile[] = {
    {FIFO, "a FIFO", "not a regular file"},
    {FOLDER, "a folder", "a folder"},
    {ZERO_LINK, "a link to /dev/zero", "not a regular file"},
    {HUGE, "a 2 MiB file", "larger than 1 MiB"},
    {NO_PERMISSION, "mode 000", "Permission denied"},
};

// False when this kind cannot be made here (root reads a mode 000 file anyway).
bool make_hostile(Make make, const std::string &path)
{
    unlink(path.c_str());
    switch (make) {
    case FIFO: return mkfifo(path.c_str(), 0644) == 0;
    case FOLDER: return mkdir(path.c_str(), 0755) == 0;
    case ZERO_LINK: return symlink("/dev/zero", path.c_str()) == 0;
    case HUGE: {
        write_file(path, "name=Big\n");
        return truncate(path.c_str(), 2 << 20) == 0;
    }
    case NO_PERMISSION:
        write_file(path, "name=Kept\n");
        return geteuid() != 0 && chmod(path.c_str(), 0) == 0;
    }
    return false;
}
}  // namespace

TEST(DataFolder, AFileThatCannotBeReadIsNamedAndNeverSavedOver)
{
    for (const char *target : {"models/model1.ini", "tx.ini"}) {
        for (const Hostile &h : kHostile) {
            SCOPED_TRACE(std::string(target) + " as " + h.name);
            std::string top = fresh_data(), path = top + "/filesystem/devo10/" + target;
            if (!make_hostile(h.make, path))
                continue;
            std::string before = kind_of(path);
            HeadlessResult r = run_limited(kLoadModel2, top);
            ASSERT_EQ(r.status, 0) << "no hang, no crash\n" << r.err;
            EXPECT_EQ(count_of(r.out, std::string("Can't read ") + target + " (" + h.why +
                                          "); it is left as it is\n"),
                      1)
                << r.out;
            EXPECT_NE(r.out.find(std::string("Not saving ") + target +
                                 ": it could not be read, so it is kept as it is\n"),
                      std::string::npos)
                << r.out;
            EXPECT_EQ(kind_of(path), before);
            if (h.make == NO_PERMISSION)
                chmod(path.c_str(), 0644);
        }
    }
}

TEST(DataFolder, SpecialFilesInPlaceOfTheOthersDoNotHangTheProgram)
{
    struct Case {
        const char *file;
        const char *script;
    } cases[] = {
        {"media/sound.ini", "wait 300\nkey Return\nwait 4000\nclose save\n"},
        {"media/config.ini", "wait 300\nkey Return\nwait 4000\nclose save\n"},
        {"media/regular.fon", "wait 300\nkey Return\nwait 4000\nclose save\n"},
        {"media/splash.bmp", "wait 300\nkey Return\nwait 4000\nclose save\n"},
        {"models/model2.ini", kLoadModel2},  // read for the load list
        {"models/model3.ini", kLoadModel2},
        // the emulator's own files
        {"joystick.ini", "wait 300\njoystick attach gamepad\nwait 100\n"},
        {"logcolumns.ini", "wait 300\nreplay " KESTRIX_SOURCE_DIR "/tests/fixtures/logs/devo.csv\n"
                           "wait 500\n"},
    };
    for (const Case &c : cases) {
        for (Make make : {FIFO, ZERO_LINK}) {
            SCOPED_TRACE(std::string(c.file) + (make == FIFO ? " as a FIFO" : " to /dev/zero"));
            std::string top = fresh_data(), path = top + "/filesystem/devo10/" + c.file;
            ASSERT_TRUE(make_hostile(make, path));
            HeadlessResult r = run_limited(c.script, top);
            ASSERT_EQ(r.status, 0) << r.err;
            // the emulator's files are named with their whole path
            size_t named = r.out.find(std::string(c.file) + " (not a regular file); it is left as it is\n");
            ASSERT_NE(named, std::string::npos) << r.out;
            EXPECT_EQ(r.out.rfind("Can't read ", named), r.out.rfind('\n', named) + 1) << r.out;
        }
    }
}

TEST(DataFolder, ALeftoverTemporaryLinkOrFifoIsNeverOpenedBySaves)
{
    for (const char *target : {"models/model1.ini", "tx.ini"}) {
      for (bool fifo : {false, true}) {
        SCOPED_TRACE(std::string(target) + (fifo ? ".tmp a FIFO" : ".tmp a link"));
        std::string top = fresh_data(), data = top + "/filesystem/devo10/";
        std::string outside = top + "/outside.txt";
        write_file(outside, "the pilot's other file\n");
        std::string tmp = data + target + ".tmp";
        ASSERT_EQ(fifo ? mkfifo(tmp.c_str(), 0644) : symlink(outside.c_str(), tmp.c_str()), 0);
        // A trim step changes model 1; loading model 2 saves it and then tx.ini.
        HeadlessResult r = run_limited(std::string("wait 300\nkey Return\nwait 4000\nkey A\n") +
                                (kLoadModel2 + strlen("wait 300\nkey Return\nwait 4000\n")),
                            top);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(outside), "the pilot's other file\n");
        EXPECT_EQ(kind_of(tmp), fifo ? "fifo" : "link to " + outside) << "left alone";
        std::string saved = kind_of(data + target);
        EXPECT_EQ(saved.rfind("file of ", 0), 0u) << saved;
        EXPECT_NE(read_file(data + target).find(target[0] == 't' ? "current_model=2\n" : "name="),
                  std::string::npos);
        EXPECT_EQ(temporaries_in(data + (target[0] == 't' ? "" : "models")),
                  std::vector<std::string>{std::string(target[0] == 't' ? "tx.ini" : "model1.ini") +
                                           ".tmp"})
            << "only what lay there; no temporary file of the saves is left";
      }
    }
}

TEST(DataFolder, AModelNumberOutOfRangeSelectsModel1AndNeverWritesTheResetModel)
{
    for (const char *number : {"0", "256", "300", "-1"}) {
        SCOPED_TRACE(number);
        std::string top = fresh_data(), data = top + "/filesystem/devo10/";
        write_file(data + "tx.ini", std::string("current_model=") + number + "\n");
        std::string reset_model = read_file(data + "models/default.ini");
        // A trim step changes the model; power-off saves it.
        HeadlessResult r = run_limited("wait 300\nkey Return\nwait 4000\nkey A\nprint model\npower-off\n"
                            "wait 2000\n",
                            top);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("tx.ini: current_model=") + number +
                             " is not a model number (1 to 255); model 1 is used\n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("model: 1\nname=Trainer\n"), std::string::npos) << r.out;
        EXPECT_EQ(read_file(data + "models/default.ini"), reset_model);
        EXPECT_NE(read_file(data + "models/model1.ini").find("trim"), std::string::npos)
            << "the change went to model 1";
    }
}

namespace {
// Holds the data folder's lock as another program would, until released.
struct Holder {
    int fd;
    explicit Holder(const std::string &top)
    {
        fd = open((top + "/filesystem/devo10/.lock").c_str(), O_RDWR | O_CREAT, 0644);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~Holder() { close(fd); }
};
}  // namespace

TEST(DataFolder, ASecondProgramOnAFolderInUseSaysSoAndDoesNotStart)
{
    std::string top = fresh_data(), data = top + "/filesystem/devo10";
    char real[4096];
    ASSERT_TRUE(realpath(data.c_str(), real));
    const std::string refusal =
        std::string("kestrix: the data folder ") + real + " is in use by another kestrix; not starting\n";
    {
        Holder other(top);
        HeadlessResult headless = run_limited("wait 300\nprint channels\n", top);
        EXPECT_EQ(headless.status, 1);
        EXPECT_EQ(headless.err, refusal);
        EXPECT_EQ(headless.out, "") << "nothing of the firmware ran";
        // The window refuses before it opens (no display is needed to see that).
        std::string cmd = "cd '" + top + "' && DISPLAY= timeout -k 5 30 '" KESTRIX_BINARY
                          "' --data . 2> window_err.txt > /dev/null";
        int rc = system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
        EXPECT_EQ(read_file(top + "/window_err.txt"), refusal);
    }
    HeadlessResult after = run_limited("wait 300\nprint channels\n", top);
    EXPECT_EQ(after.status, 0) << after.err;
}

TEST(DataFolder, TheProgramHoldsTheLockAndAKilledOneLeavesNoneBehind)
{
    std::string top = fresh_data(), lock = top + "/filesystem/devo10/.lock";
    // A program reading its script from a pipe that stays open holds the folder meanwhile.
    std::string cmd = "cd '" + top + "' && exec '" KESTRIX_BINARY "' --headless --script - --data .";
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        close(in[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char *)NULL);
        _exit(127);
    }
    close(in[0]);
    bool held = false;
    for (int i = 0; i < 200 && !held; i++) {
        int fd = open(lock.c_str(), O_RDONLY);
        held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            close(fd);
        if (!held)
            usleep(20000);
    }
    ASSERT_TRUE(held) << "the program locks the folder";
    HeadlessResult second = run_limited("wait 300\n", top);
    EXPECT_EQ(second.status, 1) << second.err;
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    close(in[1]);
    ASSERT_TRUE(WIFSIGNALED(status));
    HeadlessResult next = run_limited("wait 300\nprint channels\n", top);
    EXPECT_EQ(next.status, 0) << "a killed program's lock does not block: " << next.err;
    EXPECT_EQ(next.err, "");
}
