/*
 * Turns a call-history text into a map from call to section, and writes such a text from logs.
 * `parse` reads one line at a time. Only the first line may be an "!!Order!!" header, which picks
 * the call and section columns. Each other line that is not a comment is split, trimmed and
 * upper-cased, then either stored or counted as damaged.
 */
#include "core/call_history.h"

#include <algorithm>
#include <map>

#include "core/check_file.h"
#include "core/letter_case.h"

namespace topband {
namespace {

constexpr std::size_t kMaxSectionLength = 6;  // as long as the section field takes

// Empty columns are kept: "k1ab,ma," gives "K1AB", "MA", "".
std::vector<std::string> columnsOf(std::string_view line, char separator) {
    std::vector<std::string> columns;
    while (true) {
        const std::size_t end = line.find(separator);
        columns.push_back(upperCased(trimmedLine(line.substr(0, end))));
        if (end == std::string_view::npos) return columns;
        line.remove_prefix(end + 1);
    }
}

// Each line picks its own separator: a comma anywhere means commas, otherwise semicolons. A line
// with neither gives a single column.
char separatorOf(std::string_view line) { return line.find(',') == std::string_view::npos ? ';' : ','; }

}  // namespace

CallHistory CallHistory::parse(std::string_view text) {
    CallHistory history;
    // These are the columns used when there is no header line: call first, section second.
    std::size_t callColumn = 0, sectionColumn = 1;
    bool firstLine = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmedLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Only the very first line can be the header, even when that line is empty.
        const bool order = firstLine && line.starts_with("!!Order!!");
        firstLine = false;
        if (order) {
            // "!!Order!!" itself names no column of the lines below it.
            std::vector<std::string> names = columnsOf(line, separatorOf(line));
            // For "!!Order!!,Call,Exch1" the names become "CALL", "EXCH1", so the call is column 0
            // and the section column 1.
            names.erase(names.begin());
            const auto column = [&](std::string_view name) {
                return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
            };
            callColumn = column("CALL");
            // A name that is absent counts as `names.size()`, so the minimum is the leftmost of
            // the three that are present.
            sectionColumn = std::min({column("SECT"), column("SECTION"), column("EXCH1")});
            // Without both columns, the whole text yields an empty history.
            if (callColumn == names.size() || sectionColumn == names.size()) return history;  // nothing to read
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        // An overlong line gives no columns, so it is counted as damaged.
        const std::vector<std::string> columns = line.size() > kMaxCallHistoryLine ? std::vector<std::string>{}
                                                                                   : columnsOf(line, separatorOf(line));
        if (callColumn >= columns.size() || sectionColumn >= columns.size()) {
            ++history.damagedLines_;
            continue;
        }
        const std::string& call = columns[callColumn];
        const std::string& section = columns[sectionColumn];
        const bool callFits = !call.empty() && call.size() <= kMaxCheckCallLength &&
                              std::all_of(call.begin(), call.end(), isCallCharacter);
        const bool sectionFits = section.size() <= kMaxSectionLength &&
                                 std::all_of(section.begin(), section.end(), isCallCharacter);
        if (!callFits || !sectionFits) {
            ++history.damagedLines_;
            continue;
        }
        // An empty section passes the checks but is neither stored nor counted as damaged.
        if (section.empty()) continue;  // known, but with nothing to offer
        history.sections_[call] = section;
    }
    return history;
}

std::optional<std::string> CallHistory::sectionFor(std::string_view call) const {
    // The call is normalised the same way `parse` stored it, so "k1ab " finds "K1AB".
    const auto found = sections_.find(upperCased(trimmedLine(call)));
    if (found == sections_.end()) return std::nullopt;
    return found->second;
}

std::string makeCallHistory(const std::vector<std::vector<Contact>>& logs) {
    std::map<std::string, std::string> sections;
    // Later contacts and later logs overwrite earlier ones. The `std::map` puts the calls in
    // alphabetical order.
    for (const std::vector<Contact>& log : logs)
        for (const Contact& contact : log)
            if (!trimmedLine(contact.section).empty())
                sections[upperCased(trimmedLine(contact.call))] = upperCased(trimmedLine(contact.section));
    // `parse` reads this header back as call column 0 and section column 1.
    std::string text = "!!Order!!,Call,Exch1\r\n";
    for (const auto& [call, section] : sections) text += call + "," + section + "\r\n";
    return text;
}

}  // namespace topband
