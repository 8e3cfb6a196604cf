/*
 * Resolves file names in a folder without regard to letter case. pathInFolder finds one name in
 * one folder, firstFileInFolders tries it in each folder in turn, and replaceFileKeepingOneCase
 * writes the exact name before it removes the variants that differ only in case. CallForFileName
 * turns a call into a file-name base.
 */
#include "core/file_names.h"

#include "core/letter_case.h"

namespace topband {

std::string pathInFolder(const Files& files, const std::string& folder, const std::string& name) {
    const std::string exact = joinPath(folder, name);
    // The exact name is tried first, so when "Log.txt" and "log.txt" both exist the exact one wins
    // and the folder is not listed.
    if (files.exists(exact)) return exact;
    for (const std::string& entry : files.list(folder))
        if (equalsIgnoringCase(entry, name)) return joinPath(folder, entry);
    return exact;
}

IoResult replaceFileKeepingOneCase(Files& files, const std::string& folder, const std::string& name,
                                   const std::string& content) {
    if (auto written = files.replaceAtomically(joinPath(folder, name), content); !written) return written;
    for (const std::string& entry : files.list(folder)) {
        if (entry == name || !equalsIgnoringCase(entry, name)) continue;
        if (auto removed = files.removeFile(joinPath(folder, entry)); !removed)
            return IoResult::failure(removed.error + " (the old " + entry + " could not be removed)");
    }
    return {};
}

std::string firstFileInFolders(const Files& files, const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string path = pathInFolder(files, folder, name);
        if (files.exists(path) && !files.isDirectory(path)) return path;
    }
    return {};
}

std::string CallForFileName(std::string_view call) {
    std::string base;
    for (const char c : call) {
        // The first character that is not a digit or a capital letter ends the base. A lower-case
        // letter ends it too, so "k1abc" gives "YourCall".
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) break;
        base += c;
    }
    return base.empty() ? "YourCall" : base;
}

}  // namespace topband
