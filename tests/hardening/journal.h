#pragma once
// The crash driver's journal: a line on its standard output before each operation ("begin
// ...") and one after the call has returned, so that a reader knows what is durable and what
// may have been under way when the driver was killed.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact_log.h"

namespace topband::testing {

struct Operation {
    enum class Kind { Commit, Edit, Delete, Settings };
    Kind kind = Kind::Commit;
    int record = 0;      // commit, edit, delete: the record number
    Contact contact;     // commit, edit: the record as stored
    std::string file;    // settings: the file's name
    std::string digest;  // settings: the digest of the file's new content
    friend bool operator==(const Operation&, const Operation&) = default;
};

// "commit 3 <record>", "edit 2 <record>", "delete 5" or "settings CW.txt <digest>", the record
// as a line of the log file without its line end.
std::string journalText(const Operation& operation);
std::optional<Operation> parseOperation(std::string_view text);

inline constexpr std::string_view kBeginPrefix = "begin ";
inline constexpr std::string_view kReadyPrefix = "ready ";    // then the number of records loaded
inline constexpr std::string_view kFailedPrefix = "failed ";  // then what failed and the error

// What a folder holds: the log's records and the digest of each settings file that exists.
struct FolderState {
    std::vector<Contact> log;
    std::map<std::string, std::string> settings;
    friend bool operator==(const FolderState&, const FolderState&) = default;
};
// The state once the operation has taken effect; nothing when its record number does not fit
// the log (a commit names the record after the last, an edit or a delete one that exists).
std::optional<FolderState> applied(FolderState state, const Operation& operation);

// FNV-1a of the content, as 16 hexadecimal digits.
std::string digestOf(std::string_view content);

}  // namespace topband::testing
