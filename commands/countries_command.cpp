/*
 * Rebuilds the working folder's prefix table from a country file and reports how it differs from
 * the table it replaces. runCountriesImport reads and converts the file, parses the result back,
 * and refuses it if it would drop too many entities from a full table; only then does it write it
 * with a backup. keysOf reduces both tables to TableKeys, and printChanges compares them through
 * printNames, listing entities, prefixes and exact calls added, removed and changed.
 */
#include "commands/countries_command.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "core/file_names.h"
#include "core/letter_case.h"
#include "core/prefix_convert.h"
#include "core/prefix_file.h"
#include "core/working_files.h"
#include "commands/working_folder.h"

namespace topband {
namespace {

// printNames lists at most this many names and only counts the rest.
constexpr std::size_t kNamesShown = 10;
// A country file cut short at the end of an entity reads like a whole one. Entities seldom
// leave the DXCC list, one or two in years: a file that would take more than a few from a
// full table is refused as cut short.
constexpr std::size_t kFullTableEntities = 100;
// A table of at least 100 entities may lose at most 5: with 340 before, keeping 334 gives 334 + 5
// = 339 < 340 and is refused, while keeping 335 gives 340 and passes.
constexpr std::size_t kMostEntitiesLost = 5;
constexpr const char* kLeftAsItWas = "; the prefix table was left as it was";

// What the change report compares: the entities (country names), the prefixes and the exact calls.
struct TableKeys {
    std::set<std::string> entities;
    std::map<std::string, PrefixRow> prefixes;
    std::map<std::string, PrefixRow> exactCalls;
};

// Keys are upper-cased so case alone never reads as a change; try_emplace keeps the first row when
// a key repeats, so a later duplicate is neither stored nor compared.
TableKeys keysOf(const std::vector<PrefixRow>& rows) {
    TableKeys keys;
    for (const PrefixRow& row : rows) {
        keys.entities.insert(row.country);
        (row.exactCall ? keys.exactCalls : keys.prefixes).try_emplace(upperCased(row.prefix), row);
    }
    return keys;
}

// "label: N" and, when there are any, the first few of them.
void printNames(std::ostream& out, const std::string& label, const std::vector<std::string>& names) {
    out << label << ": " << std::to_string(names.size());
    if (!names.empty()) {
        out << " (";
        // With 12 names this prints the first 10, then "and 2 more".
        for (std::size_t i = 0; i < std::min(names.size(), kNamesShown); ++i) out << (i == 0 ? "" : ", ") << names[i];
        if (names.size() > kNamesShown) out << " and " << std::to_string(names.size() - kNamesShown) << " more";
        out << ")";
    }
    out << "\n";
}

std::vector<std::string> missingFrom(const std::set<std::string>& from, const std::set<std::string>& other) {
    std::vector<std::string> missing;
    std::set_difference(from.begin(), from.end(), other.begin(), other.end(), std::back_inserter(missing));
    return missing;
}

// Compares keys only; a key in both maps is never missing even when its row differs, which
// changedBetween reports instead.
std::vector<std::string> missingFrom(const std::map<std::string, PrefixRow>& from,
                                     const std::map<std::string, PrefixRow>& other) {
    std::vector<std::string> missing;
    for (const auto& entry : from)
        if (!other.contains(entry.first)) missing.push_back(entry.first);
    return missing;
}

// Only keys present in both tables can count as changed, judged by PrefixRow's !=.
std::vector<std::string> changedBetween(const std::map<std::string, PrefixRow>& before,
                                        const std::map<std::string, PrefixRow>& after) {
    std::vector<std::string> changed;
    for (const auto& [key, row] : after) {
        const auto old = before.find(key);
        if (old != before.end() && old->second != row) changed.push_back(key);
    }
    return changed;
}

void printChanges(std::ostream& out, const TableKeys& before, const TableKeys& after) {
    printNames(out, "entities added", missingFrom(after.entities, before.entities));
    printNames(out, "entities removed", missingFrom(before.entities, after.entities));
    printNames(out, "prefixes added", missingFrom(after.prefixes, before.prefixes));
    printNames(out, "prefixes removed", missingFrom(before.prefixes, after.prefixes));
    printNames(out, "prefixes changed", changedBetween(before.prefixes, after.prefixes));
    printNames(out, "exact calls added", missingFrom(after.exactCalls, before.exactCalls));
    printNames(out, "exact calls removed", missingFrom(before.exactCalls, after.exactCalls));
    printNames(out, "exact calls changed", changedBetween(before.exactCalls, after.exactCalls));
}

}  // namespace

int runCountriesImport(const std::string& countryFile, Files& files, std::ostream& out, std::ostream& errors) {
    std::string error;
    const auto source = files.readAll(countryFile, error, kMaxCountryFileBytes);
    if (!source) {
        errors << "topband: " << countryFile << ": " << error << kLeftAsItWas << "\n";
        return 1;
    }
    MadePrefixFile made;
    // Only CountrySourceError is caught; its line is 0 when no line applies, and then none is
    // printed.
    try {
        made = makePrefixFile(parseCountryFile(*source, countryFile),
                              parseCallAreas(builtInCallAreas(), "call_areas.csv"), countryFile);
    } catch (const CountrySourceError& refused) {
        errors << "topband: " << countryFile;
        if (refused.line() > 0) errors << " line " << std::to_string(refused.line());
        errors << ": " << refused.why() << kLeftAsItWas << "\n";
        return 1;
    }
    // The made text is parsed back before anything is written, so a table that would not read back
    // is never installed.
    const PrefixFileRows fresh = parsePrefixFile(made.content);
    if (!fresh.error.empty()) {
        errors << "topband: the table made from " << countryFile << " does not read back: " << fresh.error
               << kLeftAsItWas << "\n";
        return 1;
    }

    const Folders folders = commandFolders(files);
    const std::string target = pathInFolder(files, folders.WorkingFolder, kPrefixFileName);
    const std::string backup = pathInFolder(files, folders.WorkingFolder, kPrefixBackupFileName);
    std::optional<std::string> old;
    if (!readFileToReplace(files, target, kMaxCountryFileBytes, old, errors, kLeftAsItWas)) return 1;
    // With no table in the working folder `before` is empty, so every entity counts as added and
    // the cut-short test cannot refuse.
    const TableKeys before = keysOf(old ? parsePrefixFile(*old).rows : std::vector<PrefixRow>{});
    const TableKeys after = keysOf(fresh.rows);
    // stay counts only old entities the new table still holds; new entities do not make up for
    // lost ones.
    const std::size_t stay = before.entities.size() - missingFrom(before.entities, after.entities).size();
    if (before.entities.size() >= kFullTableEntities && stay + kMostEntitiesLost < before.entities.size()) {
        errors << "topband: " << countryFile << ": holds " << std::to_string(stay) << " of the "
               << std::to_string(before.entities.size()) << " entities of " << target << "; it looks cut short"
               << kLeftAsItWas << "\n";
        return 1;
    }
    // An empty `old` never equals the made text, so a folder without a table always gets one
    // written.
    if (old == made.content) {
        out << target << " already holds what " << countryFile << " gives; nothing changed\n";
        return 0;
    }
    std::string failedPath;
    if (const IoResult written = replaceKeepingBackup(files, target, backup, old, made.content, failedPath); !written) {
        errors << "topband: " << failedPath << ": " << written.error << kLeftAsItWas << "\n";
        return 1;
    }

    // Counts as text: the stream's locale must not group their digits.
    out << "Made " << target << " from " << countryFile << ": " << std::to_string(made.prefixRows) << " prefixes ("
        << std::to_string(made.areaRows) << " of them call areas) and " << std::to_string(made.exactCalls)
        << " exact calls; " << (old ? "the old table is " + backup : std::string("there was no table before")) << "\n";
    printChanges(out, before, after);
    // The per-user folders are read before the working folder.
    const std::string shadowing =
        firstFileInFolders(files, {folders.SharedFolder, folders.DataFolder}, kPrefixFileName);
    // Only a note: the import itself succeeded and still returns 0.
    if (!shadowing.empty())
        errors << "topband: note: " << shadowing << " is read before " << target
               << "; remove it to use the new table\n";
    return 0;
}

}  // namespace topband
