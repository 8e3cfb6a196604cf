/*
 * Tests WorkedCountries, the list of DX countries already worked: rebuilding it from a whole log,
 * adding one name, and isNew, which decides whether a country gets the "new" label. The cases
 * require names to be compared regardless of case. W/VE countries, empty names and "Not Found" are
 * never listed, and the list stops at MaxWorkedCountries. The contact helper fixes the reports,
 * date and time, so only the call, section and country vary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/worked_countries.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

// The fields are in the order the Contact initializer takes them: call, report, section, report,
// country, date, time.
Contact contact(std::string call, std::string section, std::string country) {
    return {std::move(call), "599", std::move(section), "599", std::move(country), "2024/12/07", "22:01:00"};
}

// "Left over" is gone after rebuild, so rebuild starts from an empty list. Case variants such as
// "canada" and "ENGLAND" are matched by name, and Asiatic Russia logged with section R2 is also
// left out; compare the R1 and r cases of NewLabel.
TEST(WorkedCountries, RebuildKeepsEachDxCountryOnceInTheOrderFirstLogged) {
    WorkedCountries worked;
    worked.add("Left over");
    // rebuild returns true when every country fitted.
    EXPECT_TRUE(worked.rebuild({
        contact("G3TXF", "", "England"),
        contact("W1AW", "CT", "USA"),
        contact("VE3EJ", "ON", "canada"),
        contact("KL7RA", "AK", "Alaska"),
        contact("KH6LC", "PAC", "Hawaii"),
        contact("KP4EU", "PR", "Puerto Rico"),
        contact("KP2A", "VI", "Virgin Is."),
        contact("XX9X", "", "Not Found"),
        contact("W1AW/MM", "", ""),
        contact("UA9AA", "R2", "Asiatic Russia"),
        contact("DL1ABC", "", "Fed. Rep. of Germany"),
        contact("G4BUO", "", "ENGLAND"),
        contact("JA1ABC", "", "Japan"),
    }));
    EXPECT_EQ(worked.entries(), (std::vector<std::string>{"England", "Fed. Rep. of Germany", "Japan"}));
    EXPECT_EQ(worked.WorkedCountryCount(), 3);
    // entry is numbered from 1, so entry(2) is the second name kept.
    EXPECT_EQ(worked.entry(2), "Fed. Rep. of Germany");
}

// i runs from 0 through MaxWorkedCountries inclusive, which is one distinct country too many.
// rebuild returns false and keeps the first ones; entry(MaxWorkedCountries) being "Country 999"
// means the last kept name is the one logged with i equal to MaxWorkedCountries minus 1.
TEST(WorkedCountries, RebuildKeepsTheFirstThousandAndSaysSo) {
    std::vector<Contact> log;
    for (int i = 0; i <= MaxWorkedCountries; ++i)
        log.push_back(
            contact(std::string("X").append(std::to_string(i)), "", std::string("Country ").append(std::to_string(i))));
    WorkedCountries worked;
    EXPECT_FALSE(worked.rebuild(log));
    EXPECT_EQ(worked.WorkedCountryCount(), MaxWorkedCountries);
    EXPECT_EQ(worked.entry(MaxWorkedCountries), "Country 999");
}

// After Japan, the loop adds MaxWorkedCountries minus 1 more names to fill the list. A full list
// refuses Kenya with Full and leaves the count unchanged.
TEST(WorkedCountries, AddRefusesARepeatAndAFullList) {
    WorkedCountries worked;
    EXPECT_EQ(worked.add("Japan"), WorkedCountries::AddResult::Added);
    EXPECT_EQ(worked.add("JAPAN"), WorkedCountries::AddResult::AlreadyWorked);
    for (int i = 1; i < MaxWorkedCountries; ++i) worked.add(std::string("Country ").append(std::to_string(i)));
    EXPECT_EQ(worked.WorkedCountryCount(), MaxWorkedCountries);
    EXPECT_EQ(worked.add("Kenya"), WorkedCountries::AddResult::Full);
    EXPECT_EQ(worked.WorkedCountryCount(), MaxWorkedCountries);
}

// One isNew case: the country and section fields of a contact, and whether the label must show.
struct NewCase {
    const char* country;
    const char* section;
    bool shown;
    friend void PrintTo(const NewCase& c, std::ostream* os) {
        *os << "country " << testing::quoted(c.country) << ", section " << testing::quoted(c.section) << " → "
            << (c.shown ? "shown" : "hidden");
    }
};

class NewLabel : public ::testing::TestWithParam<NewCase> {};

// Only England is in the list, so every other DX country with an accepted section should show as
// new.
TEST_P(NewLabel, ShowsForADxCountryNotYetWorked) {
    WorkedCountries worked;
    worked.add("England");
    const NewCase& c = GetParam();
    EXPECT_EQ(worked.isNew(c.country, c.section), c.shown) << c.country << " / " << c.section;
}

// A section such as R1 or r hides the label, while EMA does not. Samoa is new, but Guam, wake
// island and Desecheo Island are not.
INSTANTIATE_TEST_SUITE_P(Fields, NewLabel,
                         ::testing::Values(NewCase{"Japan", "", true}, NewCase{"england", "", false},
                                           NewCase{"", "", false}, NewCase{"not found", "", false},
                                           NewCase{"USA", "", false}, NewCase{"Virgin Is.", "", false},
                                           NewCase{"PUERTO RICO", "", false}, NewCase{"Japan", "R1", false},
                                           NewCase{"Japan", "r", false}, NewCase{"Japan", "EMA", true},
                                           // The Pacific territories and Caribbean possessions are W/VE.
                                           NewCase{"Guam", "", false}, NewCase{"wake island", "", false},
                                           NewCase{"Desecheo Island", "", false}, NewCase{"Samoa", "", true}));

}  // namespace
}  // namespace topband
