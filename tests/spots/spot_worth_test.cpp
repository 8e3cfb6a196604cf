// What a spotted call is worth, its label and its words.
#include <gtest/gtest.h>

#include <string>

#include "spots/spot_worth.h"

namespace topband {
namespace {

Contact contact(std::string call, std::string section, std::string country) {
    return {std::move(call), "599", std::move(section), "599", std::move(country), "2024/12/07", "22:01:00"};
}

// A log holding W1AW (Connecticut) and G3TXF (England), over a small prefix table.
class SpotWorthTest : public ::testing::Test {
protected:
    SpotWorthTest() {
        prefixes.replaceAll({{"G", "England", "EU"},
                             {"K", "USA", "NA"},
                             {"KH6", "Hawaii", "OC"},
                             {"VE", "Canada", "NA"},
                             {"VP2E", "Anguilla", "NA"},
                             {"W", "USA", "NA"}});
        for (const Contact& c : {contact("W1AW", "CT", "USA"), contact("G3TXF", "", "England")}) {
            logbook.log.add(c);
            logbook.workedCountries.add(c.country);
        }
        logbook.workedCountries.add("USA");
    }
    PrefixTable prefixes;
    Logbook logbook;
};

TEST_F(SpotWorthTest, TellsDuplicatesMultipliersAndPlainContactsApart) {
    const struct {
        const char* call;
        Worth worth;
        const char* country;
    } cases[] = {
        {"W1AW", Worth::Duplicate, "USA"},
        {"w1aw", Worth::Duplicate, "USA"},          // letter case aside, as the duplicate check
        {"G3TXF", Worth::Duplicate, "England"},     // a duplicate, though of a worked country
        {"G4BUO", Worth::NewContact, "England"},    // England is worked already
        {"VP2EAB", Worth::NewCountry, "Anguilla"},  // a DX country not yet worked
        {"K1ABC", Worth::NewContact, "USA"},        // W/VE: the section cannot be told from the call
        {"VE3EJ", Worth::NewContact, "Canada"},     // a W/VE country never worked is no multiplier either
        {"KH6LC", Worth::NewContact, "Hawaii"},     // Hawaii sends a section
        {"XX9X", Worth::NewContact, ""},            // no prefix: nothing to say it counts
        {"VP2EAB/MM", Worth::NewContact, ""},       // at sea: no country
        {"", Worth::NewContact, ""},
    };
    for (const auto& c : cases) {
        const SpotWorth worth = spotWorth(c.call, logbook, prefixes);
        EXPECT_EQ(worth.worth, c.worth) << c.call;
        EXPECT_EQ(worth.country, c.country) << c.call;
    }
}

TEST_F(SpotWorthTest, AMultiplierStopsBeingOneOnceItsCountryIsWorked) {
    EXPECT_EQ(spotWorth("VP2EAB", logbook, prefixes).worth, Worth::NewCountry);
    logbook.workedCountries.add("Anguilla");
    EXPECT_EQ(spotWorth("VP2EAB", logbook, prefixes).worth, Worth::NewContact);
}

TEST(SpotWorthMarks, ShowTheFullCallMarkedAndSayItInWords) {
    EXPECT_EQ(worthLabel("VP2EAB", Worth::NewCountry), "VP2EAB*");
    EXPECT_EQ(worthLabel("W1AW", Worth::Duplicate), "(W1AW)");
    EXPECT_EQ(worthLabel("DL1ABC/P", Worth::NewContact), "DL1ABC/P");

    const Spot spot{"VP2EAB", 1.8225f, {}, "VP2"};
    EXPECT_EQ(spotInWords(spot, {Worth::NewCountry, "Anguilla"}), "VP2EAB 1.8225 MHz, new country Anguilla");
    EXPECT_EQ(spotInWords(spot, {Worth::Duplicate, "Anguilla"}), "VP2EAB 1.8225 MHz, duplicate");
    EXPECT_EQ(spotInWords({"K1ABC", 1.83f, {}, "K1"}, {}), "K1ABC 1.8300 MHz, new contact");
    EXPECT_EQ(spotToolTip({"K1ABC", 1.83f, {2024, 12, 7, 17, 1, 5}, "K1"}, {}, 5),
              "K1ABC 1.8300 MHz, new contact, spotted 22:01:05 UTC");
}

}  // namespace
}  // namespace topband
