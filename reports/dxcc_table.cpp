/*
 * Reads the DXCC table text into name-and-number entries and looks numbers up by country name.
 * loadDxccTable lets readDataFile search the folders in the order given, then hands the text to
 * parseDxccTable, which stops at the first damaged record, and puts the file's path in front of
 * the parser's message. numberOf scans the entries in order, so when a name appears twice the
 * first entry's number is returned.
 */
#include "reports/dxcc_table.h"

#include <limits>

#include "core/data_file.h"
#include "core/letter_case.h"
#include "core/number_text.h"
#include "core/record_file.h"

namespace topband {

int DxccTable::numberOf(std::string_view country) const {
    const std::string_view name = trimBlanks(country);
    // Trimmed names of two characters or fewer give 0 without a search: "  US " trims to "US", two
    // characters, so 0.
    if (name.size() <= 2) return 0;
    for (const DxccEntry& entry : entries_)
        if (equalsIgnoringCase(entry.name, name)) return entry.number;
    return 0;
}

std::optional<DxccTable> parseDxccTable(std::string_view content, std::string& error) {
    RecordReader reader(withoutByteOrderMark(content));
    std::vector<DxccEntry> entries;
    // The reader's own error, when it has one, wins over `why`; otherwise the message names the
    // reader's current line. The calls with an empty reason rely on the reader having set its
    // error.
    const auto fail = [&](const std::string& why) {
        error = reader.error().empty() ? "line " + std::to_string(reader.line()) + ": " + why : reader.error();
        return std::nullopt;
    };
    while (!reader.atEnd()) {
        auto name = reader.text();
        if (!name) return fail({});
        // The count is checked before the push, so record number MaxDxccEntries is still taken and
        // the next one fails.
        if (entries.size() == MaxDxccEntries)
            return fail("more than " + std::to_string(MaxDxccEntries) + " countries; the table holds no more");
        if (name->empty()) return fail("the country name is empty");
        // A quote in a bare name means the line lost one of its own: no country could match it.
        if (!fitsQuotedField(*name)) return fail("the country name \"" + *name + "\" holds a double quote");
        // A line that ends right after the name has no second field to read as the number.
        if (reader.lineEnded()) return fail("the country \"" + *name + "\" has no number after it");
        // The range is exactly that of std::int16_t, so the cast when the entry is pushed cannot
        // change the value.
        const auto number =
            reader.integer(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
        if (!number) return fail({});
        if (!reader.lineEnded()) return fail("more than a name and a number");
        entries.push_back({std::move(*name), static_cast<std::int16_t>(*number)});
    }
    return DxccTable(std::move(entries));
}

std::vector<std::string> dxccTableFolders(const Folders& folders) {
    return {folders.SharedFolder, folders.DataFolder, folders.WorkingFolder};
}

std::optional<DxccTable> loadDxccTable(const Files& files, const std::vector<std::string>& folders,
                                       std::string& error) {
    const DataFileText read = readDataFile(files, folders, kDxccTableFileName, kMaxDxccTableBytes);
    // An empty path means no folder held the file; the message lists the non-empty folders
    // separated by ", ".
    if (read.path.empty()) {
        std::string searched;
        for (const std::string& folder : folders)
            if (!folder.empty()) searched += (searched.empty() ? "" : ", ") + folder;
        error = std::string(kDxccTableFileName) + " is in none of the folders " + searched + ".";
        return std::nullopt;
    }
    // The file was found but could not be read, and readDataFile's own message is passed on.
    if (!read.content) {
        error = read.error;
        return std::nullopt;
    }
    auto table = parseDxccTable(*read.content, error);
    if (!table) error = read.path + ": " + error;
    return table;
}

}  // namespace topband
