// Saves cut short: a child process saves model 1 or tx.ini and dies at a step of the save
// (SIGKILL) or after a number of bytes of the new text (a file-size limit whose signal
// ends it as abruptly), or finds the disk full. Afterwards each file is the old text or
// the new one, whole, and the transmitter starts with it.
#include "config/model.h"
#include "config/safe_file.h"
#include "config/tx.h"
#include "core/model.h"
#include "protocol/protocol.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
enum class Target { Model, Tx };

struct Kill {
    int step = -1;       // SIGKILL on reaching this SafeFileStep, -1 none
    long bytes = -1;     // file-size limit: ends the writer after this many bytes, -1 none
    bool full = false;   // the limit's signal ignored: writes fail as on a full disk
};

int kill_step;
void kill_at_step(enum SafeFileStep step)
{
    if ((int)step == kill_step)
        raise(SIGKILL);
}

// The save a pilot makes: model 1 becomes the helicopter template and is renamed, the
// transmitter gets other settings. Both texts grow, so a cut one shows.
int save(Target target, const Kill &kill)
{
    CONFIG_LoadTx();
    CONFIG_ReadModel(1);
    if (target == Target::Model) {
        CONFIG_ReadTemplate("heli_std.ini");
        strcpy(Model.name, "Interrupted");
    } else {
        Transmitter.contrast = 2;
        Transmitter.brightness = 9;
        Transmitter.batt_alarm = 4000;
        for (int i = 0; i < 4; i++)
            Transmitter.calibration[i].max = (s16)(1234 + i);
    }
    kill_step = kill.step;
    SAFEFILE_SetStepHook(kill.step >= 0 ? kill_at_step : NULL);
    if (kill.bytes >= 0) {
        signal(SIGXFSZ, kill.full ? SIG_IGN : SIG_DFL);
        struct rlimit lim = {(rlim_t)kill.bytes, (rlim_t)kill.bytes};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
            return 9;
    }
    int ok = target == Target::Model ? CONFIG_WriteModel(1) : CONFIG_WriteTx();
    fflush(stdout);
    return ok ? 0 : 3;
}

class InterruptedSave : public TestBase {
protected:
    std::string top, data, old_model, old_tx;
    void SetUp() override
    {
        TestBase::SetUp();
        top = make_temp_dir();
        copy_shipped_data(top);
        data = top + "/filesystem/devo10";
        old_model = read_file(data + "/models/model1.ini");
        old_tx = read_file(data + "/tx.ini");
    }
    std::string file(Target t) { return data + (t == Target::Model ? "/models/model1.ini" : "/tx.ini"); }
    std::string folder(Target t) { return t == Target::Model ? data + "/models" : data; }
    std::string old_text(Target t) { return t == Target::Model ? old_model : old_tx; }

    // Runs the save in a child in the data folder; its wait status and console lines
    // (through a pipe: the size limit holds for every file the child writes).
    int run_child(Target target, const Kill &kill, std::string *out)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            if (dup2(fds[1], 1) < 0 || chdir(data.c_str()) != 0)
                _exit(8);
            _exit(save(target, kill));
        }
        close(fds[1]);
        out->clear();
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;)
            out->append(buf, (size_t)n);
        close(fds[0]);
        int status = -1;
        waitpid(pid, &status, 0);
        return status;
    }
    // The transmitter starts on the data folder without a diagnostic, prints want (its
    // tx.ini settings) and shows the model named name on its main page.
    void expect_starts(const std::string &name, const std::string &want)
    {
        HeadlessResult r = run_headless("wait 4000\nkey Return\nwait 300\nprint gui\n", top);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const char *bad : {"Unknown", "Failed", "Couldn't", "ERROR"})
            EXPECT_EQ(r.out.find(bad), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(want), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("gui: 0 Main page\nlabel 0 1 0 0 - " + name + "\n"), std::string::npos)
            << "model " << name << " on the main page\n" << r.out;
    }
    // The new text of target, from one save that is not interrupted; puts the old back.
    std::string new_text(Target target)
    {
        std::string out;
        EXPECT_EQ(run_child(target, Kill(), &out), 0) << out;
        std::string text = read_file(file(target));
        EXPECT_NE(text, old_text(target));
        write_file(file(target), old_text(target));
        return text;
    }
};
}  // namespace

TEST_F(InterruptedSave, KilledAtEveryStepAndAfterAnyNumberOfBytesLeavesOldOrNewWhole)
{
    for (Target target : {Target::Model, Target::Tx}) {
        SCOPED_TRACE(target == Target::Model ? "model1.ini" : "tx.ini");
        const std::string fresh = new_text(target);
        std::vector<Kill> kills;
        for (int step = 0; step < SAFEFILE_STEPS; step++) {
            Kill k;
            k.step = step;
            kills.push_back(k);
        }
        long size = (long)fresh.size();
        for (long n : {0L, 1L, size / 2, size - 1}) {
            Kill k;
            k.bytes = n;
            kills.push_back(k);
        }
        for (long n = 7; n < size; n += size / 9) {
            Kill k;
            k.bytes = n;
            kills.push_back(k);
        }
        for (const Kill &k : kills) {
            SCOPED_TRACE("step " + std::to_string(k.step) + ", bytes " + std::to_string(k.bytes));
            std::string out;
            int status = run_child(target, k, &out);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer died " << status << "\n" << out;
            EXPECT_EQ(WTERMSIG(status), k.step >= 0 ? SIGKILL : SIGXFSZ);
            bool renamed = k.step >= SAFEFILE_RENAMED;
            EXPECT_EQ(read_file(file(target)), renamed ? fresh : old_text(target));
            // A leftover temporary file must neither be taken for the file nor stop the next
            // save; it stays here on purpose for the next kill point.
            if (target == Target::Model)
                expect_starts(renamed ? "Interrupted" : "Trainer", "Contrast: 5\n");
            else
                expect_starts("Trainer", renamed ? "Contrast: 2\n" : "Contrast: 5\n");
            if (renamed)
                write_file(file(target), old_text(target));
        }
        printf("%s: %zu kill points (%zu steps, the rest byte counts of %ld)\n",
               target == Target::Model ? "model1.ini" : "tx.ini", kills.size(), (size_t)SAFEFILE_STEPS, size);
        std::string out;
        EXPECT_EQ(run_child(target, Kill(), &out), 0) << "a save after the kills" << out;
        EXPECT_EQ(read_file(file(target)), fresh);
        EXPECT_EQ(temporaries_in(folder(target)), std::vector<std::string>{})
            << "the save clears what the killed ones left";
        write_file(file(target), old_text(target));
    }
}

TEST_F(InterruptedSave, AFullDiskKeepsTheOldFileAndSaysSo)
{
    for (Target target : {Target::Model, Target::Tx}) {
        const char *name = target == Target::Model ? "models/model1.ini" : "tx.ini";
        SCOPED_TRACE(name);
        for (long room : {0L, 100L, (long)old_text(target).size() / 2}) {
            Kill k;
            k.bytes = room;
            k.full = true;
            std::string out;
            int status = run_child(target, k, &out);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 3) << "the save reports its failure\n" << out;
            EXPECT_NE(out.find(std::string("Couldn't save ") + name +
                               " (write failed: File too large); the old file is kept\n"),
                      std::string::npos)
                << out;
            EXPECT_EQ(read_file(file(target)), old_text(target));
            EXPECT_EQ(temporaries_in(folder(target)), std::vector<std::string>{})
                << "no half file left";
        }
    }
    expect_starts("Trainer", "Contrast: 5\n");
}

// The program itself under a file-size limit: the trim change is not saved at power-off,
// the pilot is told, and the transmitter ends normally with the old file in place.
TEST_F(InterruptedSave, TheProgramPastAFileSizeLimitReportsTheSaveAndEndsNormally)
{
    std::string script = top + "/trim.txt";
    write_file(script, "wait 4000\nkey Return\nkey A\nwait 200\npower-off\nwait 1000\n");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        struct rlimit lim = {0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        execl(KESTRIX_BINARY, KESTRIX_BINARY, "--headless", "--script", script.c_str(), "--data",
              top.c_str(), (char *)NULL);
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;)
        out.append(buf, (size_t)n);
    close(fds[0]);
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("Couldn't save models/model1.ini (write failed: File too large); the old "
                       "file is kept\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(read_file(data + "/models/model1.ini"), old_model);
}

// The same on a real full file system: a small in-memory one, mounted in a namespace of
// the child's own (skipped where the system allows no such namespace).
TEST_F(InterruptedSave, ATinyFileSystemFilledDuringTheSaveKeepsTheOldFile)
{
    std::string out;
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            _exit(77);
        // Root of the namespace is us; if this fails, so does the mount below.
        auto put = [](const char *path, const std::string &text) {
            int fd = open(path, O_WRONLY);
            if (fd >= 0) {
                ssize_t n = write(fd, text.data(), text.size());
                (void)n;
                close(fd);
            }
        };
        put("/proc/self/setgroups", "deny");
        put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        std::string models = data + "/models";
        if (mount("none", "/", NULL, MS_REC | MS_PRIVATE, NULL) != 0 ||
            mount("tmpfs", models.c_str(), "tmpfs", 0, "size=16k") != 0)
            _exit(77);
        write_file(models + "/model1.ini", old_model);
        // Fill the disk: the save finds no room for the new text.
        int fd = open((models + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        char block[512] = {0};
        while (write(fd, block, sizeof(block)) > 0) {
        }
        close(fd);
        if (chdir(data.c_str()) != 0)
            _exit(8);
        int fd_out = open((top + "/child.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd_out, 1);
        int result = save(Target::Model, Kill());
        // Judge inside: the mount goes away with the child.
        bool old_kept = read_file(models + "/model1.ini") == old_model;
        bool no_tmp = temporaries_in(models).empty();
        CONFIG_ReadModel(1);
        bool reads = strcmp(Model.name, "Trainer") == 0;
        printf("result %d old_kept %d no_tmp %d reads %d\n", result, old_kept, no_tmp, reads);
        fflush(stdout);
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no user and mount namespace here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    out = read_file(top + "/child.txt");
    EXPECT_NE(out.find("Couldn't save models/model1.ini (write failed: No space left on device); "
                       "the old file is kept\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("result 3 old_kept 1 no_tmp 1 reads 1"), std::string::npos) << out;
}
