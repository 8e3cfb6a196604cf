/*
 * Tests the helpers behind the recent-contacts list: which record numbers are shown, how a contact
 * becomes display columns, counting other records with the same call, removing or replacing a
 * record, and building clipboard text. Record numbers start at 1, and out-of-range numbers throw
 * std::out_of_range.
 */
#include <gtest/gtest.h>

#include "core/recent_contacts.h"

namespace topband {
namespace {

// shownRecordNumbers(count, all) lists numbers newest first. With all false it keeps at most the
// 20 newest, so 21 records show 21 down to 2; with all true every record is shown.
TEST(RecentContacts, ShowsTheLastTwentyNewestFirstOrEverything) {
    const auto numbers = [](int newest, int oldest) {
        std::vector<int> out;
        for (int i = newest; i >= oldest; --i) out.push_back(i);
        return out;
    };
    EXPECT_TRUE(shownRecordNumbers(0, false).empty());
    EXPECT_EQ(shownRecordNumbers(19, false), numbers(19, 1));
    EXPECT_EQ(shownRecordNumbers(20, false), numbers(20, 1));
    EXPECT_EQ(shownRecordNumbers(21, false), numbers(21, 2));
    EXPECT_EQ(shownRecordNumbers(MaxContacts, false), numbers(MaxContacts, MaxContacts - 19));
    EXPECT_EQ(shownRecordNumbers(21, true), numbers(21, 1));
}

TEST(RecentContacts, RowsShowMonthDayAndHoursMinutesOrTheTextAsStored) {
    // The columns are the record number, call, reports and section, then the date cut to MM/DD,
    // the time cut to HH:MM, and the country last.
    const auto row = listColumns(7, {"K1ABC", "579", "CT", "599", "USA", "2026/12/05", "22:01:07"});
    EXPECT_EQ(row, (std::array<std::string, 8>{"7", "K1ABC", "579", "CT", "599", "12/05", "22:01", "USA"}));
    EXPECT_EQ(listColumns(1, {"G3XYZ", "", "", "", "", "2026/12/05", "03:04"})[6], "03:04");
    // A date or time not in the log format is shown exactly as stored, not cut.
    const auto odd = listColumns(1, {"G3XYZ", "", "", "", "", "12/1/2024", "7h"});
    EXPECT_EQ(odd[5], "12/1/2024");
    EXPECT_EQ(odd[6], "7h");
}

// Every record shares the same fields apart from the call.
ContactLog logOfCalls(std::initializer_list<const char*> calls) {
    ContactLog log;
    for (const char* call : calls) log.add({call, "599", "CT", "599", "USA", "2026/12/05", "22:01:07"});
    return log;
}

// The call is matched regardless of case, and the record being edited is not counted. Editing
// record 1 (W1AW) leaves only record 3 (w1aw), giving 1; editing record 2 counts both. K1AB does
// not match K1ABC, so only whole calls match.
TEST(RecentContacts, OtherRecordsWithTheCallLeaveOutTheEditedOne) {
    const ContactLog log = logOfCalls({"W1AW", "K1ABC", "w1aw", "N1XX"});
    EXPECT_EQ(otherRecordsWithCall(log, 1, "W1AW"), 1);
    EXPECT_EQ(otherRecordsWithCall(log, 2, "W1AW"), 2);
    EXPECT_EQ(otherRecordsWithCall(log, 2, "K1ABC"), 0);
    EXPECT_EQ(otherRecordsWithCall(log, 4, "K1AB"), 0);
}

// Later records move down one place: removing record 1 of three leaves B1B and C1C. Numbers 0 and
// count+1 throw for both remove and replace.
TEST(RecentContacts, RemovingMovesLaterRecordsDownAndRefusesNumbersOutsideTheLog) {
    const ContactLog log = logOfCalls({"A1A", "B1B", "C1C"});
    const auto calls = [](const std::vector<Contact>& records) {
        std::vector<std::string> out;
        for (const Contact& c : records) out.push_back(c.call);
        return out;
    };
    EXPECT_EQ(calls(withRecordRemoved(log, 1)), (std::vector<std::string>{"B1B", "C1C"}));
    EXPECT_EQ(calls(withRecordRemoved(log, 3)), (std::vector<std::string>{"A1A", "B1B"}));
    EXPECT_THROW(withRecordRemoved(log, 0), std::out_of_range);
    EXPECT_THROW(withRecordRemoved(log, 4), std::out_of_range);
    EXPECT_THROW(withRecordReplaced(log, 4, {}), std::out_of_range);
}

// The header comes first, then the rows in reverse of the order given. Tab, CR and LF inside a
// cell each become a space ("W1\tA\r\nW" becomes "W1 A  W"), and every line ends in CRLF; with no
// rows only the header is left.
TEST(RecentContacts, ListForTheClipboardRunsFromTheBottomRowUp) {
    EXPECT_EQ(tabSeparatedList({"Rec#", "Call"}, {{"2", "K1ABC"}, {"1", "W1\tA\r\nW"}}),
              "Rec#\tCall\r\n1\tW1 A  W\r\n2\tK1ABC\r\n");
    EXPECT_EQ(tabSeparatedList({"Rec#", "Call"}, {}), "Rec#\tCall\r\n");
}

}  // namespace
}  // namespace topband
