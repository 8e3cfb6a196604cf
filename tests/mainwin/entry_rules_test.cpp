/*
 * Unit tests for the entry rules shared by the main window's entry and the edit window: the
 * character each field keeps, when a call counts as complete, what a key does in a given field,
 * which missing field a commit reports, the country stored for a station at sea or in the air, and
 * country completion from a PrefixTable. Each test feeds one free function from a table of cases
 * and checks its result. No window is created; the tests that need prefixes fill a local
 * PrefixTable with replaceAll. Failure messages name the field through nameOf and print the key in
 * hex, so a failing case can be found in the table.
 */
#include "mainwin/entry_rules.h"

#include <gtest/gtest.h>

#include "window/key_codes.h"

namespace topband {
namespace {

// Turns a field into a readable name for failure messages; the "?" after the switch is reached
// only for a value that is none of the listed enumerators.
const char* nameOf(EntryField field) {
    switch (field) {
        case EntryField::Call: return "call";
        case EntryField::ReportReceived: return "report received";
        case EntryField::Section: return "section";
        case EntryField::ReportSent: return "report sent";
        case EntryField::Country: return "country";
        case EntryField::PostContestTime: return "time";
        case EntryField::PostContestDate: return "date";
    }
    return "?";
}

// A kept value of 0 means the character is dropped. The cases show that a call keeps digits, slash
// and ASCII letters, raising the letters to upper case. Both reports keep only ASCII digits, so an
// Arabic-Indic five is refused. The section also raises letters to upper case. The country keeps
// letters as typed, plus space and apostrophe, but refuses é. Time keeps the colon and date keeps
// the slash, never the other. A double quote is dropped in every field.
TEST(EntryRules, EachFieldKeepsOnlyItsCharactersForKeysAndText) {
    const struct {
        EntryField field;
        char16_t typed;
        char16_t kept;
    } cases[] = {
        {EntryField::Call, u'k', u'K'},
        {EntryField::Call, u'7', u'7'},
        {EntryField::Call, u'/', u'/'},
        {EntryField::Call, u'-', 0},
        {EntryField::Call, u'"', 0},
        {EntryField::Call, u'\u00f1', 0},
        {EntryField::Call, u' ', 0},
        {EntryField::ReportReceived, u'5', u'5'},
        {EntryField::ReportReceived, u'x', 0},
        {EntryField::ReportSent, u'\u0665', 0},  // an Arabic-Indic five
        {EntryField::ReportSent, u'"', 0},
        {EntryField::Section, u'c', u'C'},
        {EntryField::Section, u'"', 0},
        {EntryField::Section, u'\r', 0},
        {EntryField::Country, u'e', u'e'},
        {EntryField::Country, u' ', u' '},
        {EntryField::Country, u'\'', u'\''},
        {EntryField::Country, u'"', 0},
        {EntryField::Country, u'\n', 0},
        {EntryField::Country, u'\u00e9', 0},
        {EntryField::PostContestTime, u':', u':'},
        {EntryField::PostContestTime, u'/', 0},
        {EntryField::PostContestDate, u'/', u'/'},
        {EntryField::PostContestDate, u':', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldCharacter(c.field, c.typed), c.kept) << nameOf(c.field) << " U+" << std::hex << int{c.typed};
        // A typed key follows the same rule; Backspace always passes.
        EXPECT_EQ(fieldKey(c.field, c.typed), c.kept) << nameOf(c.field) << " key U+" << std::hex << int{c.typed};
        // Checked once per case, so Backspace is tried for every field in the table.
        EXPECT_EQ(fieldKey(c.field, kBackspace), kBackspace) << nameOf(c.field);
    }
}

// The cases bound the rule. K1 needs something after its digit. 4X and KH6 end on their first
// digit and are incomplete, while 4X4A and KH6X are complete. ABC has no digit at all. 1AB, whose
// only digit comes first, is refused, yet 11A is complete. A trailing slash (K1ABC/) or a lone
// digit after a slash (W1AW/4) leaves the call incomplete.
TEST(EntryRules, ACallIsCompleteOnceADigitIsFollowedByMore) {
    const struct {
        const char* call;
        bool complete;
    } cases[] = {
        {"", false},       {"K1", false},     {"K1A", true},  {"K1ABC", true}, {"W1AW", true},
        {"4X4", false},    {"4X4A", true},    {"4X", false},  {"KH6", false},  {"KH6X", true},
        {"K1ABC/", false}, {"W1AW/4", false}, {"ABC", false}, {"1AB", false},  {"11A", true},
    };
    for (const auto& c : cases) EXPECT_EQ(completeCall(c.call), c.complete) << c.call;
}

TEST(EntryRules, KeysGoWhereTheExchangeContinues) {
    // A FieldView is given as text, cursor position and whether the text is selected; the call
    // views differ only in where the cursor is and in the selection.
    const FieldView callAtEnd{"K1ABC", 5, false};
    const FieldView callMidway{"K1ABC", 2, false};
    const FieldView callSelected{"K1ABC", 0, true};
    const FieldView shortCall{"K1", 2, false};
    const FieldView empty{};
    const FieldView countryMidway{"United", 6, false};
    // type lets the key through, sometimes changed (a becomes A) or as kNoKey when refused. passOn
    // sends the key on to the field named by its target. The three fixed decisions carry no key
    // and no target.
    const auto type = [](int key) { return KeyDecision{KeyAction::Type, key, kToNone}; };
    const auto passOn = [](int key, std::uint8_t target) { return KeyDecision{KeyAction::PassOn, key, target}; };
    const KeyDecision moveOn{KeyAction::MoveOn, kNoKey, kToNone};
    const KeyDecision commit{KeyAction::Commit, kNoKey, kToNone};
    const KeyDecision clear{KeyAction::ClearEntry, kNoKey, kToNone};
    const struct {
        EntryField field;
        int key;
        FieldView view;
        KeyDecision expected;
    } cases[] = {
        {EntryField::Call, '5', callAtEnd, passOn('5', kToReportReceived)},
        {EntryField::Call, '5', callMidway, type('5')},
        {EntryField::Call, '5', callSelected, type('5')},
        {EntryField::Call, '5', shortCall, type('5')},
        {EntryField::Call, 'a', callAtEnd, type('A')},
        {EntryField::Call, '"', callAtEnd, type(kNoKey)},
        {EntryField::Call, kBlank, callAtEnd, moveOn},
        {EntryField::Call, kEnter, callAtEnd, commit},
        {EntryField::Call, kEscape, callAtEnd, clear},
        {EntryField::ReportReceived, '9', empty, type('9')},
        {EntryField::ReportReceived, 'c', empty, passOn('c', kToSection)},
        {EntryField::ReportReceived, '?', empty, passOn('?', kToSection)},
        {EntryField::ReportReceived, '-', empty, type(kNoKey)},
        {EntryField::ReportReceived, kBlank, empty, moveOn},
        {EntryField::ReportReceived, kEscape, empty, clear},
        {EntryField::Section, kEscape, empty, clear},
        {EntryField::ReportSent, kEscape, empty, clear},
        {EntryField::Country, kEscape, countryMidway, clear},
        {EntryField::PostContestDate, kEscape, empty, clear},
        {EntryField::ReportReceived, kEnter, empty, commit},
        {EntryField::Section, '5', empty, passOn('5', kToReportSent)},
        {EntryField::Section, '!', empty, passOn('!', kToReportSent)},
        {EntryField::Section, '"', empty, type(kNoKey)},
        {EntryField::Section, 't', empty, type('T')},
        {EntryField::Section, kBlank, empty, moveOn},
        {EntryField::ReportSent, 'e', empty, passOn('E', kToCountry)},
        {EntryField::ReportSent, '7', empty, type('7')},
        {EntryField::ReportSent, kEnter, empty, commit},
        {EntryField::Country, kBlank, empty, moveOn},
        {EntryField::Country, kBlank, countryMidway, type(kBlank)},
        {EntryField::Country, '"', countryMidway, type(kNoKey)},
        {EntryField::Country, kEnter, countryMidway, commit},
        {EntryField::PostContestTime, '1', empty, type('1')},
        {EntryField::PostContestTime, 'x', empty, type(kNoKey)},
        {EntryField::PostContestTime, kBlank, empty, moveOn},
        {EntryField::PostContestDate, kEnter, empty, commit},
    };
    for (const auto& c : cases) {
        const KeyDecision got = entryKeyDecision(c.field, c.key, c.view);
        EXPECT_EQ(got, c.expected) << nameOf(c.field) << " \"" << c.view.text << "\" key " << c.key << " gave action "
                                   << static_cast<int>(got.action) << " key " << got.key << " target "
                                   << int{got.target};
    }
}

// The table has one row per country, with KH2 for Guam. Per the cases, a section is demanded for
// USA, Canada and Guam, but not for England. When several fields are missing, the order of checks
// decides: received, section and sent all empty gives Need Report Sent!, while only a report sent
// filled in gives Need Country!.
TEST(EntryRules, TheCommitNamesTheLastMissingField) {
    PrefixTable table;
    table.replaceAll({{"G", "England", "EU", 2, 52},
                      {"JA", "Japan", "AS", -140, 36},
                      {"K", "USA", "NA", 97, 38},
                      {"KH2", "Guam", "OC", -144.8F, 13.47F},
                      {"VE", "Canada", "NA", 80, 45}});
    const struct {
        EntryFields fields;
        const char* message;  // nullptr: nothing missing
        EntryField focus;
    } cases[] = {
        {{"K1ABC", "599", "CT", "599", "USA"}, nullptr, EntryField::Call},
        {{"G3XYZ", "599", "", "599", "England"}, nullptr, EntryField::Call},
        {{"K1ABC", "599", "", "599", "USA"}, "Need Section!", EntryField::Section},
        {{"VE3AAA", "599", "", "599", "Canada"}, "Need Section!", EntryField::Section},
        // Guam takes part as a W/VE station: it sends PAC.
        {{"KH2XYZ", "599", "", "599", "Guam"}, "Need Section!", EntryField::Section},
        {{"KH2XYZ", "599", "PAC", "599", "Guam"}, nullptr, EntryField::Call},
        {{"K1ABC", "", "CT", "599", "USA"}, "Report Received!", EntryField::ReportReceived},
        {{"K1", "599", "CT", "599", "USA"}, "Need Call Sign!", EntryField::Call},
        {{"G3XYZ", "599", "", "599", ""}, "Need Country!", EntryField::Country},
        {{"K1ABC", "599", "CT", "", "USA"}, "Need Report Sent!", EntryField::ReportSent},
        // Several missing: the last check that fails is the one reported.
        {{"K1ABC", "", "", "", "USA"}, "Need Report Sent!", EntryField::ReportSent},
        {{"", "", "", "599", ""}, "Need Country!", EntryField::Country},
        // "Not Found" is no country; a station at sea or in the air needs none.
        {{"XX9XX", "599", "", "599", "Not Found"}, "Need Country!", EntryField::Country},
        {{"XX9XX", "599", "", "599", "not found"}, "Need Country!", EntryField::Country},
        // Text the table does not know as a country is none either; letter case does not matter.
        {{"JA1XYZ", "579", "", "599", "559"}, "Need Country!", EntryField::Country},
        {{"K1ABC", "599", "CT", "599", "usa"}, nullptr, EntryField::Call},
        {{"W1AW/MM", "599", "", "599", ""}, nullptr, EntryField::Call},
        {{"W1AW/MM2", "599", "", "599", "Not Found"}, nullptr, EntryField::Call},
        {{"G3XYZ/AM", "599", "", "599", ""}, nullptr, EntryField::Call},
    };
    for (const auto& c : cases) {
        const auto missing = missingEntryField(c.fields, table);
        if (c.message == nullptr) {
            // Google Test builds the streamed message only when the expectation fails, which here
            // means missing holds a value, so missing->message is read only when it exists.
            EXPECT_FALSE(missing.has_value()) << c.fields.call << " " << missing->message;
            continue;
        }
        ASSERT_TRUE(missing.has_value()) << c.message;
        EXPECT_STREQ(missing->message, c.message);
        EXPECT_EQ(missing->field, c.focus) << c.message;
    }
}

// The table holds two K rows, USA then United States, and two Canada rows, where VE7 follows VE
// with a position of its own. The completion tests below depend on this order.
class CountryCompletionTest : public ::testing::Test {
protected:
    CountryCompletionTest() {
        table.replaceAll({
            {"C3", "Andorra", "EU", -1.5F, 42.5F},
            {"G", "England", "EU", 2, 52},
            {"JA", "Japan", "AS", -140, 36},
            {"K", "USA", "NA", 97, 38},
            {"K", "United States", "NA", 95.5F, 37},
            {"VE", "Canada", "NA", 80, 45},
            {"VE7", "Canada", "NA", 123.37F, 48.43F},  // a call area with its own position
        });
    }
    PrefixTable table;
};

// A call ending in /MM, /mm3 or /AM gets an empty country whatever was entered, whereas /P keeps
// the country given.
TEST(EntryRules, AStationAtSeaOrInTheAirIsStoredWithoutACountry) {
    EXPECT_EQ(storedCountry("W1AW/MM", "England"), "");
    EXPECT_EQ(storedCountry("W1AW/mm3", "USA"), "");
    EXPECT_EQ(storedCountry("W1AW/AM", ""), "");
    EXPECT_EQ(storedCountry("W1AW/P", "USA"), "USA");
    EXPECT_EQ(storedCountry("G3XYZ", "England"), "England");
}

// Matching ignores case and needs the typed text as a prefix of the name: Englandx and the empty
// string match nothing. When several names match, the later row wins, so U gives United States but
// us gives USA.
TEST_F(CountryCompletionTest, CompletesFromTheLastMatchingRowWithoutRegardToCase) {
    const struct {
        const char* typed;
        const char* completed;  // nullptr: no country begins with it
        const char* continent;
    } cases[] = {
        {"E", "England", "EU"},       {"eng", "England", "EU"},       {"ENGL", "England", "EU"},
        {"U", "United States", "NA"},  // the last of "USA" and "United States"
        {"us", "USA", "NA"},          {"uNi", "United States", "NA"}, {"Ca", "Canada", "NA"},
        {"X", nullptr, nullptr},      {"Englandx", nullptr, nullptr}, {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto completion = completeCountry(table, c.typed);
        if (c.completed == nullptr) {
            // As above, completion->text is streamed only when the expectation fails, that is when
            // a completion exists.
            EXPECT_FALSE(completion.has_value()) << c.typed << " → " << completion->text;
            continue;
        }
        ASSERT_TRUE(completion.has_value()) << c.typed;
        // The table's spelling, whatever the case typed; the typed part is what stays unselected.
        EXPECT_EQ(completion->text, c.completed) << c.typed;
        EXPECT_EQ(completion->typedLength, std::string_view(c.typed).size()) << c.typed;
        EXPECT_EQ(completion->row->continent, c.continent) << c.typed;
    }
}

// Both Canada rows match "can", yet the row returned is VE with longitude 80, not the later
// call-area row VE7.
TEST_F(CountryCompletionTest, ACountryTypedByNameTakesTheWholeCountrysPosition) {
    const auto completion = completeCountry(table, "can");
    ASSERT_TRUE(completion.has_value());
    EXPECT_EQ(completion->row->prefix, "VE") << "not the call area VE7, the last Canada row";
    EXPECT_EQ(completion->row->longitude, 80);
}

// The braces build a FieldView of text, cursor and selection. The cases show that an empty field,
// or a cursor at 0 with or without a selection, starts afresh, while a cursor at 3 never does,
// even with text selected.
TEST_F(CountryCompletionTest, ANameStartsAfreshOnlyAtTheStartOfTheField) {
    EXPECT_TRUE(countryStartsAfresh({}));
    EXPECT_TRUE(countryStartsAfresh({"England", 0, true}));
    EXPECT_TRUE(countryStartsAfresh({"England", 0, false}));
    EXPECT_FALSE(countryStartsAfresh({"England", 3, true}));
    EXPECT_FALSE(countryStartsAfresh({"Eng", 3, false}));
}

}  // namespace
}  // namespace topband
