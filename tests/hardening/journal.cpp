/*
 * Turns operations into single journal lines and back, and replays them on an expected folder
 * state. journalText writes the kind, then the record number and the contact's log record without
 * CR LF, or for settings the file name and digest. parseOperation accepts only that shape, so the
 * test can report any other line the driver printed. applied works on a copy of the state and
 * refuses a record number that does not fit.
 */
#include "tests/hardening/journal.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "core/log_file.h"

namespace topband::testing {
namespace {

// The order must match Operation::Kind, because both directions index this array by the enum's
// integer value.
constexpr std::string_view kKindNames[] = {"commit", "edit", "delete", "settings"};

// With no blank the whole rest is the word and text is left empty; the contact after the number
// may hold blanks, so it is taken as the rest, not as a word.
std::string_view nextWord(std::string_view& text) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    return word;
}

std::optional<int> recordNumber(std::string_view word) {
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // Trailing characters ("3x"), zero and negatives are refused, since records count from 1.
    if (error != std::errc{} || end != word.data() + word.size() || number < 1) return std::nullopt;
    return number;
}

std::optional<Contact> recordFromLine(std::string_view line) {
    std::string error;
    // The CR LF that journalText strips is restored, and exactly one record must come out.
    auto records = parseLog(std::string(line) + "\r\n", error);
    if (!records || records->size() != 1) return std::nullopt;
    return std::move(records->front());
}

}  // namespace

std::string journalText(const Operation& op) {
    std::string text(kKindNames[static_cast<int>(op.kind)]);
    if (op.kind == Operation::Kind::Settings) return text + " " + op.file + " " + op.digest;
    text += " " + std::to_string(op.record);
    if (op.kind == Operation::Kind::Delete) return text;
    std::string line = formatLogRecord(op.contact).value_or("");
    if (line.size() >= 2) line.resize(line.size() - 2);
    return text + " " + line;
}

std::optional<Operation> parseOperation(std::string_view text) {
    Operation op;
    const std::string_view kind = nextWord(text);
    std::size_t index = 0;
    while (index < std::size(kKindNames) && kKindNames[index] != kind) ++index;
    if (index == std::size(kKindNames)) return std::nullopt;
    op.kind = static_cast<Operation::Kind>(index);
    if (op.kind == Operation::Kind::Settings) {
        op.file = std::string(nextWord(text));
        op.digest = std::string(text);
        if (op.file.empty() || op.digest.size() != 16) return std::nullopt;
        return op;
    }
    const auto number = recordNumber(nextWord(text));
    if (!number) return std::nullopt;
    op.record = *number;
    // A delete line must end right after its number.
    if (op.kind == Operation::Kind::Delete) return text.empty() ? std::optional(op) : std::nullopt;
    auto contact = recordFromLine(text);
    if (!contact) return std::nullopt;
    op.contact = std::move(*contact);
    return op;
}

std::optional<FolderState> applied(FolderState state, const Operation& op) {
    const auto at = static_cast<std::size_t>(op.record - 1);
    // A commit must be exactly the next record: a log of 5 needs record 6, while an edit or delete
    // needs 1 to 5. For settings the wrapped index is never used.
    const bool fits = op.kind == Operation::Kind::Settings ||
                      (op.kind == Operation::Kind::Commit ? at == state.log.size() : at < state.log.size());
    if (!fits) return std::nullopt;
    switch (op.kind) {
        case Operation::Kind::Commit: state.log.push_back(op.contact); break;
        case Operation::Kind::Edit: state.log.at(at) = op.contact; break;
        case Operation::Kind::Delete: state.log.erase(state.log.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case Operation::Kind::Settings: state.settings[op.file] = op.digest; break;
    }
    return state;
}

std::string digestOf(std::string_view content) {
    // Each byte is XORed in and then multiplied, so order matters and equal content always gives
    // equal digests.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : content) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    // Zero-padded to 16 lowercase hex digits, the length parseOperation requires.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace topband::testing
