// A season of use on virtual time: a seeded random walk of what a pilot does (keys through
// the pages, sticks, switches, trims, model loads, copies and templates, binds, protocol
// changes, telemetry, battery, power-offs and restarts on the same data folder), one
// program run per power cycle. Checked after every step: the program runs on (virtual
// time moves by exactly what was waited), the timers never run faster than time; after
// every run: no sanitizer report, every file of the data folder reads back without a
// diagnostic, nothing written outside it, a saved model re-reads as it was in memory.
//
// KESTRIX_SOAK_HOURS (default 10) virtual hours, KESTRIX_SOAK_SEED repeats a walk (the
// seed of a failing one is printed; its scripts stay in the folder named with it, and
// KESTRIX_SOAK_KEEP=1 keeps the scripts of every run). Without a seed the walk is always
// the same one, so `make test` gives the same verdict on every machine;
// KESTRIX_SOAK_SEED=random walks a new path each time.
#include "config/ini.h"
#include "config/model.h"
#include "config/tx.h"
#include "core/model.h"
#include "pages/pages.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <algorithm>
#include <chrono>
#include <string.h>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
const char *const kShipped = KESTRIX_SOURCE_DIR "/filesystem/devo10";

// Every file below dir, as paths relative to it.
void list_files(const std::string &dir, const std::string &rel, std::vector<std::string> *out)
{
    DIR *d = opendir((dir + "/" + rel).c_str());
    if (!d)
        return;
    for (struct dirent *e; (e = readdir(d));) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = rel.empty() ? name : rel + "/" + name;
        if (e->d_type == DT_DIR)
            list_files(dir, path, out);
        else
            out->push_back(path);
    }
    closedir(d);
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// The program on one script, the start folder top, the working directory cwd.
ProgramRun run_program(const std::string &script_path, const std::string &top, const std::string &cwd)
{
    ProgramRun r;
    std::string out = cwd + "/../out.txt", err = cwd + "/../err.txt";
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(cwd.c_str()) != 0)
            _exit(126);
        alarm(120);  // a run takes well under a second: a hang ends with SIGALRM
        execl(KESTRIX_BINARY, KESTRIX_BINARY, "--headless", "--script", script_path.c_str(),
              "--data", top.c_str(), (char *)NULL);
        _exit(127);
    }
    waitpid(pid, &r.status, 0);
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

// One step of the walk: its script lines, the virtual ms they wait, and whether it only
// waits (no input changes, so the timers must run on unchanged).
struct Step {
    std::string lines;
    u32 ms = 0;
    bool pure_wait = false;
    bool may_switch_model = false;  // can load, copy or save another model
    bool battery = false;           // may turn the battery critical, which stops saving
};

class Walk {
public:
    explicit Walk(u64 seed) : rng(seed) {}
    u32 below(u32 n) { return (u32)(rng() % n); }

    Step step()
    {
        Step s;
        u32 pick = below(100);
        static const char *const nav[] = {"Up", "Down", "Left", "Right", "Return", "Escape"};
        static const char *const sticks = "qawsedrf";
        static const char *const switches = "zxcv";
        static const char *const trims = "AQDESWFR";
        if (pick < 30) {  // a navigation button
            key(s, nav[below(6)]);
        } else if (pick < 34) {  // held long
            const char *k = nav[below(6)];
            u32 hold = 600 + below(1500);
            s.lines += std::string("press ") + k + "\nwait " + std::to_string(hold) + "\nrelease " + k + "\n";
            s.ms += hold;
        } else if (pick < 44) {  // a stick moved and held
            std::string k(1, sticks[below(8)]);
            u32 hold = 20 + below(800);
            s.lines += "press " + k + "\nwait " + std::to_string(hold) + "\nrelease " + k + "\n";
            s.ms += hold;
        } else if (pick < 48) {
            key(s, std::string(1, switches[below(4)]));
        } else if (pick < 52) {
            key(s, std::string(1, trims[below(8)]));
        } else if (pick < 62) {  // into the model setup page: its file row or another row
            s.may_switch_model = true;
            for (int i = 0; i < 4; i++)
                key(s, "Escape");
            key(s, "Return");
            key(s, "Return");
            key(s, "Down");
            key(s, "Return");
            u32 what = below(6);
            if (what < 3) {  // Load, Copy to, Template ... and a list entry
                for (u32 i = below(4); i > 0; i--)
                    key(s, "Right");
                key(s, "Return");
                for (u32 i = below(6); i > 0; i--)
                    key(s, "Down");
                if (below(4))
                    key(s, "Return");
            } else if (what == 3) {  // a row that opens a page or a list
                for (u32 i = 1 + below(11); i > 0; i--)
                    key(s, "Down");
                key(s, "Return");
                for (u32 i = below(6); i > 0; i--)
                    key(s, "Down");
                if (below(3))
                    key(s, "Return");
            } else {  // a value changed in place (the protocol among them)
                for (u32 i = below(12); i > 0; i--)
                    key(s, "Down");
                for (u32 i = 1 + below(3); i > 0; i--)
                    key(s, below(2) ? "Left" : "Right");
            }
        } else if (pick < 63) {
            s.lines += "bind\n";
        } else if (pick < 65) {
            static const int values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 36, 37, 38, 39, 40};
            s.lines += "telemetry " + std::to_string(values[below(15)]) + " " +
                       std::to_string((int)below(20000) - 2000) + "\n";
        } else if (pick < 67) {
            s.lines += "battery " + std::to_string(3000 + below(2500)) + "\n";
            s.battery = true;
        } else if (pick < 68) {
            std::string hex;
            char b[4];
            for (u32 i = 1 + below(16); i > 0; i--) {
                snprintf(b, sizeof(b), "%02x", below(256));
                hex += b;
            }
            s.lines += "radio " + hex + "\n";
        } else {  // the pilot flies: nothing but time
            s.pure_wait = true;
            // 100 ms .. 2 min, evenly on a log scale; now and then a long flight
            double span = std::exp(std::log(100.0) + (below(1000000) / 1e6) * std::log(1200.0));
            s.ms = below(300) == 0 ? 300000 + below(900000) : (u32)span;
            s.lines += "wait " + std::to_string(s.ms) + "\n";
            return s;
        }
        u32 settle = 50 + below(400);
        s.lines += "wait " + std::to_string(settle) + "\n";
        s.ms += settle;
        return s;
    }

private:
    std::mt19937_64 rng;
    void key(Step &s, const std::string &k)
    {
        s.lines += "key " + k + "\n";
        s.ms += 100;
    }
};

// How a run ends.
enum Ending { POWER_OFF, CLOSE_SAVE, CLOSE_NOSAVE, SCRIPT_END };

class Soak : public TestBase {
protected:
    std::string top, data, cwd, failure_dir;
    u64 seed = 0;

    // Diagnostics the readers print for the file at rel (model or tx.ini); the lines
    // reporting the radio module wiring are no diagnostics.
    std::string read_back(const std::string &rel)
    {
        std::string path = data + "/" + rel;
        if (rel != "tx.ini")  // the module wiring, so a protocol's module is found
            console([&] { ini_parse((data + "/tx.ini").c_str(), CONFIG_TxIniHandler, NULL); });
        std::string out = console([&] {
            if (rel == "tx.ini") {
                ini_parse(path.c_str(), CONFIG_TxIniHandler, NULL);
            } else {
                struct ModelReadCtx ctx;
                clear_model(1);
                CONFIG_ModelReadStart(&ctx);
                ini_parse(path.c_str(), CONFIG_ModelIniHandler, &ctx);
            }
        });
        std::istringstream in(out);
        std::string diagnostics;
        for (std::string line; std::getline(in, line);)
            if (!(line.rfind("Set ", 0) == 0 && line.find(" Enable: ") != std::string::npos))
                diagnostics += line + "\n";
        return diagnostics;
    }
    // The text of each "tx:" ... "tx: end" block of out.
    static std::vector<std::string> tx_printed(const std::string &out)
    {
        std::vector<std::string> found;
        std::istringstream in(out);
        std::string text;
        bool inside = false;
        for (std::string line; std::getline(in, line);) {
            if (line == "tx: end") {
                found.push_back(text);
                inside = false;
            } else if (inside) {
                text += line + "\n";
            } else if (line == "tx:") {
                inside = true;
                text.clear();
            }
        }
        return found;
    }
    // The text of each "model: N" ... "model: end" block of out, with N. A permanent
    // timer's count goes on while the next run starts, so its value is left out.
    static std::vector<std::pair<int, std::string>> models_printed(const std::string &out)
    {
        std::vector<std::pair<int, std::string>> found;
        std::istringstream in(out);
        std::string line, text;
        int n = -1;
        while (std::getline(in, line)) {
            if (line == "model: end") {
                found.push_back({n, text});
                n = -1;
            } else if (n >= 0) {
                if (line.rfind("val=", 0) != 0)  // see above
                    text += line + "\n";
            } else if (line.rfind("model: ", 0) == 0) {
                n = atoi(line.c_str() + 7);
                text.clear();
            }
        }
        return found;
    }
};
}  // namespace

TEST_F(Soak, ASeasonOfRandomUseKeepsTheTransmitterWholeAndItsFilesReadable)
{
    const char *hours_env = getenv("KESTRIX_SOAK_HOURS");
    const char *seed_env = getenv("KESTRIX_SOAK_SEED");
    double hours = hours_env ? atof(hours_env) : 10.0;
    const u64 fixed_seed = 20261224;
    if (!seed_env)
        seed = fixed_seed;
    else if (!strcmp(seed_env, "random"))
        seed = (u64)std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007u;
    else
        seed = strtoull(seed_env, NULL, 10);
    std::string replay = "soak seed " + std::to_string(seed) + " (repeat: KESTRIX_SOAK_SEED=" +
                         std::to_string(seed) + " build/kestrix_tests --gtest_filter=Soak.*)";
    SCOPED_TRACE(replay);
    printf("%s\n", replay.c_str());

    top = make_temp_dir() + "/soak-" + std::to_string(seed);
    ASSERT_EQ(system(("rm -rf '" + top + "' && mkdir -p '" + top + "/cwd'").c_str()), 0);
    copy_shipped_data(top);
    data = top + "/filesystem/devo10";
    cwd = top + "/cwd";
    std::vector<std::string> shipped;
    list_files(kShipped, "", &shipped);

    Walk walk(seed);
    std::map<int, std::string> expected;  // model number -> its text once loaded
    std::string expected_tx;              // tx.ini as the last run saved it, "" unknown
    const u64 target_ms = (u64)(hours * 3600000.0);
    u64 virtual_ms = 0, steps = 0, runs = 0;
    std::set<std::string> pages_seen;
    std::set<int> models_used;  // current at the start or end of a run
    auto t0 = std::chrono::steady_clock::now();

    while (virtual_ms < target_ms) {
        // One power cycle.
        std::vector<Step> walk_steps;
        std::string script = "wait 300\nkey Return\nwait 4000\nprint model\nprint tx\nprint timers\n";
        bool switched = false, battery = false;
        for (u32 n = 20 + walk.below(300); n > 0; n--) {
            Step s = walk.step();
            switched |= s.may_switch_model;
            battery |= s.battery;
            script += s.lines + "print timers\nprint page\n";
            walk_steps.push_back(s);
        }
        Ending ending = walk.below(10) < 6 ? POWER_OFF : (Ending)(1 + walk.below(3));
        script += "print model\nprint tx\n";
        static const char *const endings[] = {"power-off\nwait 2000\n", "close save\n",
                                              "close nosave\n", ""};
        script += endings[ending];
        std::string script_path = top + "/run" + std::to_string(runs) + ".txt";
        write_file(script_path, script);
        std::map<std::string, std::string> before;
        for (const char *f : {"tx.ini"})
            before[f] = read_file(data + "/" + f);

        if (getenv("KESTRIX_SOAK_KEEP"))  // the data folder each run started from
            system(("mkdir -p '" + top + "-before/run" + std::to_string(runs) + "' && cp -r '" + top +
                    "/filesystem' '" + top + "-before/run" + std::to_string(runs) + "/'").c_str());
        ProgramRun r = run_program(script_path, top, cwd);
        std::string where = "run " + std::to_string(runs) + " (" + script_path + ")";
        ASSERT_FALSE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGALRM) << where << ": hangs";
        ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0)
            << where << ": status " << r.status << "\n" << r.err << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
        ASSERT_EQ(r.err, "") << where << ": a sanitizer or the runner complained";

        // Per step: virtual time moved by exactly what was waited; timers not faster.
        std::vector<std::vector<long long>> timers;
        std::string last_page;
        bool calibrating = false;  // the transmitter page is modal only while it calibrates
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("timers: ", 0) == 0) {
                std::istringstream v(line.substr(8));
                std::vector<long long> vals;
                for (long long x; v >> x;)
                    vals.push_back(x);
                timers.push_back(vals);
            } else if (line.rfind("page: ", 0) == 0) {
                last_page = line.substr(6, line.find(' ', 6) - 6);
                pages_seen.insert(last_page);
                calibrating = last_page == std::to_string(PAGEID_TXCFG) &&
                              line.size() >= 8 && line.compare(line.size() - 8, 8, " (modal)") == 0;
            }
        }
        ASSERT_EQ(timers.size(), walk_steps.size() + 1) << where << ": the program stopped answering";
        for (size_t i = 0; i < walk_steps.size(); i++) {
            const std::vector<long long> &a = timers[i], &b = timers[i + 1];
            ASSERT_EQ(a.size(), 9u);
            long long dt = (long long)(u32)(b[0] - a[0]);
            ASSERT_EQ(dt, (long long)walk_steps[i].ms) << where << " step " << i << ": virtual time";
            if (!walk_steps[i].pure_wait)
                continue;
            for (int t = 0; t < 4; t++) {
                long long type = b[1 + 2 * t], dv = b[2 + 2 * t] - a[2 + 2 * t];
                if (type == TIMER_PERMANENT && dv < 0)
                    continue;  // wrapped at its maximum
                EXPECT_LE(llabs(dv), dt + 100)
                    << where << " step " << i << " timer " << t + 1 << " ran faster than time";
                if ((type == TIMER_STOPWATCH || type == TIMER_COUNTDOWN) && dv != 0) {
                    EXPECT_GE(llabs(dv), dt - 100) << where << " step " << i << " timer " << t + 1
                                                   << " ran but not at the rate of time";
                }
            }
        }
        steps += walk_steps.size();
        virtual_ms += 4300;
        for (const Step &s : walk_steps)
            virtual_ms += s.ms;

        // Models: the one loaded is what was saved of it; a saving end wrote what was in
        // memory.
        auto printed = models_printed(r.out);
        ASSERT_EQ(printed.size(), 2u) << where;
        auto first = printed.front(), last = printed.back();
        models_used.insert(first.first);
        models_used.insert(last.first);
        if (expected.count(first.first) && first.second != expected[first.first]) {
            write_file(top + "-expected.ini", expected[first.first]);
            write_file(top + "-reread.ini", first.second);
            ADD_FAILURE() << where << ": model " << first.first << " re-read after its save differs: "
                          << "diff " << top << "-expected.ini " << top << "-reread.ini";
        }
        if (switched)
            expected.clear();  // another model may have been saved or copied in between
        std::string file = data + "/models/model" + std::to_string(last.first) + ".ini";
        // A critical battery saved earlier and then no more; the USB page's wait ends the
        // program at power-off without saving (the computer may hold the files), and so
        // does the stick calibration's loop.
        bool off_unsaved = ending == POWER_OFF && (last_page == std::to_string(PAGEID_USB) || calibrating);
        if (ending == POWER_OFF && (battery || off_unsaved)) {
            expected.erase(last.first);
        } else if (ending == POWER_OFF || ending == CLOSE_SAVE) {
            std::string text, raw = read_file(file);
            std::istringstream lines(raw);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("val=", 0) != 0)
                    text += line + "\n";
            if (text != last.second && !switched) {
                // Not written: then the model did not change since it was read.
                EXPECT_EQ(last.second, first.second) << where << ": model " << last.first
                                                     << " changed but the file is not what was in memory";
            }
            expected[last.first] = last.second;
        } else {
            expected.erase(last.first);
        }

        // The transmitter settings likewise.
        std::vector<std::string> txs = tx_printed(r.out);
        ASSERT_EQ(txs.size(), 2u) << where;
        if (!expected_tx.empty() && txs.front() != expected_tx) {
            write_file(top + "-expected-tx.ini", expected_tx);
            write_file(top + "-reread-tx.ini", txs.front());
            ADD_FAILURE() << where << ": tx.ini re-read after its save differs: diff " << top
                          << "-expected-tx.ini " << top << "-reread-tx.ini";
        }
        bool tx_saved = (ending == POWER_OFF && !battery && !off_unsaved) || ending == CLOSE_SAVE;
        expected_tx = tx_saved ? txs.back() : "";

        // The data folder: shipped files as shipped, models and tx.ini read cleanly,
        // nothing else anywhere.
        std::vector<std::string> files;
        list_files(data, "", &files);
        for (const std::string &f : files) {
            bool is_model = f.rfind("models/model", 0) == 0 && f.size() > 16 &&
                            f.compare(f.size() - 4, 4, ".ini") == 0;
            if (f == ".lock") {  // the program's lock on the folder: empty
                EXPECT_EQ(read_file(data + "/" + f), "") << where;
            } else if (f == "tx.ini" || is_model || f == "models/default.ini") {
                EXPECT_EQ(read_back(f), "") << where << ": " << f << " reads back with diagnostics";
            } else {
                bool ours = std::find(shipped.begin(), shipped.end(), f) != shipped.end();
                ASSERT_TRUE(ours) << where << ": unexpected file " << f;
                EXPECT_EQ(read_file(data + "/" + f), read_file(std::string(kShipped) + "/" + f))
                    << where << ": " << f << " changed";
            }
        }
        std::vector<std::string> outside;
        list_files(top, "", &outside);
        for (const std::string &f : outside) {
            bool fine = f.rfind("filesystem/devo10/", 0) == 0 || f.rfind("run", 0) == 0 ||
                        f == "out.txt" || f == "err.txt";
            EXPECT_TRUE(fine) << where << ": written outside the data folder: " << f;
        }
        if (HasFailure()) {
            printf("%s\nscripts kept in %s\n", replay.c_str(), top.c_str());
            return;
        }
        if (!getenv("KESTRIX_SOAK_KEEP"))
            remove(script_path.c_str());
        runs++;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::string seen;
    for (const std::string &p : pages_seen)
        seen += " " + p;
    std::vector<std::string> files;
    list_files(data + "/models", "", &files);
    printf("soak: %.2f virtual hours, %llu random steps in %llu runs, %.0f steps/s, %.0f s; pages:%s;"
           " %zu models current at some time, %zu model files\n",
           virtual_ms / 3600000.0, (unsigned long long)steps, (unsigned long long)runs, steps / secs,
           secs, seen.c_str(), models_used.size(), files.size());
    if (!getenv("KESTRIX_SOAK_KEEP"))
        system(("rm -rf '" + top + "'").c_str());
}
