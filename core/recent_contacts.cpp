/*
 * Prepares the contact log for the recent-contacts list, for speech and for editing. Record
 * numbers are one-based throughout. List and speech rows come from listColumns, and edits return a
 * changed copy of every record instead of altering the log.
 */
#include "core/recent_contacts.h"

#include <algorithm>

#include "core/hand_typed_time.h"
#include "core/letter_case.h"
#include "core/one_based.h"

namespace topband {

// Newest first. Example: 30 contacts with kRecentContactCount 10 give first = 21, so 30 down to
// 21; with no contacts first is 1 and the list is empty.
std::vector<int> shownRecordNumbers(int contactCount, bool listAll) {
    const int first = listAll ? 1 : std::max(1, contactCount - (kRecentContactCount - 1));
    std::vector<int> numbers;
    for (int i = contactCount; i >= first; --i) numbers.push_back(i);
    return numbers;
}

// Date and time appear in stored form when they convert, the date without its first five
// characters; otherwise the typed text stands.
std::array<std::string, 8> listColumns(int recordNumber, const Contact& contact) {
    const auto date = storedDateFromTyped(contact.date);
    const auto time = storedTimeFromTyped(contact.time, false);
    return {std::to_string(recordNumber), contact.call,
            contact.reportReceived,       contact.section,
            contact.reportSent,           date ? date->substr(5) : contact.date,
            time ? *time : contact.time,  contact.country};
}

std::string spokenListRow(int recordNumber, const Contact& contact) {
    const auto columns = listColumns(recordNumber, contact);
    std::string line = contact.call;
    if (!contact.section.empty()) line += ", " + contact.section;
    // columns[6] is the time as the list shows it.
    return line + ", " + columns[6] + ", contact " + columns[0];
}

// Case is ignored; a recordNumber of 0 excludes nothing, so every record counts.
int otherRecordsWithCall(const ContactLog& log, int recordNumber, std::string_view call) {
    int count = 0;
    for (int i = 1; i <= log.ContactCount(); ++i)
        if (i != recordNumber && equalsIgnoringCase(log.record(i).call, call)) ++count;
    return count;
}

std::vector<Contact> withRecordReplaced(const ContactLog& log, int recordNumber, Contact replacement) {
    std::vector<Contact> records = log.records();
    oneBased(records, recordNumber) = std::move(replacement);
    return records;
}

std::vector<Contact> withRecordRemoved(const ContactLog& log, int recordNumber) {
    std::vector<Contact> records = log.records();
    (void)oneBased(records, recordNumber);  // refuses a number outside the log
    records.erase(records.begin() + (recordNumber - 1));
    return records;
}

namespace {

// Tabs and line breaks inside a cell become spaces, so each cell and row keeps its place; rows end
// in CR LF.
void appendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += '\t';
        for (const char c : cells[i]) text += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    text += "\r\n";
}

}  // namespace

std::string tabSeparatedList(const std::vector<std::string>& headings,
                             const std::vector<std::vector<std::string>>& rowsTopDown) {
    std::string text;
    appendLine(text, headings);
    // Rows are written from bottom to top, the reverse of rowsTopDown.
    for (auto row = rowsTopDown.rbegin(); row != rowsTopDown.rend(); ++row) appendLine(text, *row);
    return text;
}

}  // namespace topband
