#pragma once
// The four settings files that the program rewrites whole, each through the program's own
// formatter, writer and reader: new values drawn at random, and the file read back as the
// program reads it.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/folders.h"
#include "platform/files.h"

namespace topband::testing {

// New values for one file, drawn but not yet written.
struct SettingsRewrite {
    std::string content;  // the file as the writer makes it
    std::function<IoResult(Files&, const Folders&)> write;
};

struct SettingsFile {
    std::string name;
    bool inDataFolder = false;  // otherwise in the working folder
    // Values drawn from `random`, every text field of a different length each time.
    std::function<SettingsRewrite(std::mt19937_64& random)> draw;
    // The values the program reads from the file, written out again by its formatter; nothing,
    // with `error`, when the program's reader refuses the file.
    std::function<std::optional<std::string>(const Files&, const Folders&, std::string& error)> read;

    std::string folder(const Folders& folders) const {
        return inDataFolder ? folders.DataFolder : folders.WorkingFolder;
    }
};

// 160pref.txt, CW.txt, PackSpot.txt and WK.txt.
std::vector<SettingsFile> settingsFiles();

}  // namespace topband::testing
