#pragma once
// The call history: the section each station sent before, from a file in the usual
// "!!Order!!,Call,Exch1,..." layout, used to offer the section when the call is entered. What it
// offers is a guess the operator confirms by ear, never a copy of what was sent this time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/contact_log.h"

namespace topband {

inline constexpr const char* kCallHistoryFileName = "CallHistory.txt";
inline constexpr std::uintmax_t kMaxCallHistoryBytes = 8u << 20;
inline constexpr std::size_t kMaxCallHistoryLine = 512;

class CallHistory {
public:
    // Reads the file's text. Lines are separated by LF or CR LF; "#" lines are comments. The
    // first line may be "!!Order!!" followed by the column names, separated by commas or
    // semicolons; the call is the column "Call" and the section the column "Sect" (or "Section",
    // or else "Exch1"). Without that line the columns are call, then section. A line whose call
    // or section cannot be one (a character outside letters, digits and "/", or too long) is
    // skipped and counted. A call listed twice keeps its last section.
    static CallHistory parse(std::string_view text);

    // The section for a call (any letter case); nothing when the call has none.
    std::optional<std::string> sectionFor(std::string_view call) const;
    std::size_t size() const { return sections_.size(); }
    std::size_t damagedLines() const { return damagedLines_; }

private:
    std::unordered_map<std::string, std::string> sections_;
    std::size_t damagedLines_ = 0;
};

// The history made from earlier logs, read in order: each call's section is that of its last
// contact that has one. The text starts with "!!Order!!,Call,Exch1", calls in alphabetical order,
// CR LF line ends.
std::string makeCallHistory(const std::vector<std::vector<Contact>>& logs);

}  // namespace topband
