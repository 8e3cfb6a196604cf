#pragma once
// The recent-contacts list as rows of text, and the whole-log changes made from it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact_log.h"

namespace topband {

inline constexpr int kRecentContactCount = 20;

// The record numbers the list shows, newest first: every record, or the last 20.
std::vector<int> shownRecordNumbers(int contactCount, bool listAll);

// The eight columns of a row: record number, call, received, section, sent, date "mm/dd",
// time "hh:mm", country. A date or time that does not read as one is shown as stored.
std::array<std::string, 8> listColumns(int recordNumber, const Contact& contact);
// A row as one line for a screen reader: the call, section and time first, then the record number.
std::string spokenListRow(int recordNumber, const Contact& contact);

// The list as a spreadsheet takes it: the headings, then the rows from the bottom of the list
// to its top, cells separated by a tab, every line ending in CR LF. A tab, CR or LF inside a
// cell becomes a blank so that it cannot split a row.
std::string tabSeparatedList(const std::vector<std::string>& headings,
                             const std::vector<std::vector<std::string>>& rowsTopDown);

// How many records other than `recordNumber` carry `call`, letter case aside.
int otherRecordsWithCall(const ContactLog& log, int recordNumber, std::string_view call);

// The log's records with one record replaced or removed; record numbers start at 1.
std::vector<Contact> withRecordReplaced(const ContactLog& log, int recordNumber, Contact replacement);
std::vector<Contact> withRecordRemoved(const ContactLog& log, int recordNumber);

}  // namespace topband
