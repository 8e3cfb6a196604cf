// Who scores as a W/VE station: besides the USA and Canada, Alaska, Hawaii, the Caribbean US
// possessions (KP1 to KP5) and the Pacific territories (KH0 to KH9) send a section, score 2
// points and count their section, never their country, as a multiplier. Every contact is
// scored twice: as the entry commits it, and as the next start reads the log file back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contact_commit.h"
#include "core/log_store.h"
#include "core/score.h"
#include "tests/fakes/failing_files.h"
#include "tests/support/case_printing.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::FailingFiles;
using testing::TempFolder;

Contact logged(std::string call, std::string section, std::string country) {
    return {std::move(call), "599", std::move(section), "599", std::move(country), "2026/12/05", "22:01:07"};
}

class WVeScore : public ::testing::Test {
protected:
    WVeScore() : folders{work.path(), work.path(), work.path()} {}

    // The contacts committed one by one, then the log they made read into a fresh logbook.
    std::vector<Logbook> committedAndLoaded(const std::vector<Contact>& contacts) {
        std::vector<Logbook> logbooks(2);
        for (const Contact& c : contacts) {
            const StoreResult stored = storeContact(logbooks[0], folders, files, c);
            EXPECT_EQ(stored.outcome, StoreOutcome::Stored) << c.call << ": " << stored.error;
        }
        std::string error;
        EXPECT_TRUE(loadLogFile(logbooks[1], folders, files, error)) << error;
        return logbooks;
    }

    TempFolder work;
    FailingFiles files;
    Folders folders;
};

// 2 points per W/VE contact, 5 per DX contact.
int pointsOf(const ScoreTotals& totals) { return 2 * totals.wVeContacts.value() + 5 * totals.dxContacts.value(); }

struct ScoredContact {
    Contact contact;
    int points;
    int sections;   // section multipliers
    int countries;  // country multipliers
    friend void PrintTo(const ScoredContact& c, std::ostream* os) {
        *os << testing::quoted(c.contact.call) << " " << testing::quoted(c.contact.section) << " "
            << testing::quoted(c.contact.country) << " → " << c.points << " points, " << c.sections << " section(s), "
            << c.countries << " country(ies)";
    }
};

class OneContact : public WVeScore, public ::testing::WithParamInterface<ScoredContact> {};

TEST_P(OneContact, ScoresItsPointsAndMultiplier) {
    const ScoredContact& c = GetParam();
    for (const Logbook& logbook : committedAndLoaded({c.contact})) {
        const ScoreTotals totals = scoreTotalsOf(logbook);
        EXPECT_EQ(pointsOf(totals), c.points);
        EXPECT_EQ(logbook.sections.SectionsWorked(), c.sections);
        EXPECT_EQ(logbook.workedCountries.WorkedCountryCount(), c.countries);
        EXPECT_EQ(totals.score, c.points * (c.sections + c.countries));
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, OneContact,
                         ::testing::Values(ScoredContact{logged("K1ABC", "ENY", "USA"), 2, 1, 0},
                                           ScoredContact{logged("KH2XYZ", "PAC", "Guam"), 2, 1, 0},
                                           ScoredContact{logged("KP2AB", "VI", "Virgin Is."), 2, 1, 0},
                                           ScoredContact{logged("KH0AB", "PAC", "Mariana Islands"), 2, 1, 0},
                                           ScoredContact{logged("KH8AB", "PAC", "american samoa"), 2, 1, 0},
                                           ScoredContact{logged("KH7KAB", "PAC", "Kure Island"), 2, 1, 0},
                                           ScoredContact{logged("KP1AB", "PR", "Navassa Island"), 2, 1, 0},
                                           ScoredContact{logged("KP5AB", "PR", "Desecheo Island"), 2, 1, 0},
                                           ScoredContact{logged("KL7RA", "AK", "Alaska"), 2, 1, 0},
                                           ScoredContact{logged("G3XYZ", "", "England"), 5, 0, 1},
                                           // Independent Samoa and Guantanamo Bay are no W/VE countries.
                                           ScoredContact{logged("5W1SA", "", "Samoa"), 5, 0, 1},
                                           ScoredContact{logged("KG4AB", "", "Guantanamo Bay"), 5, 0, 1}));

TEST_F(WVeScore, TheUsPossessionsCountTheirSectionsBesideTheDxCountry) {
    // Scored for a W/VE entrant: 2 + 2 + 2 + 5 = 11 points; ENY, PAC, VI and England are the
    // 4 multipliers.
    const std::vector<Contact> log = {logged("K1ABC", "ENY", "USA"), logged("KH2XYZ", "PAC", "Guam"),
                                      logged("KP2AB", "VI", "Virgin Is."), logged("G3XYZ", "", "England")};
    for (const Logbook& logbook : committedAndLoaded(log)) {
        const ScoreTotals totals = scoreTotalsOf(logbook);
        EXPECT_EQ(totals.wVeContacts, 3);
        EXPECT_EQ(totals.dxContacts, 1);
        EXPECT_EQ(totals.multipliers, 4);
        EXPECT_EQ(totals.score, 44);
        EXPECT_EQ(logbook.workedCountries.entries(), std::vector<std::string>{"England"});
        EXPECT_EQ(claimedScoreText(logbook), "44");
    }
}

}  // namespace
}  // namespace topband
