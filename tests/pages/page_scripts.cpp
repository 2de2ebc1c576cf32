/*
 * Builds throwaway data folders holding a chosen or made-up model and boils the console output of
 * a page run down to one short line per printed screen.
 */
#include "tests/pages/page_scripts.h"
#include "tests/support/headless.h"
#include <regex>
#include <sstream>

std::string model_data(int n)
{
    std::string dir = make_temp_dir();
    copy_shipped_data(dir);
    std::string tx = dir + "/filesystem/devo10/tx.ini";
    std::string text = read_file(tx);
    // The replaced span stops just before the line end, so the newline and the rest of the file
    // stay as shipped.
    size_t at = text.find("current_model=");
    text.replace(at, text.find('\n', at) - at, "current_model=" + std::to_string(n));
    write_file(tx, text);
    return dir;
}

std::string countdown_data()
{
    return data_with_model("name=Countdown\n[radio]\nprotocol=None\n"
                           "[timer1]\ntype=countdown\ntime=2\n"
                           "[gui-128x64]\nSmall-box=40,30,Timer1\n");
}

std::string safety_data(const std::string &protocol)
{
    return data_with_model("name=Safety " + protocol + "\n[radio]\nprotocol=" + protocol +
                           "\nnum_channels=8\n[safety]\nAuto=min\n");
}

std::string gui_views(const std::string &out)
{
    static const std::regex object("^ *[a-z]+ \\d+ \\d+ \\d+ \\d+ ([*>-])( (.*))?$");
    std::istringstream in(out);
    std::string line, result;
    bool in_block = false, menu = false;
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.rfind("gui: ", 0) == 0) {
            result += (result.empty() ? "" : "\n") + line.substr(5);
            in_block = true;
            // The space after the 1 keeps an ID such as 10 from counting as the menu page.
            menu = line.rfind("gui: 1 ", 0) == 0;
        } else if (in_block && std::regex_match(line, m, object)) {
            if (m[1] == "*" && menu)
                result += " | " + m[3].str();
        } else {
            // Once another line ends the block, look-alike lines are ignored until the next "gui:
            // " line.
            in_block = false;
        }
    }
    return result.empty() ? result : result + "\n";
}
