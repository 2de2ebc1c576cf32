// The README's page pictures: each is what the program draws now, and every page section
// of the README shows at least one.
#include "tests/support/headless.h"
#include "tests/support/png_text.h"
#include <gtest/gtest.h>
#include <dirent.h>
#include <stdlib.h>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A macro and not a constant, so that it joins the string literals next to it in the messages
// below.
#define REMAKE "run scripts/make-pictures and commit docs/"

std::vector<std::string> pngs_in(const std::string &dir)
{
    std::vector<std::string> names;
    // A folder that can't be opened gives an empty list and no error, so the caller has to check
    // the count.
    if (DIR *d = opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d)) {
            std::string n = e->d_name;
            // The size check comes first because size() - 4 is unsigned and would wrap for shorter
            // names.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0)
                names.push_back(n);
        }
        closedir(d);
    }
    // readdir gives no fixed order; sorting keeps the failures in the same order on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// The pictures the script makes now, in a fresh folder (made once per test process).
std::string made_pictures()
{
    static std::string made;
    if (!made.empty())
        return made;
    std::string dir = make_temp_dir();
    std::string cmd = "'" KESTRIX_SOURCE_DIR "/scripts/make-pictures' '" KESTRIX_BINARY "' '" + dir +
                      "/docs' > '" + dir + "/log' 2>&1";
    int status = system(cmd.c_str());
    EXPECT_EQ(status, 0) << read_file(dir + "/log");
    // Only a successful run is remembered. After a failed one the next caller runs the script
    // again and gets its own failure with the log.
    if (status == 0)
        made = dir + "/docs";
    return dir + "/docs";
}

// Rows of two pictures' text that differ.
int rows_differing(const std::string &a, const std::string &b)
{
    std::istringstream x(a), y(b);
    std::string l, m;
    int n = 0;
    for (;;) {
        // Once a text has ended, getline leaves the string as it was, so the last row would be
        // compared again. Cleared, a missing row counts as empty: texts of 3 and 5 filled rows
        // that start alike differ in 2.
        l.clear();
        m.clear();
        // Both reads are done before the test; joined in one condition, the second could be
        // skipped and the texts fall out of step.
        bool more_a = (bool)std::getline(x, l), more_b = (bool)std::getline(y, m);
        if (!more_a && !more_b)
            break;
        n += l != m;
    }
    return n;
}

TEST(ReadmePictures, CommittedPicturesAreWhatTheProgramDrawsNow)
{
    std::string made = made_pictures();
    std::vector<std::string> names = pngs_in(made);
    ASSERT_GE(names.size(), 20u) << "the script made no pictures";
    for (const std::string &name : names) {
        std::string committed = read_file(KESTRIX_SOURCE_DIR "/docs/" + name);
        std::string now = png_as_text(read_file(made + "/" + name));
        ASSERT_FALSE(now.empty()) << name;
        if (committed.empty()) {
            ADD_FAILURE() << "docs/" << name << " is missing: " REMAKE;
            continue;
        }
        std::string then = png_as_text(committed);
        // EXPECT_TRUE keeps the two long texts out of the failure message.
        EXPECT_TRUE(then == now) << "docs/" << name << " differs from what the program draws now in "
                                 << rows_differing(then, now) << " pixel rows: " REMAKE;
    }
}

// Each heading under "## Pages" and its text down to the next heading.
std::vector<std::pair<std::string, std::string>> page_sections(const std::string &readme)
{
    std::vector<std::pair<std::string, std::string>> sections;
    std::istringstream in(readme);
    std::string line;
    bool in_pages = false;
    while (std::getline(in, line)) {
        // "### Main" does not match here, as its third character is no space, so only a heading of
        // the second level opens or closes the part.
        if (line.rfind("## ", 0) == 0)
            in_pages = line == "## Pages";
        else if (in_pages && line.rfind("###", 0) == 0)
            sections.push_back({line, ""});
        else if (in_pages && !sections.empty())
            sections.back().second += line + "\n";
    }
    return sections;
}

TEST(ReadmePictures, EveryPageSectionShowsPicturesThatExist)
{
    std::string readme = read_file(KESTRIX_SOURCE_DIR "/README.md");
    std::vector<std::pair<std::string, std::string>> sections = page_sections(readme);
    // Without a minimum, a renamed "## Pages" would give no sections and the loop would pass with
    // nothing checked.
    ASSERT_GE(sections.size(), 8u);
    for (const auto &s : sections)
        EXPECT_NE(s.second.find("](docs/"), std::string::npos) << s.first << " shows no picture";

    std::set<std::string> shown;
    for (size_t at = readme.find("](docs/"); at != std::string::npos; at = readme.find("](docs/", at + 1)) {
        size_t end = readme.find(')', at);
        // The marker is 7 characters long: for "](docs/a.png)" found at 0, the bracket is at 12
        // and the name is the 5 characters from 7.
        shown.insert(readme.substr(at + 7, end - at - 7));
    }
    for (const std::string &name : shown)
        EXPECT_FALSE(read_file(KESTRIX_SOURCE_DIR "/docs/" + name).empty()) << "README shows docs/" << name;
    for (const std::string &name : pngs_in(made_pictures()))
        EXPECT_TRUE(shown.count(name)) << "docs/" << name << " is made but not shown in README";
}

}  // namespace
