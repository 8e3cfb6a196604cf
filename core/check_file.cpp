/*
 * Turns the text of a check file into a sorted list of unique upper-cased calls and loads it as a
 * shared call index. loadCheckFile picks the working folder's file or the installed one and reads
 * it with a size cap. It hands the text to parseCheckFile, which trims, filters and upper-cases
 * each line and counts the rejected ones. sortUniqueCalls then orders the calls and drops repeats.
 */
#include "core/check_file.h"

#include <algorithm>

#include "core/file_names.h"
#include "core/letter_case.h"

namespace topband {

bool isCallCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; }

std::string_view trimmedLine(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

CheckFileCalls parseCheckFile(std::string_view text) {
    CheckFileCalls result;
    bool firstLine = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmedLine(text.substr(0, end));
        // When no newline is left, end is npos and the rest of the text is consumed, so the last
        // line needs no line end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The "!!Order" header is passed over only on the very first line; anywhere else its "!"
        // fails the character check and the line counts as damaged.
        const bool order = firstLine && line.starts_with("!!Order");
        firstLine = false;
        if (line.empty() || line.front() == '#' || order) continue;
        // The length is checked before upper-casing, so an overlong line is never copied.
        if (line.size() > kMaxCheckCallLength) {
            ++result.damagedLines;
            continue;
        }
        std::string call = upperCased(line);
        if (!std::all_of(call.begin(), call.end(), isCallCharacter)) {
            ++result.damagedLines;
            continue;
        }
        result.calls.push_back(std::move(call));
    }
    sortUniqueCalls(result.calls);
    return result;
}

void sortUniqueCalls(std::vector<std::string>& calls) {
    // The published file comes sorted but for a few calls added at its end: the sorted run is
    // merged with the sorted rest, one pass where a sort of the whole would take many.
    const auto run = std::is_sorted_until(calls.begin(), calls.end());
    // Example: with B, D, F, A, C the sorted run ends at A, so only A, C is sorted before being
    // merged with B, D, F.
    std::sort(run, calls.end());
    std::inplace_merge(calls.begin(), run, calls.end());
    // unique removes only adjacent repeats, so it must follow the merge.
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
}

LoadedCheckFile loadCheckFile(const Files& files, const std::string& workingFolder, const std::string& installedFile) {
    LoadedCheckFile loaded;
    loaded.path = pathInFolder(files, workingFolder, kCheckFileName);
    // installedFile is tried only when the working folder has no check file.
    if (!files.exists(loaded.path)) loaded.path = installedFile;
    if (!files.exists(loaded.path)) {
        loaded.path.clear();
        return loaded;
    }
    const auto text = files.readAll(loaded.path, loaded.error, kMaxCheckFileBytes);
    // A failed read keeps the path, leaves calls null and keeps what readAll wrote into error.
    if (!text) return loaded;
    CheckFileCalls parsed = parseCheckFile(*text);
    loaded.damagedLines = parsed.damagedLines;
    loaded.calls = std::make_shared<const CallIndex>(std::move(parsed.calls));
    return loaded;
}

}  // namespace topband
