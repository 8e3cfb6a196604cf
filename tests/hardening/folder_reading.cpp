/*
 * Reads a folder the crash driver wrote through the program's own log loader and each settings
 * file's reader, and collects the state found and the faults. readFolder reads the log first, then
 * every settings file, then lists the folder and sorts the leftover entries. An entry must be one
 * of those files or a temporary file of one of them. Each file is also compared byte for byte with
 * what its writer would make, so input the reader tolerates but the writer never produces still
 * counts as a fault.
 */
#include "tests/hardening/folder_reading.h"

#include <algorithm>

#include "core/file_names.h"
#include "core/log_file.h"
#include "tests/hardening/settings_files.h"
#include "tests/support/generated_log.h"

namespace topband::testing {
namespace {

// "<name>.tmp" and digits: the temporary file of a rewrite of `name`.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string stem = name + ".tmp";
    // The strict size check makes a bare "CW.txt.tmp" with no digits a stray entry, because all_of
    // over an empty tail would pass; "CW.txt.tmp123456" matches.
    return entry.size() > stem.size() && entry.compare(0, stem.size(), stem) == 0 &&
           std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stem.size()), entry.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

void readLog(const Files& files, const Folders& folders, FolderReading& reading) {
    const std::string path = pathInFolder(files, folders.WorkingFolder, kLogFileName);
    // A missing log is not a fault: state.log stays empty, as in a folder before its first commit.
    if (!files.exists(path)) return;
    std::string error;
    const auto content = files.readAll(path, error);
    // A failed read skips parsing, and its error lands in the same "does not load" fault.
    auto records = content ? parseLog(*content, error) : std::nullopt;
    if (!records) {
        reading.faults.push_back(std::string(kLogFileName) + " does not load: " + error);
        return;
    }
    // Formatting the parsed records again and comparing catches a trailing half record or a
    // missing CR LF that parseLog accepts.
    if (logFileText(*records) != *content)
        reading.faults.push_back(std::string(kLogFileName) + " loads, but is not whole records each ending in CR LF");
    reading.state.log = std::move(*records);
}

void readSettings(const Files& files, const Folders& folders, const SettingsFile& file, FolderReading& reading) {
    const std::string path = pathInFolder(files, file.folder(folders), file.name);
    // A missing settings file leaves no entry in state.settings, which is what a FolderState with
    // no rewrite of it holds.
    if (!files.exists(path)) return;
    std::string error;
    const auto values = file.read(files, folders, error);
    if (!values) {
        reading.faults.push_back(file.name + " does not read: " + error);
        return;
    }
    if (files.readAll(path, error) != *values)
        reading.faults.push_back(file.name + " reads, but is not the bytes its writer makes");
    // The digest is taken from the bytes, as the driver's journal digests a rewrite's content, so
    // equal states mean equal files.
    reading.state.settings[file.name] = digestOf(*values);
}

}  // namespace

FolderReading readFolder(const std::string& folder) {
    const RealFiles files;
    const Folders folders{folder, folder, folder};
    FolderReading reading;
    readLog(files, folders, reading);
    std::vector<std::string> names{kLogFileName};
    for (const SettingsFile& file : settingsFiles()) {
        readSettings(files, folders, file, reading);
        names.push_back(file.name);
    }
    for (const std::string& entry : files.list(folder)) {
        if (std::find(names.begin(), names.end(), entry) != names.end()) continue;
        const auto owner = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& name) { return isTemporaryOf(entry, name); });
        if (owner == names.end()) {
            reading.faults.push_back("a stray entry " + entry);
            continue;
        }
        // Every temporary is recorded, but only the second and later ones of the same file are
        // reported as faults.
        const bool second = std::any_of(reading.temporaries.begin(), reading.temporaries.end(),
                                        [&](const std::string& earlier) { return isTemporaryOf(earlier, *owner); });
        if (second) reading.faults.push_back("more than one temporary file of " + *owner + ", the last " + entry);
        reading.temporaries.push_back(entry);
    }
    return reading;
}

}  // namespace topband::testing
