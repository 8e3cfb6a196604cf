// The privileges chart without its window: reading BandPlan.txt, and where the bars and the
// segments of one class go.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "auxwin/band_plan.h"
#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using testing::TempFolder;

// Quotes the band, class and mode, leaves both frequencies bare and ends with CR LF, which is the
// layout the parser reads.
std::string record(const std::string& band, const std::string& letter, const std::string& mode, const std::string& low,
                   const std::string& high) {
    return "\"" + band + "\",\"" + letter + "\",\"" + mode + "\"," + low + "," + high + "\r\n";
}

// The first line of a plan: the effective date as one quoted field.
const std::string kDate = "\"May 31, 2024\"\r\n";

TEST(BandPlanFile, ReadsTheDateAndTheRecordsInOrder) {
    // A byte-order mark, LF alone and a quoted number are all taken as they come.
    const std::string content = "\xEF\xBB\xBF" + kDate + record("160M", "O", "", "1800", "2000") +
                                "\"160M\",\"E\",\"CW\",\"1800\",1810.5\n\r\n" + record("80M", "O", "", "3500", "4000");
    // The content holds an empty line, an LF followed by CR LF, and still gives three records, so
    // a blank line is not a record.
    const BandPlan plan = parseBandPlan(content);
    EXPECT_EQ(plan.error, "");
    EXPECT_EQ(plan.effectiveDate, "May 31, 2024");
    ASSERT_EQ(plan.records.size(), 3u);
    EXPECT_EQ(plan.records[1].band, "160M");
    EXPECT_EQ(plan.records[1].licenceClass, "E");
    EXPECT_EQ(plan.records[1].mode, "CW");
    // The second record's low edge was quoted in the file and is still read as a number.
    EXPECT_EQ(plan.records[1].low, 1800.0f);
    EXPECT_EQ(plan.records[1].high, 1810.5f);
    EXPECT_EQ(plan.records[2].band, "80M");
}

TEST(BandPlanFile, AFailureKeepsTheRecordsReadBeforeIt) {
    // A one followed by 39 zeros is about 1e39, beyond the largest float (about 3.4e38), so it
    // must be refused, not read as infinity.
    const std::string kBeyondSinglePrecision = "1" + std::string(39, '0');
    const std::string good = kDate + record("160M", "O", "", "1800", "2000");
    const struct {
        std::string content;
        std::size_t kept;
        std::string error;
    } cases[] = {
        {"", 0, "the file is empty"},
        {"\r\n  \r\n", 0, "the file is empty"},
        {"\"May 2024\",\"extra\"\r\n", 0, "line 1: the first line holds more than the effective date"},
        {"\"May 2024\r\n", 0, "line 1: a quoted field has no closing quote"},
        {good + "\"80M\",\"O\",\"\",3500\r\n" + record("80M", "E", "CW", "3500", "3600"), 1,
         "line 3: the record holds 4 of the five values"},
        {good + "\"80M\",\"O\",\"\",3500,4000,5\r\n", 1, "line 3: the record holds more than five values"},
        {good + record("80M", "O", "", "3.5 MHz", "4000"), 1, "line 3: \"3.5 MHz\" is not a frequency in kHz"},
        {good + record("80M", "O", "", "3500", kBeyondSinglePrecision), 1,
         "line 3: \"" + kBeyondSinglePrecision + "\" is not a frequency in kHz"},
        {good + "\"80M\",\"O\",\"\",3500,", 1, "line 3: \"\" is not a frequency in kHz"},
    };
    for (const auto& c : cases) {
        const BandPlan plan = parseBandPlan(c.content);
        EXPECT_EQ(plan.records.size(), c.kept) << c.content;
        // Only a part of the message is matched, because loadBandPlan puts the file's path before
        // it.
        EXPECT_NE(plan.error.find(c.error), std::string::npos) << c.content << "\n gave: " << plan.error;
    }
}

TEST(BandPlanFile, HoldsAtMostTwoHundredRecords) {
    std::string content = kDate;
    // Exactly kMaxBandPlanRecords records read without error; one more keeps the first
    // kMaxBandPlanRecords and reports the limit.
    for (std::size_t i = 0; i < kMaxBandPlanRecords; ++i) content += record("160M", "E", "CW", "1800", "1810");
    EXPECT_EQ(parseBandPlan(content).error, "");
    const BandPlan tooMany = parseBandPlan(content + record("160M", "E", "CW", "1800", "1810"));
    EXPECT_EQ(tooMany.records.size(), kMaxBandPlanRecords);
    EXPECT_EQ(tooMany.error, "the file holds more than 200 records");
}

TEST(BandPlanFile, IsReadFromTheWorkingFolderOnly) {
    TempFolder folder;
    RealFiles files;
    const BandPlan missing = loadBandPlan(files, folder.path());
    // With no file, the message names the folder that was searched, not a file.
    EXPECT_EQ(missing.error, "BandPlan.txt is not in " + folder.path());
    EXPECT_TRUE(missing.records.empty());

    folder.write("bandplan.txt", kDate + record("160M", "O", "", "1800", "2000"));
    // The file is written in lower case and still found, so the name is matched without regard to
    // case.
    EXPECT_EQ(loadBandPlan(files, folder.path()).records.size(), 1u) << "any letter case of the name";

    folder.write("bandplan.txt", kDate + record("160M", "O", "", "x", "2000"));
    EXPECT_EQ(loadBandPlan(files, folder.path()).error,
              folder.file("bandplan.txt") + ", line 2: \"x\" is not a frequency in kHz");

    // 100000 spaces would parse as an empty file. The test asks only for some error, because the
    // size alone is refused.
    folder.write("bandplan.txt", std::string(100000, ' '));
    EXPECT_NE(loadBandPlan(files, folder.path()).error, "") << "a file far too large is refused, not read";
}

TEST(BandPlanText, KilohertzHaveThousandsSeparatorsAndThreeDecimals) {
    // The tests run under a comma-decimal locale: the text must not follow it.
    const std::map<float, std::string> cases{
        {1800.0f, "1,800.000"}, {18068.0f, "18,068.000"}, {1240000.0f, "1,240,000.000"},
        {5358.5f, "5,358.500"}, {135.7f, "135.700"},      {999.9999f, "1,000.000"},
        {0.5f, ".500"},         {-1800.0f, "-1,800.000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatKilohertz(value), text) << value;
}

// A small plan: three bands, with E holding the whole of one and the upper half of another.
class PrivilegeChartTest : public ::testing::Test {
protected:
    // Class E holds the whole of 160M (phone) and 3750–4000 of 80M (CW). G holds parts of 80M and
    // 40M. O records give each band its edges.
    PrivilegeChartTest() {
        add("160M", "O", "", 1800, 2000);
        add("160M", "E", "PH", 1800, 2000);
        add("80M", "O", "", 3500, 4000);
        add("80M", "E", "CW", 3750, 4000);
        add("80M", "G", "CW", 3525, 3600);
        add("40M", "O", "", 7000, 7300);
        add("40M", "G", "PH", 7175, 7300);
    }
    void add(std::string band, std::string letter, std::string mode, float low, float high) {
        records.push_back({std::move(band), std::move(letter), std::move(mode), low, high});
    }
    PrivilegeChart chart(const std::string& letter) const { return privilegeChart(records, letter, area); }

    std::vector<BandPlanRecord> records;
    // Width 1000, height 800, and the header line at 160: the bars share the 640 below the line.
    const ChartArea area{1000, 800, 160};
};

// Compares each field as doubles within a few units in the last place, so the traced layout
// numbers must come out exactly.
void expectRect(const ChartRect& actual, const ChartRect& expected, const std::string& what) {
    EXPECT_DOUBLE_EQ(actual.left, expected.left) << what;
    EXPECT_DOUBLE_EQ(actual.top, expected.top) << what;
    EXPECT_DOUBLE_EQ(actual.width, expected.width) << what;
    EXPECT_DOUBLE_EQ(actual.height, expected.height) << what;
}

TEST_F(PrivilegeChartTest, BarsAreSpreadBelowTheHeaderLineInFileOrder) {
    const PrivilegeChart e = chart("E");
    ASSERT_EQ(e.bars.size(), 2u);
    EXPECT_EQ(e.bars[0].band, "160M");
    EXPECT_EQ(e.bars[1].band, "80M");
    // Spacing 0.8 × (800 − 160) / 2 = 256 below the line.
    expectRect(e.bars[0].bar, {100, 416, 850, 32}, "first bar");
    expectRect(e.bars[1].bar, {100, 672, 850, 32}, "second bar");
    expectRect(e.bars[1].nameBox, {40, 672, 50, 32}, "name box");
    EXPECT_EQ(e.bars[1].toolTip, "80M  3,500.000 - 4,000.000");
    EXPECT_EQ(e.bars[1].low, 3500.0f);
    EXPECT_EQ(e.bars[1].high, 4000.0f);
}

TEST_F(PrivilegeChartTest, SegmentsSitInProportionToTheBandEdges) {
    const PrivilegeChart e = chart("E");
    ASSERT_EQ(e.segments.size(), 2u);
    // The whole band fills its bar; the upper half starts in the bar's middle.
    expectRect(e.segments[0].rect, e.bars[0].bar, "whole band");
    // 80M runs 3500–4000, so 3750 lies halfway: left 100 + 850 × 0.5 = 525, width 425.
    expectRect(e.segments[1].rect, {100 + 425, 672, 425, 32}, "upper half");
    // The segment's bar field indexes e.bars, here the 80M bar.
    EXPECT_EQ(e.segments[1].bar, 1u);
}

TEST_F(PrivilegeChartTest, CwAndPhoneSegmentsHaveTheirColoursCaptionsAndTooltips) {
    const PrivilegeChart e = chart("E");
    ASSERT_EQ(e.segments.size(), 2u);
    const PrivilegeSegment& phone = e.segments[0];
    EXPECT_EQ(phone.caption, "1,800.000 - 2,000.000");
    EXPECT_EQ(phone.toolTip, "PH  1,800.000 - 2,000.000");
    EXPECT_EQ(phone.background, kPhoneColour);
    EXPECT_EQ(phone.text, kBlack);
    const PrivilegeSegment& cw = e.segments[1];
    EXPECT_EQ(cw.low, "3,750.000");
    EXPECT_EQ(cw.high, "4,000.000");
    EXPECT_EQ(cw.toolTip, "CW  3,750.000 - 4,000.000");
    EXPECT_EQ(cw.background, kCwColour);
    // CW and phone differ in both background and text colour; the window test checks the same
    // colours on screen.
    EXPECT_EQ(cw.text, kWhite);
}

TEST_F(PrivilegeChartTest, AClassWithoutPrivilegesDrawsNothing) {
    // The lower-case "e" finds nothing, so class letters match case-sensitively. "O" records only
    // give band edges, and "" and "N" hold nothing in this plan.
    for (const char* letter : {"N", "e", "", "O"}) {
        const PrivilegeChart none = chart(letter);
        EXPECT_TRUE(none.bars.empty()) << letter;
        EXPECT_TRUE(none.segments.empty()) << letter;
    }
}

TEST_F(PrivilegeChartTest, OverlappingRangesAreBothDrawnTheLaterInFront) {
    // This CW range overlaps the 7175–7300 phone range. Segments keep file order, so the added one
    // comes last and is drawn in front.
    add("40M", "G", "CW", 7025, 7200);
    const PrivilegeChart g = chart("G");
    ASSERT_EQ(g.segments.size(), 3u);
    EXPECT_EQ(g.segments[1].toolTip, "PH  7,175.000 - 7,300.000");
    EXPECT_EQ(g.segments[2].toolTip, "CW  7,025.000 - 7,200.000");
}

TEST_F(PrivilegeChartTest, ABandWithoutWidthKeepsItsBarButDrawsNoSegments) {
    // A zero-width band keeps its bar but gives no segment, since no position can be set in
    // proportion to zero kHz.
    records[0].high = records[0].low;  // 160M: 1800 - 1800
    const PrivilegeChart e = chart("E");
    ASSERT_EQ(e.bars.size(), 2u);
    ASSERT_EQ(e.segments.size(), 1u) << "the other bands are still drawn";
    EXPECT_EQ(e.segments[0].bar, 1u);
}

TEST_F(PrivilegeChartTest, ARangeReachingPastTheBandIsCutAtItsEdges) {
    add("160M", "E", "CW", 1700, 1900);
    const PrivilegeChart e = chart("E");
    ASSERT_EQ(e.segments.size(), 3u);
    // 1700–1900 is cut to 1800–1900 of the 1800–2000 band: half the bar, left 100 and width 425.
    expectRect(e.segments[2].rect, {100, 416, 425, 32}, "cut at the lower edge");
    EXPECT_EQ(e.segments[2].caption, "1,700.000 - 1,900.000") << "the caption says what the file says";
}

TEST_F(PrivilegeChartTest, ARecordAfterAnotherBandMakesNoBarOfItsOwn) {
    // A band is the block of records that starts with its O record, so this N record after the 40M
    // block belongs to no bar.
    add("160M", "N", "CW", 1800, 1850);  // after 40M: not within the 160M block
    EXPECT_TRUE(chart("N").bars.empty());
}

// A channel is named by its centre and widened about it to the least width, never past its bar.
TEST(PrivilegeChartChannels, AreNamedByTheirCentreAndDrawnAtLeastTheLeastWidth) {
    const std::vector<BandPlanRecord> records{
        {"60M", "O", "", 5000, 6000},      {"60M", "G", "PH", 5000, 5002.8f}, {"60M", "G", "PH", 5498.6f, 5501.4f},
        {"60M", "G", "CW", 5997.2f, 6000}, {"60M", "G", "PH", 5600, 5603.5f},
    };
    const ChartArea area{1000, 800, 160};
    const PrivilegeChart g = privilegeChart(records, "G", area);
    ASSERT_EQ(g.segments.size(), 4u);
    // 850 px over 1000 kHz gives 0.85 per kHz. Each 2.8 kHz channel would be 2.38 px wide, so it
    // is widened to 8.5 about its centre.
    const ChartRect& bar = g.bars[0].bar;  // 850 wide from 100: 0.85 per kHz, least width 8.5
    const struct {
        const char* what;
        double left, width;
        std::string caption, toolTip;
    } cases[] = {
        {"at the lower edge", 100, 8.5, "5,001.400", "PH  channel 5,001.400 (5,000.000 - 5,002.800)"},
        {"in the middle", 100 + 425 - 4.25, 8.5, "5,500.000", "PH  channel 5,500.000 (5,498.600 - 5,501.400)"},
        {"at the upper edge", 950 - 8.5, 8.5, "5,998.600", "CW  channel 5,998.600 (5,997.200 - 6,000.000)"},
        {"wider than a channel", 100 + 510, 3.5 * 0.85, "5,600.000 - 5,603.500", "PH  5,600.000 - 5,603.500"},
    };
    // The cases follow the file order of the G records, which is also the order of the segments.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const PrivilegeSegment& s = g.segments[i];
        EXPECT_NEAR(s.rect.left, cases[i].left, 0.01) << cases[i].what;
        EXPECT_NEAR(s.rect.width, cases[i].width, 0.01) << cases[i].what;
        EXPECT_EQ(s.rect.top, bar.top) << cases[i].what;
        EXPECT_EQ(s.caption, cases[i].caption) << cases[i].what;
        EXPECT_EQ(s.toolTip, cases[i].toolTip) << cases[i].what;
        EXPECT_EQ(s.channel, i < 3) << cases[i].what;
    }
}

TEST(PrivilegeChartBars, MoreThanTwentyBandsShowTheFirstTwenty) {
    std::vector<BandPlanRecord> records;
    // Twenty-two bands, each with one E range, so both bars and segments stop at kMaxChartBars.
    for (int b = 1; b <= 22; ++b) {
        const std::string band = std::to_string(b) + "CM";
        const float low = static_cast<float>(b * 1000);
        records.push_back({band, "O", "", low, low + 100});
        records.push_back({band, "E", "CW", low, low + 50});
    }
    const ChartArea area{1000, 900, 100};
    const PrivilegeChart e = privilegeChart(records, "E", area);
    ASSERT_EQ(e.bars.size(), kMaxChartBars);
    EXPECT_EQ(e.bars.back().band, "20CM");
    EXPECT_EQ(e.segments.size(), kMaxChartBars);
    // The twentieth bar ends above the window's bottom.
    EXPECT_DOUBLE_EQ(e.bars.back().bar.top, 100 + 0.8 * 800);
    EXPECT_LT(e.bars.back().bar.top + e.bars.back().bar.height, area.height);
}

// The file the program installs.
class ShippedBandPlan : public ::testing::Test {
protected:
    // Reads the plan from the source tree's data folder, the file that is installed.
    static BandPlan read() {
        RealFiles files;
        return loadBandPlan(files, std::string(TOPBAND_SOURCE_DIR) + "/data");
    }
    static std::vector<std::string> bands(const PrivilegeChart& chart) {
        std::vector<std::string> names;
        for (const BandBar& bar : chart.bars) names.push_back(bar.band);
        return names;
    }
    const BandPlan plan = read();
    const ChartArea area{1920, 1040, 200};
};

TEST_F(ShippedBandPlan, ReadsWhole) {
    EXPECT_EQ(plan.error, "");
    EXPECT_EQ(plan.effectiveDate, "February 13, 2026");
    EXPECT_EQ(plan.records.size(), 136u);
    // The plan opens with a band's O record, which starts the first block.
    EXPECT_EQ(plan.records.front().licenceClass, "O");
}

TEST_F(ShippedBandPlan, GivesEachClassItsBands) {
    const std::vector<std::string> all{"160M", "80M", "60M", "40M", "30M",   "20M",  "17M",  "15M",
                                       "12M",  "10M", "6M",  "2M",  "1.25M", "70CM", "33CM", "23CM"};
    const std::vector<std::string> technician{"80M", "40M", "15M", "10M", "6M", "2M", "1.25M", "70CM", "33CM", "23CM"};
    // Tech Plus (P) holds the same bands as Technician (T), and General, Advanced and Extra hold
    // all sixteen.
    const std::map<std::string, std::vector<std::string>> expected{
        {"N", {"80M", "40M", "15M", "10M", "1.25M", "23CM"}},
        {"T", technician},
        {"P", technician},
        {"G", all},
        {"A", all},
        {"E", all},
    };
    for (const auto& [letter, held] : expected) EXPECT_EQ(bands(privilegeChart(plan.records, letter, area)), held);
}

TEST_F(ShippedBandPlan, DrawsEveryRangeWhereItsRecordSaysAndTechPlusAsTechnician) {
    for (const LicenceClass& c : kLicenceClasses) {
        const PrivilegeChart chart = privilegeChart(plan.records, c.letter, area);
        std::size_t expected = 0;
        // Every record of the class must become a segment, whether cut, widened or overlapped.
        for (const BandPlanRecord& r : plan.records) expected += r.licenceClass == c.letter;
        ASSERT_EQ(chart.segments.size(), expected) << c.letter << ": no range left out";
        for (const PrivilegeSegment& s : chart.segments) {
            const BandBar& bar = chart.bars[s.bar];
            // The 1e-9 allows for rounding when a widened channel is moved to a bar edge.
            EXPECT_GE(s.rect.left, bar.bar.left - 1e-9) << c.letter << " " << s.toolTip;
            EXPECT_LE(s.rect.left + s.rect.width, bar.bar.left + bar.bar.width + 1e-9) << c.letter << " " << s.toolTip;
        }
    }
    const auto technician = privilegeChart(plan.records, "T", area), plus = privilegeChart(plan.records, "P", area);
    ASSERT_EQ(plus.segments.size(), technician.segments.size());
    for (std::size_t i = 0; i < plus.segments.size(); ++i)
        EXPECT_EQ(plus.segments[i].toolTip, technician.segments[i].toolTip);
}

TEST_F(ShippedBandPlan, SixtyMetresHasItsSegmentAndFourVisibleNamedChannels) {
    const PrivilegeChart general = privilegeChart(plan.records, "G", area);
    std::vector<std::string> toolTips;
    for (const PrivilegeSegment& s : general.segments) {
        if (general.bars[s.bar].band != "60M") continue;
        toolTips.push_back(s.toolTip);
        if (s.channel) {
            // Every 60M channel is widened to at least kMinSegmentShare of its bar, so it stays
            // visible.
            EXPECT_GE(s.rect.width, general.bars[s.bar].bar.width * kMinSegmentShare - 1e-9) << s.toolTip;
        }
    }
    EXPECT_EQ(toolTips, (std::vector<std::string>{
                            "PH  channel 5,332.000 (5,330.600 - 5,333.400)",
                            "PH  channel 5,348.000 (5,346.600 - 5,349.400)",
                            "PH  5,351.500 - 5,366.500",
                            "PH  channel 5,373.000 (5,371.600 - 5,374.400)",
                            "PH  channel 5,405.000 (5,403.600 - 5,406.400)",
                        }));
}

}  // namespace
}  // namespace topband
