// Running the program headless from tests: a script in, standard output and status back.
#pragma once
#include <string>
#include <vector>

struct HeadlessResult {
    int status;       // exit status (-1 if it did not exit normally)
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `kestrix --headless --script <file with script> [--data data_dir] extra_args`.
// data_dir empty: a fresh empty directory is used (no data folder). Use
// KESTRIX_SOURCE_DIR for the shipped data directory (a copy of it, one per test process).
HeadlessResult run_headless(const std::string &script, const std::string &data_dir = KESTRIX_SOURCE_DIR,
                            const std::string &extra_args = "");

// A fresh temporary directory (removed by the OS's tmp cleaning; tests may reuse it).
std::string make_temp_dir();
// Copies the shipped data folder into dir/filesystem/devo10 (for tests that save files).
void copy_shipped_data(const std::string &dir);
// A copy of the shipped data folder in a fresh directory, its model 1 replaced by model.
std::string data_with_model(const std::string &model);
// Writes text to path, creating parent folders.
void write_file(const std::string &path, const std::string &text);
std::string read_file(const std::string &path);
// Names of the temporary files of a save ("NAME.<pid>-<n>.tmp") left in dir.
std::vector<std::string> temporaries_in(const std::string &dir);
// out split at its newlines (a final newline adds no empty line).
std::vector<std::string> split_lines(const std::string &out);
// The chip's packet lines in out: 16 "%02x " groups.
std::vector<std::string> packet_lines(const std::string &out);
// How many times what stands in out (overlapping ones counted).
int count_of(const std::string &out, const std::string &what);
// Lines of out that start with prefix.
std::string lines_starting(const std::string &out, const std::string &prefix);
// The numbers after label on the nth line of out that starts with label ({} if none).
std::vector<int> printed_values(const std::string &out, const std::string &label, int nth = 0);
// The `print page` views in out: each "page: ..." line with the "dialog: ..." line (and
// with selection, the "selected: ..." line) that follows it; a view equal to the one
// before it is left out.
std::string page_views(const std::string &out, bool selection = false);
// cmds repeated n times (a script that watches something every few milliseconds).
std::string repeat_script(const std::string &cmds, int n);
