#pragma once
// The DXCC table ADIFCnt.txt: the DXCC entity number of each country name the prefix file
// gives, one `"name",number` record a line in the quoted-field format of the log. The export
// reads it afresh each time; it is installed with the program, and an operator's copy in the
// shared or the data folder wins.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/folders.h"
#include "core/working_files.h"
#include "platform/files.h"

namespace topband {

inline constexpr std::size_t MaxDxccEntries = 1000;
// A full table of long names takes about 50 kB.
inline constexpr std::uintmax_t kMaxDxccTableBytes = 256u << 10;

struct DxccEntry {
    std::string name;
    std::int16_t number = 0;
    friend bool operator==(const DxccEntry&, const DxccEntry&) = default;
};

class DxccTable {
public:
    DxccTable() = default;
    explicit DxccTable(std::vector<DxccEntry> entries) : entries_(std::move(entries)) {}

    // The number of the first entry named as the country (trimmed of blanks, compared without
    // regard to case); 0 for a country of two characters or fewer or one the table lacks.
    int numberOf(std::string_view country) const;
    const std::vector<DxccEntry>& entries() const { return entries_; }

private:
    std::vector<DxccEntry> entries_;
};

// Every record of the file, or nothing with `error` naming the first damaged line: a record
// that is not a name and a whole number from -32768 to 32767, an empty name, or more than
// MaxDxccEntries records. A leading byte-order mark is skipped.
std::optional<DxccTable> parseDxccTable(std::string_view content, std::string& error);

// Where the table is looked for, in order: the shared folder, the data folder, the working folder.
std::vector<std::string> dxccTableFolders(const Folders& folders);

// The table of the first of `folders` that holds one (dxccTableFolders; a command may add the
// installed one last); nothing, with `error` naming the file and what is wrong, when no folder
// holds one or it cannot be read.
std::optional<DxccTable> loadDxccTable(const Files& files, const std::vector<std::string>& folders, std::string& error);

}  // namespace topband
