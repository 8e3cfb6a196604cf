#include <gtest/gtest.h>

#include <string>

#include "core/prefix_file.h"
#include "spots/call_prefix.h"
#include "tests/support/case_printing.h"
#include "tests/support/installed_data.h"

namespace topband {
namespace {

struct LabelCase {
    std::string call;
    std::string label;
    friend void PrintTo(const LabelCase& c, std::ostream* os) {
        *os << testing::quoted(c.call) << " → " << testing::quoted(c.label);
    }
};

class CallPrefixLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CallPrefixLabels, ShortenTheCallForTheBandMaps) { EXPECT_EQ(CallPrefix(GetParam().call), GetParam().label); }

INSTANTIATE_TEST_SUITE_P(
    Calls, CallPrefixLabels,
    ::testing::Values(
        // The table the labels were designed by.
        LabelCase{"AB1CDE", "AB1"}, LabelCase{"3AB0CD", "3AB0"}, LabelCase{"AB1/CD2EFG", "AB1"},
        LabelCase{"CD2EFG/AB1", "AB1"}, LabelCase{"CD2EFG/7", "CD7"}, LabelCase{"CD2EFG/P", "P"}, LabelCase{"AB", ""},
        // Spotted calls.
        LabelCase{"ON7PQ", "ON7"}, LabelCase{"9K2/K2SES", "9K2"}, LabelCase{"EA5/ON4CAU", "EA5"},
        LabelCase{"DL7VTX/B", "B"}, LabelCase{"UR8EW/QRP", "QRP"}, LabelCase{"W1AW/12", "W12"},
        // The suffix is cut at the position of the call's last digit.
        LabelCase{"K1ABC/QRP", "QR"}, LabelCase{"ABC", "ABC"}, LabelCase{"123", "123"},
        // Damaged or strange calls give some label and never read past the call.
        LabelCase{"", ""}, LabelCase{"/", ""}, LabelCase{"//", ""}, LabelCase{"///", ""}, LabelCase{"W1AW/", ""},
        LabelCase{"/W1AW", ""}, LabelCase{"ABCDEF/7", "ABCDEF/7"}, LabelCase{"\xC3\x84\xC3\x96", "\xC3\x84\xC3\x96"},
        LabelCase{"\xC3\x84"
                  "1\xC3\x96/\xFF",
                  "\xFF"},
        LabelCase{std::string(100000, 'A') + "1/7", std::string(100000, 'A') + "7"},
        LabelCase{"K1ABC" + std::string(5000, 'Z'), "K1"}));

class InstalledPrefixes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PrefixFileRows parsed = parsePrefixFile(testing::installedDataFile(kPrefixFileName));
        ASSERT_EQ(parsed.error, "");
        table_.replaceAll(std::move(parsed.rows));
    }
    static PrefixTable table_;
};
PrefixTable InstalledPrefixes::table_;

TEST_F(InstalledPrefixes, SpottedCallsGetTheirCountryComparedExactlyAsWritten) {
    struct Case {
        const char* call;
        const char* country;
    };
    const Case cases[] = {
        {"ON7PQ", "Belgium"},
        {"DL7VTX/B", "Fed. Rep. of Germany"},
        {"W1AW/KH6", "Hawaii"},
        {"OH5Z", "Finland"},
        {"JA1XYZ", "Japan"},
        // Letter case counts: a lower-case call matches no prefix, a mixed one only the prefix
        // its upper-case start spells.
        {"on7pq", ""},
        {"w1aw", ""},
        {"Kh6ABC", "USA"},
        {"KH6ABC", "Hawaii"},
        // US KG4 calls, and the two-letter ones of Guantanamo Bay.
        {"KG4ABC", "USA"},
        {"KG4A", "USA"},
        {"KG4AB", "Guantanamo Bay"},
        {"KG4ABC/P", "USA"},
        {"kg4abc", ""},
        // Calls the table names one by one, as written only.
        {"KG4BBX", "Alaska"},
        {"kg4bbx", ""},
        {"", ""},
        {"W1AW/MM", ""},
        {"/", ""},
        {"123", ""},
        {"\xC3\x84\xC3\x96", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountryyLookupForDXSpots(table_, c.call), c.country) << testing::quoted(c.call);
}

}  // namespace
}  // namespace topband
