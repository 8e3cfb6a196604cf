/*
 * Tests the section table: its shipped list and grouping, case-insensitive lookup by abbreviation,
 * the worked-section set, and CheckSection's verdict for a section given together with a country.
 * Lookup returns a 1-based index, and 0 means not found, so a 0 from find always marks an absent
 * abbreviation. markWorked, rebuild and clearWorked all change the same worked set, which isWorked
 * and SectionsWorked then read. The helpers build Contact records that differ only in their
 * section, so the counts from rebuild and hoverText depend on that field alone. The last tests
 * check the free functions that turn a table's worked state into labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sections.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

// Every record gets the same call, so the section field is the only thing that varies between the
// contacts these tests build.
Contact withSection(std::string section) {
    Contact c;
    c.call = "K1AR";
    c.section = std::move(section);
    return c;
}

// Builds one contact per listed section, in the order given. Duplicates and empty strings are
// kept, and the rebuild and hover tests rely on that.
std::vector<Contact> contactsIn(std::initializer_list<const char*> sections) {
    std::vector<Contact> records;
    for (const char* s : sections) records.push_back(withSection(s));
    return records;
}

TEST(ShippedSections, AreTodaysSectionsInDisplayOrder) {
    const SectionTable table;
    std::string abbreviations;
    // Each abbreviation is followed by a space, so the expected string ends in one. Any change of
    // order or content then shows up as a single string difference.
    for (const Section& s : table.sections()) abbreviations += s.abbreviation + " ";
    EXPECT_EQ(abbreviations,
              "CT EMA ME NH RI VT WMA NNY ENY NLI NNJ SNJ WNY DE EPA MDC WPA AL GA KY NC NFL SC SFL WCF TN VA PR VI "
              "AR LA MS NM NTX OK STX WTX EB LAX ORG SB SCV SDG SF SJV SV PAC AZ EWA ID MT NV OR UT WWA WY AK "
              "MI OH WV IL IN WI CO IA KS MN MO NE ND SD "
              "AB BC GH MB NB NL NS ONE ONN ONS PE QC SK TER YT ");
    // 86 is the number of abbreviations in the string above.
    EXPECT_EQ(table.SectionCount(), 86);

    std::vector<std::string> headings;
    std::vector<std::size_t> sizes;
    for (const SectionGroup& g : table.groups()) {
        headings.push_back(g.heading);
        sizes.push_back(g.sections.size());
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Canada"}));
    // The sizes follow the order of the headings. For example, the "1" group holds the seven
    // abbreviations before NNY. The sizes sum to 7+6+4+12+8+10+10+3+3+8+15 = 86, the same as
    // SectionCount.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{7, 6, 4, 12, 8, 10, 10, 3, 3, 8, 15}));
}

TEST(ShippedSections, NameTheNewCanadianSections) {
    const SectionTable table;
    for (const auto& [abbreviation, name] :
         std::vector<std::pair<std::string, std::string>>{{"GH", "Golden Horseshoe"},
                                                          {"NB", "New Brunswick"},
                                                          {"NS", "Nova Scotia"},
                                                          {"PE", "Prince Edward Island"},
                                                          {"TER", "Territories"},
                                                          {"YT", "Yukon"},
                                                          {"WCF", "West Central Florida"}}) {
        const int index = table.find(abbreviation);
        // ASSERT rather than EXPECT, so the test ends before SectionName is called with the
        // not-found index 0.
        ASSERT_NE(index, 0) << abbreviation;
        EXPECT_EQ(table.SectionName(index), name);
    }
    // Abbreviations absent from the shipped table return 0, the same as any unknown string.
    for (const char* retired : {"MAR", "GTA", "NT"}) EXPECT_EQ(table.find(retired), 0) << retired;
}

TEST(SectionLookup, IgnoresCaseAndTakesTheFirstEntry) {
    // A table built from (abbreviation, name, heading) triples replaces the shipped list. The
    // third entry repeats CT in lower case.
    const SectionTable table({{"CT", "Connecticut", "1"}, {"EMA", "East Massachusetts", "1"}, {"ct", "Again", "1"}});
    // The result is index 1, not 3: lookup stops at the first case-insensitive match.
    EXPECT_EQ(table.find("ct"), 1);
    EXPECT_EQ(table.find("eMa"), 2);
    // Only whole strings match, so a longer string, a shorter one or an empty one all yield 0.
    EXPECT_EQ(table.find("CTX"), 0);
    EXPECT_EQ(table.find("C"), 0);
    EXPECT_EQ(table.find(""), 0);
}

TEST(SectionGroups, CollectAGroupWhoseSectionsAreNotTogether) {
    // Groups appear in the order in which each heading first occurs. A group gathers all of its
    // sections' indexes even when another heading sits between them.
    const SectionTable table({{"A", "a", "1"}, {"B", "b", "Canada"}, {"C", "c", "1"}});
    ASSERT_EQ(table.groups().size(), 2u);
    EXPECT_EQ(table.groups()[0].heading, "1");
    EXPECT_EQ(table.groups()[0].sections, (std::vector<int>{1, 3}));
    EXPECT_EQ(table.groups()[1].heading, "Canada");
    EXPECT_EQ(table.groups()[1].sections, (std::vector<int>{2}));
}

// gtest builds a fresh shipped table for each test, so worked state never carries over from one
// test to the next.
class WorkedSections : public ::testing::Test {
protected:
    SectionTable table;
};

TEST_F(WorkedSections, CountEachSectionOnceWhateverItsCase) {
    // markWorked returns true only when the section was not already worked. The repeat in
    // different case returns false and leaves the count unchanged.
    EXPECT_TRUE(table.markWorked("ct"));
    EXPECT_TRUE(table.isWorked(table.find("CT")));
    EXPECT_FALSE(table.markWorked("CT"));
    EXPECT_TRUE(table.markWorked("YT"));
    // CT and YT give 2; the rejected repeat adds nothing.
    EXPECT_EQ(table.SectionsWorked(), 2);
    EXPECT_FALSE(table.isWorked(table.find("ME")));
}

TEST_F(WorkedSections, IgnoreWhatTheTableDoesNotHold) {
    // Every one of these fails lookup: a digit, an empty string, a retired abbreviation, an
    // unknown one, and CT with a trailing space, since the input is not trimmed.
    for (const char* section : {"5", "", "MAR", "XX", "CT "}) EXPECT_FALSE(table.markWorked(section)) << section;
    EXPECT_EQ(table.SectionsWorked(), 0);
}

TEST_F(WorkedSections, RebuildStartsAfreshAndCountsOnlyTableSections) {
    table.markWorked("WY");
    // Records written before the realignment keep their retired sections and count nothing.
    table.rebuild(contactsIn({"CT", "MAR", "gta", "ct", "NT", "", "NB", "TER"}));
    // Of the eight records, only CT, NB and TER are in the table. The lower-case ct repeats CT,
    // while MAR, gta, NT and the empty section count nothing, which gives 3.
    EXPECT_EQ(table.SectionsWorked(), 3);
    // rebuild drops earlier marks such as WY rather than adding to them.
    EXPECT_FALSE(table.isWorked(table.find("WY")));
    EXPECT_TRUE(table.isWorked(table.find("NB")));
    // clearWorked empties the set without needing any records.
    table.clearWorked();
    EXPECT_EQ(table.SectionsWorked(), 0);
    EXPECT_FALSE(table.isWorked(table.find("CT")));
}

struct CheckCase {
    const char* section;
    const char* country;
    // Each row names the expected message; an empty one means the section is accepted.
    const char* message;  // empty for a valid section
    // Lets gtest name a failing row by its inputs and its expected outcome instead of printing raw
    // bytes.
    friend void PrintTo(const CheckCase& c, std::ostream* os) {
        *os << "section " << testing::quoted(c.section) << ", country " << testing::quoted(c.country) << " → "
            << (*c.message ? testing::quoted(c.message) : "valid");
    }
};

class SectionCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SectionCheck, GivesTheMessageLine) {
    const CheckCase& c = GetParam();
    // Each row checks against a fresh shipped table, so no row depends on another.
    const SectionVerdict verdict = SectionTable().CheckSection(c.section, c.country);
    EXPECT_EQ(verdict.message, c.message);
    // invalid is set exactly when a message is given.
    EXPECT_EQ(verdict.invalid, !verdict.message.empty());
}

// The rows show the rules. An empty section passes for any country, and case is ignored in both
// the section and the country. A table section with an empty country, or with a country the rows
// don't accept, is invalid, and CT with Virgin Islands shows that some countries limit which
// sections apply. A retired abbreviation names its replacements only for an accepted country; for
// any other country it gets the generic message.
INSTANTIATE_TEST_SUITE_P(
    Fields, SectionCheck,
    ::testing::Values(
        CheckCase{"", "USA", ""}, CheckCase{"", "Germany", ""}, CheckCase{"ct", "USA", ""},
        CheckCase{"ONS", "Canada", ""}, CheckCase{"ons", "CANADA", ""}, CheckCase{"AK", "alaska", ""},
        CheckCase{"PAC", "Hawaii", ""}, CheckCase{"PR", "Puerto Rico", ""}, CheckCase{"VI", "virgin is.", ""},
        CheckCase{"PE", "Canada", ""}, CheckCase{"ONS", "Germany", "Invalid Section!"},
        CheckCase{"ONS", "", "Invalid Section!"}, CheckCase{"CT", "Virgin Islands", "Invalid Section!"},
        // A section that begins with a digit or a sign is looked up like any other.
        CheckCase{"5", "USA", "Invalid Section!"}, CheckCase{"599?", "USA", "Invalid Section!"},
        CheckCase{" CT", "USA", "Invalid Section!"}, CheckCase{"XX", "USA", "Invalid Section!"},
        CheckCase{"MAR", "Canada", "MAR is now NB, NS or PE"}, CheckCase{"gta", "Canada", "GTA is now GH"},
        CheckCase{"Nt", "USA", "NT is now TER or YT"}, CheckCase{"MAR", "Germany", "Invalid Section!"},
        // The Pacific territories and the Caribbean possessions are W/VE; Samoa and Guantanamo Bay are DX.
        CheckCase{"PAC", "Guam", ""}, CheckCase{"pac", "MARIANA ISLANDS", ""}, CheckCase{"PAC", "Wake Island", ""},
        CheckCase{"PAC", "Swains Island", ""}, CheckCase{"VI", "Navassa Island", ""},
        CheckCase{"PR", "Desecheo Island", ""}, CheckCase{"XX", "Guam", "Invalid Section!"},
        CheckCase{"PAC", "Samoa", "Invalid Section!"}, CheckCase{"PR", "Guantanamo Bay", "Invalid Section!"}));

TEST(SectionCheckOfAnEditedTable, AcceptsARetiredSectionTheTableStillHolds) {
    // An edited table that holds MAR accepts it, so the retired-section message comes only when
    // lookup fails. GH, absent here, gets the generic message even though the shipped table holds
    // it.
    const SectionTable table({{"MAR", "Maritime", "Canada"}, {"CT", "Connecticut", "1"}});
    EXPECT_FALSE(table.CheckSection("mar", "Canada").invalid);
    EXPECT_EQ(table.CheckSection("GH", "Canada").message, "Invalid Section!");
}

TEST(SectionHover, NamesTheSectionWithItsContactCount) {
    const SectionTable table;
    const std::vector<Contact> records = contactsIn({"GH", "CT", "gh", "GHX", ""});
    // GH and gh both count, while GHX and the empty section do not, so the total is 2. The text
    // starts with a space and puts four spaces before Total.
    EXPECT_EQ(table.hoverText(table.find("GH"), records), " Golden Horseshoe    Total = 2");
    // A section with no records still gets a line, with a zero total.
    EXPECT_EQ(table.hoverText(table.find("YT"), records), " Yukon    Total = 0");
}

TEST(SectionsWorkedLabel, ShowsThePlainCount) {
    EXPECT_EQ(sectionsWorkedText(0), "Sections Worked: 0");
    EXPECT_EQ(sectionsWorkedText(86), "Sections Worked: 86");
}

TEST(SectionTable, SaysEachSectionWorkedOrNeededAndListsTheNeededInTableOrder) {
    // ZZ has an empty long name, which shows that the spoken label leaves the name out.
    SectionTable table({{"CT", "Connecticut", "1"}, {"ZZ", "", "1"}, {"EMA", "East Massachusetts", "1"}});
    // Needed sections are listed in table order, with their count in parentheses.
    EXPECT_EQ(sectionsNeededText(table), "Sections needed (3): CT, ZZ, EMA");
    ASSERT_TRUE(table.markWorked("ema"));
    EXPECT_EQ(spokenSectionLabel(table, 1), "CT, Connecticut, needed");
    EXPECT_EQ(spokenSectionLabel(table, 2), "ZZ, needed");  // no long name: the abbreviation alone
    EXPECT_EQ(spokenSectionLabel(table, 3), "EMA, East Massachusetts, worked");
    EXPECT_EQ(sectionsNeededText(table), "Sections needed (2): CT, ZZ");
    table.markWorked("CT");
    table.markWorked("ZZ");
    // When nothing is needed, the text gives the table's size instead of a list.
    EXPECT_EQ(sectionsNeededText(table), "Sections needed: none, all 3 worked");
}

}  // namespace
}  // namespace topband
