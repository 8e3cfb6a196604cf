/*
 * Copies each installed data file into the working folder unless a file of that name, in any
 * letter case, is already there. It records the names copied and a reason for each file that
 * failed.
 */
#include "core/first_run.h"

#include <algorithm>

#include "core/file_names.h"

namespace topband {

SeedResult seedWorkingFolder(Files& files, const std::string& installedDataFolder, const std::string& workingFolder) {
    SeedResult result;
    std::vector<std::string> names = files.list(installedDataFolder);
    // Sorting fixes the order of copying and reporting, whatever order the listing returns.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string from = joinPath(installedDataFolder, name);
        if (files.isDirectory(from)) continue;
        // Compared without regard to case: an operator's "log.txt" is the log.
        if (files.exists(pathInFolder(files, workingFolder, name))) continue;
        if (auto copied = files.copyFile(from, joinPath(workingFolder, name)); copied)
            result.copied.push_back(name);
        else
            result.failures.push_back(name + ": " + copied.error);
    }
    return result;
}

}  // namespace topband
