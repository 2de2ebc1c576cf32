/*
 * Runs the program as a child process through the shell and picks its printed text apart. A run
 * gets a fresh folder for its script and its redirected output, which is read back once system()
 * returns. The text helpers work on that output alone; the one thing kept between calls is the
 * cached copy of the shipped data. A failing mkdtemp, mkdir or cp aborts the test process, while a
 * failing run shows in its status.
 */
#include "tests/support/headless.h"
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

std::string make_temp_dir()
{
    char dir[] = "/tmp/kestrix-test-XXXXXX";
    if (!mkdtemp(dir))
        abort();
    return dir;
}

void write_file(const std::string &path, const std::string &text)
{
    std::string cmd = "mkdir -p \"$(dirname '" + path + "')\"";
    if (system(cmd.c_str()) != 0)
        abort();
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void copy_shipped_data(const std::string &dir)
{
    std::string cmd = "mkdir -p '" + dir + "/filesystem' && cp -r '" KESTRIX_SOURCE_DIR
                      "/filesystem/devo10' '" + dir + "/filesystem/'";
    if (system(cmd.c_str()) != 0)
        abort();
}

HeadlessResult run_headless(const std::string &script, const std::string &data_dir,
                            const std::string &extra_args)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/script.txt", script);
    std::string data = data_dir.empty() ? dir : data_dir;
    // The program locks its data folder: runs of tests in parallel each use a copy of the
    // shipped one (made once per test process), which also keeps the checkout clean.
    static std::string shipped_copy;
    // The copy lives as long as the process, so what one run saves there is seen by later runs
    // that ask for the shipped data.
    if (data == KESTRIX_SOURCE_DIR) {
        if (shipped_copy.empty()) {
            shipped_copy = make_temp_dir();
            copy_shipped_data(shipped_copy);
        }
        data = shipped_copy;
    }
    // The cd lets the script and output names be relative, so data must be an absolute path to be
    // found from there. extra_args stays unquoted for the shell to split into separate arguments.
    std::string cmd = "cd '" + dir + "' && '" KESTRIX_BINARY "' --headless --script script.txt --data '" +
                      data + "' " + extra_args + " > out.txt 2> err.txt";
    int rc = system(cmd.c_str());
    HeadlessResult r;
    // system() gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
    // which WEXITSTATUS turns back into 2.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = read_file(dir + "/out.txt");
    r.err = read_file(dir + "/err.txt");
    return r;
}

std::string data_with_model(const std::string &model)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    write_file(dir + "/filesystem/devo10/models/model1.ini", model);
    return dir;
}

int count_of(const std::string &out, const std::string &what)
{
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
        n++;
    return n;
}

std::vector<std::string> temporaries_in(const std::string &dir)
{
    std::vector<std::string> found;
    DIR *d = opendir(dir.c_str());
    for (struct dirent *e; d && (e = readdir(d));) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            found.push_back(name);
    }
    if (d)
        closedir(d);
    return found;
}

std::vector<std::string> split_lines(const std::string &out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

std::vector<std::string> packet_lines(const std::string &out)
{
    std::vector<std::string> packets;
    // 16 groups of 3 characters make 48, the last space at index 47 included, so a trimmed line
    // would not match. The hex digits themselves are not checked.
    for (const auto &l : split_lines(out))
        if (l.size() == 48 && l[2] == ' ' && l[47] == ' ')
            packets.push_back(l);
    return packets;
}

std::string lines_starting(const std::string &out, const std::string &prefix)
{
    std::istringstream in(out);
    std::string line, result;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            result += line + "\n";
    return result;
}

std::vector<int> printed_values(const std::string &out, const std::string &label, int nth)
{
    std::istringstream lines(lines_starting(out, label));
    std::string line;
    for (int i = 0; i <= nth; i++)
        if (!std::getline(lines, line))
            return {};
    std::istringstream in(line.substr(label.size()));
    std::vector<int> v;
    int x;
    // Stops at the first thing that is no number: " 12 34 x 5" gives 12 and 34.
    while (in >> x)
        v.push_back(x);
    return v;
}

std::string page_views(const std::string &out, bool selection)
{
    std::istringstream in(out);
    std::string line, view, last, result;
    // Ends the view being gathered. last is set even when a repeat is dropped, so only neighbours
    // are compared: views A, A, B, A come out as A, B, A.
    auto flush = [&]() {
        if (!view.empty() && view != last)
            result += view;
        if (!view.empty())
            last = view;
        view.clear();
    };
    // Lines of other kinds don't end a view, so a dialog line still joins the page line before
    // them; one ahead of the first page line is dropped.
    while (std::getline(in, line)) {
        if (line.rfind("page: ", 0) == 0) {
            flush();
            view = line + "\n";
        } else if ((line.rfind("dialog: ", 0) == 0 ||
                    (selection && line.rfind("selected: ", 0) == 0)) &&
                   !view.empty()) {
            view += line + "\n";
        }
    }
    flush();
    return result;
}

std::string repeat_script(const std::string &cmds, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += cmds;
    return s;
}
