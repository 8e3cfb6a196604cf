#include <gtest/gtest.h>

#include <optional>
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
    const char* spotter;
    const char* comment;
    const char* time;
    const char* extra;
    // A skimmer's figures; 0 where the line is no skimmer's.
    int snrDb = 0;
    int wpm = 0;
};

// Every spot of the recorded traffic, in file order; every other line is no spot.
const std::vector<RecordedSpot> kRecordedSpots = {
    // tlf: the 160 m spot, from a skimmer
    {"ON7PQ", "1816.5", "1.8165", "DL3DTH-#", "CW 30 dB 23 WPM CQ", "2201", "", 30, 23},
    {"OH5Z", "3780.0", "3.78", "DJ1TO", "LSB", "2200", "JO62"},
    {"W0BH", "14036.1", "14.0361", "N2CQ", "OK QSO Party: Major", "1624", ""},
    {"CX2DAJ", "21075.4", "21.0754", "ZS6WN", "FT8", "1625", ""},
    {"3B9FR", "14025.0", "14.025", "KE8GX", "599 into N. MI", "1812", ""},
    {"DL2ASG", "3527.6", "3.5276", "OZ1FJB", "", "1815", "JO55"},
    {"HB9AOF", "14076.0", "14.076", "W9KXQ", "", "1629", ""},
    {"RK6BP", "7115.0", "7.115", "RK9UE", "", "1625", ""},
    {"HC2AO", "21004.8", "21.0048", "CT3FW", "599 TKS(CW)QSL READ,QRZ.COM", "2132", ""},
    // 10 GHz: the frequency starts in column 15
    {"DL7VTX/B", "10368887.0", "10368.887", "DL6NAA", "55s in JO50VFjo62 never hrd B4", "1505", ""},
    {"C0NTEST", "144000.0", "144", "OK1TEH", "-> www.darkside.cz/qrv.php", "1328", "JO70"},
    {"EA5/ON4CAU", "50099.0", "50.099", "DK7UK", "JN48QT<ES>IM98 QRP 5W LOOP ANT", "1206", ""},
    {"UR8EW/QRP", "14170.0", "14.17", "UA3ZBK", "POWER 2-GU81+SPYDER", "1211", ""},
    // "DX de 9K2/K2SES  14205.0": no colon after the spotter
    {"DK0HY", "14205.0", "14.205", "9K2/K2SES", "", "0921", ""},
    {"ON1708M", "14008.1", "14.0081", "W8IQ", "CQ ON", "1410", "OH"},
    // Skimmers whose comment starts with the dB figure, no mode before it
    {"N6O", "14040.4", "14.0404", "K5QQ-#", "11 dB 30 WPM CQ", "1935", "", 11, 30},
    {"F2GL", "14030.8", "14.0308", "K5QQ-#", "14 dB 14 WPM CQ", "1941", "", 14, 14},
    {"G4FYF", "14015.1", "14.0151", "K5QQ-#", "7 dB 16 WPM DE", "1940", "", 7, 16},
    {"XE1TNC", "14022.3", "14.0223", "K5QQ-#", "15 dB 26 WPM DE", "1940", "", 15, 26},
};

TEST(RecordedClusterLines, GiveEverySpotWithItsWordsAndNothingElse) {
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
            EXPECT_TRUE(readSpotLine(line + "\r\n") == items) << line;
            if (!isSpotLine(line) || !spotMegahertz(items.frequencyText)) {
                ++otherLines;
                continue;
            }
            spots.push_back({line, items});
            // With the two BELs of "set/beep" after it, only the record (the line as it came)
            // differs.
            SpotLineItems beeped = readSpotLine(line + "\a\a\r\n");
            EXPECT_EQ(beeped.record, items.record + "\a\a");
            beeped.record = items.record;
            EXPECT_TRUE(beeped == items) << line;
        }
    }
    ASSERT_EQ(spots.size(), kRecordedSpots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        SCOPED_TRACE(spots[i].line);
        const SpotLineItems& items = spots[i].items;
        const RecordedSpot& expected = kRecordedSpots[i];
        EXPECT_EQ(items.call, expected.call);
        EXPECT_EQ(items.frequencyText, expected.frequencyText);
        EXPECT_EQ(megahertzText(items.frequencyText), expected.megahertz);
        EXPECT_EQ(items.spotter, expected.spotter);
        EXPECT_EQ(items.comment, expected.comment);
        EXPECT_EQ(items.time, expected.time);
        EXPECT_EQ(items.extra, expected.extra);
        const bool skimmer = expected.snrDb != 0;
        EXPECT_EQ(items.skimmer, skimmer);
        EXPECT_EQ(items.snrDb, skimmer ? std::optional(expected.snrDb) : std::nullopt);
        EXPECT_EQ(items.wpm, skimmer ? std::optional(expected.wpm) : std::nullopt);
        EXPECT_EQ(items.remark, skimmer ? std::string(items.comment.ends_with("DE") ? "DE" : "CQ") : "");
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

// The words after the call of a line "DX de SPOTTER: 1822.0 W1ABC <tail>".
struct TailCase {
    std::string spotter;
    std::string tail;
    std::string comment;
    std::string time;
    std::string extra;
    std::optional<int> snrDb{};
    std::optional<int> wpm{};
    std::string remark{};
    friend void PrintTo(const TailCase& c, std::ostream* os) {
        *os << testing::quoted(c.spotter) << " " << testing::quoted(c.tail);
    }
};

class SpotLineTails : public ::testing::TestWithParam<TailCase> {};

TEST_P(SpotLineTails, GiveCommentTimeExtraAndASkimmersFigures) {
    const TailCase& c = GetParam();
    const SpotLineItems items = readSpotLine("DX de " + c.spotter + ": 1822.0 W1ABC " + c.tail);
    EXPECT_EQ(items.call, "W1ABC");
    EXPECT_EQ(items.spotter, c.spotter);
    EXPECT_EQ(items.skimmer, c.spotter.ends_with("-#"));
    EXPECT_EQ(items.comment, c.comment);
    EXPECT_EQ(items.time, c.time);
    EXPECT_EQ(items.extra, c.extra);
    EXPECT_EQ(items.snrDb, c.snrDb);
    EXPECT_EQ(items.wpm, c.wpm);
    EXPECT_EQ(items.remark, c.remark);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SpotLineTails,
    ::testing::Values(
        // A skimmer line as the Reverse Beacon Network's own node sends it, blanks squeezed.
        TailCase{"KM3T-2-#", "CW 24 dB 22 WPM CQ 2259Z", "CW 24 dB 22 WPM CQ", "2259", "", 24, 22, "CQ"},
        TailCase{"KM3T-2-#", "CW -3 dB 18 WPM CQ 2259z", "CW -3 dB 18 WPM CQ", "2259", "", -3, 18, "CQ"},
        TailCase{"KM3T-2-#", "CW 9 dB 21 WPM NCDXF B 0001Z", "CW 9 dB 21 WPM NCDXF B", "0001", "", 9, 21, "NCDXF B"},
        TailCase{"KM3T-2-#", "RTTY 10 dB 45 BPS CQ 1200Z", "RTTY 10 dB 45 BPS CQ", "1200", "", 10, std::nullopt,
                 "45 BPS CQ"},
        TailCase{"KM3T-2-#", "CW 24 dB", "CW 24 dB", "", "", 24, std::nullopt, ""},
        // Figures that are no numbers, or beyond reason, stay in the remark.
        TailCase{"KM3T-2-#", "CW xx dB 22 WPM CQ 2259Z", "CW xx dB 22 WPM CQ", "2259", "", std::nullopt, 22,
                 "CW xx dB CQ"},
        TailCase{"KM3T-2-#", "CW 240 dB 0 WPM CQ 2259Z", "CW 240 dB 0 WPM CQ", "2259", "", std::nullopt, std::nullopt,
                 "CW 240 dB 0 WPM CQ"},
        // A human spotter's comment is never read for figures.
        TailCase{"K1ABC", "CW 24 dB 22 WPM CQ 2259Z", "CW 24 dB 22 WPM CQ", "2259", "", std::nullopt, std::nullopt, ""},
        // The time is the last HHMMZ word, with at most two words after it.
        TailCase{"K1ABC", "QSX 1830Z up 2 2201Z JO62 5", "QSX 1830Z up 2", "2201", "JO62 5", std::nullopt, std::nullopt,
                 ""},
        TailCase{"K1ABC", "QSX 1830Z up 2 JO62", "QSX 1830Z up 2 JO62", "", ""},
        TailCase{"K1ABC", "hrd 2201Z a b c", "hrd 2201Z a b c", "", ""},
        TailCase{"K1ABC", "2460Z 1260Z", "2460Z 1260Z", "", ""}, TailCase{"K1ABC", "2359Z", "", "2359", ""},
        TailCase{"K1ABC", "", "", "", ""}, TailCase{"K1ABC", "   599   TU\t 2201Z  ", "599 TU", "2201", ""}));

TEST(SpotLineWords, AreCutBetweenCharactersWhenTooLong) {
    // 100 two-byte letters: the comment keeps 80 whole ones (160 bytes).
    std::string letters;
    for (int i = 0; i < 100; ++i) letters += "é";
    const SpotLineItems items = readSpotLine("DX de Ä" + letters + ": 1822.0 W1ABC x" + letters + " 2201Z " + letters);
    EXPECT_EQ(items.comment, "x" + letters.substr(0, 158));
    EXPECT_EQ(items.spotter, "Ä" + letters.substr(0, 30));
    EXPECT_EQ(items.extra, letters.substr(0, 40));
    EXPECT_EQ(items.time, "2201");
}

TEST(Utf8Prefix, EndsBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string prefix;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"aé", 2, "a"},
        {"aé", 3, "aé"},
        {"€uro", 1, ""},
        {"€uro", 2, ""},
        {"€uro", 3, "€"},
        {"𝄞x", 3, ""},
        {"𝄞x", 4, "𝄞"},
        {"", 0, ""},
        {"abc", 0, ""},
        // A damaged text (a lone continuation byte at the start) still gives a prefix.
        {"\x80\x80"
         "ab",
         1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8Prefix(c.text, c.maxBytes), c.prefix) << testing::quoted(c.text) << " " << c.maxBytes;
}

TEST(SpotLineRecord, IsTheLineWithoutItsFirstThreeCharactersTrimmed) {
    const std::string line = "DX de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z  ";
    EXPECT_EQ(readSpotLine(line + "\r\n").record,
              "de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z");
    EXPECT_EQ(readSpotLine("DX").record, "");
    EXPECT_EQ(readSpotLine("DX ").record, "");
}

TEST(SpotListRows, TakeTheOtherColumnsFromTheLinesWords) {
    struct Row {
        std::string line;
        SpotListRow row;
    };
    const Row rows[] = {
        {"DX de W8IQ:      14008.1  ON1708M      CQ                          ON 1410Z OH",
         {"ON1708M", "14.0081", "Belgium", "", "CQ ON", "OH", "1410", "W8IQ"}},
        {"DX de DJ1TO:      3780.0  OH5Z         LSB                            2200Z JO62",
         {"OH5Z", "3.78", "Finland", "", "LSB", "JO62", "2200", "DJ1TO"}},
        {"DX de K1ABC:  1825.0  W1AW", {"W1AW", "1.825", "USA", "", "", "", "", "K1ABC"}},
        // A comment wider than 30 characters (a cluster set to a wide screen) moves the time right.
        {"DX de K1ABC:     1825.0  W1AW         CQ CQ TEST de W1AW W1AW W1AW QRZ QRZ?  2201Z",
         {"W1AW", "1.825", "USA", "", "CQ CQ TEST de W1AW W1AW W1AW QRZ QRZ?", "", "2201", "K1ABC"}},
        {"DX de K1ABC:     1825.0  W1AW         Grüße aus Köln     2201Z",
         {"W1AW", "1.825", "USA", "", "Grüße aus Köln", "", "2201", "K1ABC"}},
    };
    for (const Row& r : rows) {
        const SpotLineItems items = readSpotLine(r.line);
        EXPECT_EQ(spotListRow(items.call, megahertzText(items.frequencyText), r.row[2], items, Spot{}), r.row)
            << r.line;
    }
}

TEST(SpotListRows, ShowASkimmerEntrysCountAndFigures) {
    const SpotLineItems items = readSpotLine("DX de KM3T-2-#: 1822.0 W1ABC CW 24 dB 22 WPM CQ 2259Z");
    Spot entry{"W1ABC", 1.822f, {}, "W1A", 7, {"KM3T-2-#", "DL3DTH-#", "K5QQ-#"}, 27, 21};
    EXPECT_EQ(spotListRow(items.call, "1.822", "USA", items, entry),
              (SpotListRow{"W1ABC", "1.822", "USA", "", "3 skimmers  27 dB  21 WPM  CQ", "", "2259", "KM3T-2-#"}));
    entry.skimmers.resize(1);
    entry.snrDb.reset();
    EXPECT_EQ(skimmerComment(entry, ""), "1 skimmer  21 WPM");
    entry.wpm.reset();
    EXPECT_EQ(skimmerComment(entry, "BEACON"), "1 skimmer  BEACON");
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
