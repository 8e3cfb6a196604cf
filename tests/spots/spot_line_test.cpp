#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spots/spot_line.h"
#include "spots/spot_list.h"
#include "tests/spots/cluster_fixtures.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

using testing::clusterFixtureLines;
using testing::kClusterFixtureFiles;

struct RecordedSpot {
    const char* call;
    const char* frequencyText;
    const char* megahertz;  // as the list shows it
};

// Every spot of the recorded traffic, in file order; every other line is no spot.
const std::vector<RecordedSpot> kRecordedSpots = {
    {"ON7PQ", "1816.5", "1.8165"},  // tlf: the 160 m spot
    {"OH5Z", "3780.0", "3.78"},
    {"W0BH", "14036.1", "14.0361"},
    {"CX2DAJ", "21075.4", "21.0754"},
    {"3B9FR", "14025.0", "14.025"},
    {"DL2ASG", "3527.6", "3.5276"},
    {"HB9AOF", "14076.0", "14.076"},
    {"RK6BP", "7115.0", "7.115"},
    {"HC2AO", "21004.8", "21.0048"},
    {"DL7VTX/B", "10368887.0", "10368.887"},  // 10 GHz: the frequency starts in column 15
    {"C0NTEST", "144000.0", "144"},
    {"EA5/ON4CAU", "50099.0", "50.099"},
    {"UR8EW/QRP", "14170.0", "14.17"},
    {"DK0HY", "14205.0", "14.205"},  // "DX de 9K2/K2SES  14205.0": no colon after the spotter
    {"ON1708M", "14008.1", "14.0081"},
    {"N6O", "14040.4", "14.0404"},
    {"F2GL", "14030.8", "14.0308"},
    {"G4FYF", "14015.1", "14.0151"},
    {"XE1TNC", "14022.3", "14.0223"},
};

TEST(RecordedClusterLines, GiveEverySpotWithItsCallAndFrequencyAndNothingElse) {
    struct Found {
        std::string line;
        SpotLineItems items;
    };
    std::vector<Found> spots;
    int otherLines = 0;
    for (const char* file : kClusterFixtureFiles) {
        for (const std::string& line : clusterFixtureLines(file)) {
            const SpotLineItems items = readSpotLine(line);
            // As a cluster sends it, with CR LF, the line gives the same.
            const SpotLineItems withCrLf = readSpotLine(line + "\r\n");
            EXPECT_EQ(withCrLf.frequencyText, items.frequencyText) << line;
            EXPECT_EQ(withCrLf.call, items.call) << line;
            if (isSpotLine(line) && spotMegahertz(items.frequencyText))
                spots.push_back({line, items});
            else
                ++otherLines;
        }
    }
    ASSERT_EQ(spots.size(), kRecordedSpots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        SCOPED_TRACE(spots[i].line);
        EXPECT_EQ(spots[i].items.call, kRecordedSpots[i].call);
        EXPECT_EQ(spots[i].items.frequencyText, kRecordedSpots[i].frequencyText);
        EXPECT_EQ(megahertzText(spots[i].items.frequencyText), kRecordedSpots[i].megahertz);
    }
    // WWV and WCY (2), the dxclparser bulletins and announcements (11), the banners (6 + 9) and
    // every made-up line (15, "DX de DF2MX" among them: a spot line without a frequency).
    EXPECT_EQ(otherLines, 2 + 11 + 6 + 9 + 15);
}

TEST(RecordedClusterLines, OnlyLinesBeginningWithDxAreSpotLines) {
    for (const char* file : kClusterFixtureFiles)
        for (const std::string& line : clusterFixtureLines(file))
            EXPECT_EQ(isSpotLine(line), line.rfind("DX", 0) == 0) << line;
    EXPECT_TRUE(isSpotLine("dx de K1ABC: 1825.0 W1AW"));
    EXPECT_TRUE(isSpotLine("Dx"));
    EXPECT_FALSE(isSpotLine("D"));
    EXPECT_FALSE(isSpotLine(" DX de K1ABC:"));
}

struct LayoutCase {
    std::string line;
    std::string frequencyText;
    std::string call;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) {
        *os << testing::quoted(c.line) << " → " << testing::quoted(c.frequencyText) << " " << testing::quoted(c.call);
    }
};

class SpotLineLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SpotLineLayouts, TakeTheFrequencyAndCallAfterTheSpotter) {
    const SpotLineItems items = readSpotLine(GetParam().line);
    EXPECT_EQ(items.frequencyText, GetParam().frequencyText);
    EXPECT_EQ(items.call, GetParam().call);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SpotLineLayouts,
    ::testing::Values(
        // Skimmers with long names: no blank after the colon, or the frequency one column right.
        LayoutCase{"DX de EA8/DF4UE-#:21149.0  IT9ATQ/B     CW 12 dB 22 WPM CQ      1201Z", "21149.0", "IT9ATQ/B"},
        LayoutCase{"DX de KO7SS-7-#:  14057.6  K7GT         CW 19 dB 25 WPM CQ      1302Z", "14057.6", "K7GT"},
        // The frequency right-aligned to column 25, where columns 16..24 read "14034.".
        LayoutCase{"DX de DK9IP-#:    14034.9  UA9CDC       CW 8 dB 28 WPM CQ       1403Z", "14034.9", "UA9CDC"},
        LayoutCase{"DX de K1ABC 14010.0 W1AW", "14010.0", "W1AW"},
        LayoutCase{"dx DE k1abc:  1825.0  w1aw", "1825.0", "w1aw"}, LayoutCase{"DX de W1AW:   1825.0", "1825.0", ""},
        LayoutCase{"DX de W1AW:", "", ""},
        // Anything else: the fixed columns, as far as the line reaches.
        LayoutCase{"DX de DF2MX", "", ""}, LayoutCase{"DXcluster      1825.0     K1ABC", "1825.0", "K1ABC"},
        LayoutCase{"DX", "", ""}, LayoutCase{"", "", ""},
        // Only the first line counts.
        LayoutCase{"DX de W1AW:\r\n  1825.0  K1ABC", "", ""},
        LayoutCase{"DX de W1AW: 1825.0 K1ABC\rW2XYZ", "1825.0", "K1ABC"}));

TEST(SpotLineRecord, IsTheLineWithoutItsFirstThreeCharactersTrimmed) {
    const std::string line = "DX de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z  ";
    EXPECT_EQ(readSpotLine(line + "\r\n").record,
              "de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z");
    EXPECT_EQ(readSpotLine("DX").record, "");
    EXPECT_EQ(readSpotLine("DX ").record, "");
}

TEST(SpotListRows, TakeTheOtherColumnsFromTheirFixedPlacesInTheRecord) {
    struct Row {
        std::string line;
        SpotListRow row;
    };
    const Row rows[] = {
        {"DX de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z",
         {"ON7PQ", "1.8165", "Belgium", "", "de DL3DTH-#  CW 30 dB 23 WPM CQ", "", "2201", ""}},
        {"DX de W8IQ:      14008.1  ON1708M      CQ                          ON 1410Z OH",
         {"ON1708M", "14.0081", "Belgium", "", "de W8IQ:  CQ", "ON", "1410", "OH"}},
        {"DX de DJ1TO:      3780.0  OH5Z         LSB                            2200Z JO62",
         {"OH5Z", "3.78", "Finland", "", "de DJ1TO:  LSB", "", "2200", "JO6"}},
        {"DX de K1ABC:  1825.0  W1AW", {"W1AW", "1.825", "USA", "", "de K1ABC:  ", "", "", ""}},
    };
    for (const Row& r : rows) {
        const SpotLineItems items = readSpotLine(r.line);
        EXPECT_EQ(spotListRow(items.call, megahertzText(items.frequencyText), r.row[2], items.record), r.row) << r.line;
    }
}

TEST(SpotListFrequency, IsTheKilohertzTextInMegahertzInPlainDecimals) {
    struct Case {
        const char* kilohertz;
        const char* megahertz;  // empty: no usable frequency
    };
    const Case cases[] = {
        {"1825.5", "1.8255"},
        {"1825.0", "1.825"},
        {"1800.1", "1.8001"},
        {"1801.6", "1.8016"},
        {"1816.5", "1.8165"},
        {" 1825 ", "1.825"},
        {"+1825", "1.825"},
        {"10368887.0", "10368.887"},
        {"0.5", "0.0005"},
        {"0.001", "0.000001"},
        {"144000", "144"},
        {"29999.9", "29.9999"},
        {"", ""},
        {"abc", ""},
        {"1825,5", ""},
        {"0", ""},
        {"-1825", ""},
        {"1e400", ""},
        {"1e300", ""},
        {"nan", ""},
        {"inf", ""},
        {"1e-300", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(megahertzText(c.kilohertz), c.megahertz) << testing::quoted(c.kilohertz);
        EXPECT_EQ(spotMegahertz(c.kilohertz).has_value(), *c.megahertz != '\0') << testing::quoted(c.kilohertz);
    }
}

}  // namespace
}  // namespace topband
