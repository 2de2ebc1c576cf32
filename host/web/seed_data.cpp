/*
 * Walks the shipped tree and copies files into the home folder where that loses no edit. After a
 * copy, the checksum of its bytes is stored as a stamp under .shipped at the same relative path.
 * On a later run, a home file that still matches its stamp is unedited and may be replaced.
 */
#include "host/web/seed_data.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string read_all(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Hash and length as text, the form kept in a stamp; an empty file gives "1469598103934665603 0".
std::string checksum(const std::string &bytes)
{
    unsigned long long h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return std::to_string(h) + " " + std::to_string(bytes.size());
}

// rfind from position 0 matches only at the start of the path.
bool owned_by_pilot(const std::string &rel) { return rel == "tx.ini" || rel.rfind("models/", 0) == 0; }

bool write_all(const fs::path &p, const std::string &bytes)
{
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    return (bool)out;
}
}  // namespace

int WEBDATA_Seed(const char *shipped, const char *home)
{
    fs::path from = fs::path(shipped) / "filesystem/devo10";
    fs::path to = fs::path(home) / "filesystem/devo10";
    fs::path stamps = fs::path(home) / ".shipped";
    int copied = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        std::string rel = fs::relative(it->path(), from).generic_string();
        fs::path dest = to / rel, stamp = stamps / rel;
        bool exists = fs::exists(dest);
        // An existing file without a stamp counts as the pilot's.
        if (exists && (owned_by_pilot(rel) || !fs::exists(stamp) ||
                       read_all(stamp) != checksum(read_all(dest))))
            continue;  // the pilot's own file, or one the pilot edited
        std::string bytes = read_all(it->path());
        if (exists && read_all(dest) == bytes)
            continue;
        if (write_all(dest, bytes)) {
            copied++;
            // Stamped only after a successful copy; pilot-owned files need no stamp, since they
            // are never refreshed.
            if (!owned_by_pilot(rel))
                write_all(stamp, checksum(bytes));
        }
    }
    return copied;
}
