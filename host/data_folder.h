// Where the program finds its data: the start directory holds filesystem/devo10. A window
// run without --data uses the pilot's own folder ($XDG_DATA_HOME/kestrix, else
// ~/.local/share/kestrix), kept up to date from the shipped files as `make run` does.
#pragma once
#include <string>

// The pilot's start directory for a window run without --data.
std::string DATA_UserFolder(void);
// Fills or refreshes start_dir from the shipped files next to the program (by the
// checkout's scripts/sync-data); 0 if the shipped files or the script cannot be found or
// the script failed.
int DATA_Sync(const std::string &start_dir);
// The data folder of start_dir; "" if it can be read, else one line saying why not.
std::string DATA_CheckFolder(const std::string &start_dir);
