// One program per data folder: two on the same folder would overwrite each other's saves.
#pragma once

// Locks the data folder below start_dir (flock on its ".lock" file, held until the process
// ends, so a killed program leaves no lock behind). When another program holds it, prints
// which folder is in use and exits with status 1. A folder that is missing or where no
// lock file can be made is left to the firmware (it cannot be saved to either).
void HOST_LockDataFolder(const char *start_dir);
