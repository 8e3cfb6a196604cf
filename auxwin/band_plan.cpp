/*
 * Reads BandPlan.txt into records and turns the records of one licence class into chart geometry,
 * with no widget involved. parseBandPlan and loadBandPlan produce a BandPlan; privilegeChart then
 * calls bandBars, which picks and stacks one bar per band, and segmentOn, which maps each class
 * range onto its band's bar in pixels. formatKilohertz writes every frequency the chart shows. The
 * only state is the records vector, which is passed in and never changed, so a chart can be
 * recomputed for any letter or window size in any order.
 */
#include "auxwin/band_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/data_file.h"
#include "core/number_text.h"
#include "core/record_file.h"

namespace topband {
namespace {

// Two hundred records of a few dozen bytes each; anything far larger is not a band plan.
constexpr std::uintmax_t kMaxBandPlanBytes = 64u << 10;
// Band, class, mode, low and high, in that order, so values[3] and values[4] are the kHz edges.
constexpr std::size_t kValuesPerRecord = 5;

// Shares of the window's inner size.
constexpr double kBarLeft = 0.1, kBarWidth = 0.85, kBarHeight = 0.04;
constexpr double kNameBoxLeft = 0.04, kNameBoxWidth = 0.05;
// The bars take this share of the room below the header line.
constexpr double kBarSpread = 0.8;

std::string recordError(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

// A value whose magnitude exceeds the largest float is refused here, so the cast below stays in
// range.
std::optional<float> singlePrecision(const std::string& text) {
    const std::optional<double> value = parseNumber(text);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

// One record of five values on one line; nothing, with `error` set, when the line holds another
// number of values or a bad number.
std::optional<BandPlanRecord> readRecord(RecordReader& reader, std::string& error) {
    std::array<std::string, kValuesPerRecord> values;
    // The line of the record's first value, so an error names where the record began.
    int line = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::optional<std::string> value = reader.text();
        if (!value) {
            error = reader.error();
            return std::nullopt;
        }
        if (i == 0) line = reader.line();
        values[i] = std::move(*value);
        const bool last = i + 1 == values.size();
        // lineEnded must be false after values one to four and true only after the fifth; a short
        // line fails at the value it stops on, and a long one fails at the fifth.
        if (reader.lineEnded() != last) {
            error = recordError(line, last ? "the record holds more than five values"
                                           : "the record holds " + std::to_string(i + 1) + " of the five values");
            return std::nullopt;
        }
    }
    const std::optional<float> low = singlePrecision(values[3]), high = singlePrecision(values[4]);
    if (!low || !high) {
        // When low failed its text is quoted, otherwise high's. If both fail, only low is named.
        error = recordError(line, "\"" + values[low ? 4 : 3] + "\" is not a frequency in kHz");
        return std::nullopt;
    }
    return BandPlanRecord{std::move(values[0]), std::move(values[1]), std::move(values[2]), *low, *high};
}

std::string rangeText(float low, float high) { return formatKilohertz(low) + " - " + formatKilohertz(high); }

// The first record of the band: its "O" record in a well-formed file.
const BandPlanRecord* bandEdges(const std::vector<BandPlanRecord>& records, const std::string& band) {
    // Records of one band stand together and begin with their "O" record, so the first match is
    // the edges.
    const auto it = std::ranges::find(records, band, &BandPlanRecord::band);
    return it == records.end() ? nullptr : &*it;
}

// Does the band whose "O" record stands at `edges` hold a record of the letter? Its records are
// those that follow up to the first of another band.
bool bandHoldsClass(const std::vector<BandPlanRecord>& records, std::size_t edges, std::string_view letter) {
    // The scan stops at the first record of another band, so a class record of this band that
    // stands apart from its block is not seen.
    for (std::size_t i = edges + 1; i < records.size() && records[i].band == records[edges].band; ++i)
        if (records[i].licenceClass == letter) return true;
    return false;
}

std::vector<BandBar> bandBars(const std::vector<BandPlanRecord>& records, std::string_view letter,
                              const ChartArea& area) {
    std::vector<BandBar> bars;
    for (std::size_t i = 0; i < records.size() && bars.size() < kMaxChartBars; ++i) {
        const BandPlanRecord& record = records[i];
        // Only "O" records start a bar, and only when their band holds the letter. For that band
        // bandEdges cannot return null, since this very record matches it.
        if (record.licenceClass != kBandEdgesClass || !bandHoldsClass(records, i, letter)) continue;
        const BandPlanRecord& edges = *bandEdges(records, record.band);
        bars.push_back(
            {record.band, edges.low, edges.high, {}, {}, record.band + "  " + rangeText(record.low, record.high)});
    }
    if (bars.empty()) return bars;
    // The room below the line is split evenly and bar k sits at (k + 1) spacings. Example: height
    // 600, lineY 120 and 4 bars give spacing 0.8 × 480 / 4 = 96, so the tops are 216, 312, 408 and
    // 504, each bar 24 high.
    const double spacing = kBarSpread * (area.height - area.lineY) / static_cast<double>(bars.size());
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const double top = area.lineY + static_cast<double>(k + 1) * spacing;
        const double height = area.height * kBarHeight;
        bars[k].bar = {area.width * kBarLeft, top, area.width * kBarWidth, height};
        bars[k].nameBox = {area.width * kNameBoxLeft, top, area.width * kNameBoxWidth, height};
    }
    return bars;
}

// Cuts the record's range to the band's edges and maps it onto the bar linearly; nothing is
// returned for a band of no width or a range lying wholly outside it. The negated comparisons also
// reject NaN edges.
std::optional<PrivilegeSegment> segmentOn(const BandBar& bar, std::size_t barIndex, const BandPlanRecord& record) {
    const double bandLow = bar.low, bandHigh = bar.high;
    const double low = std::max<double>(record.low, bandLow), high = std::min<double>(record.high, bandHigh);
    if (!(bandHigh > bandLow) || !(high > low)) return std::nullopt;
    const double share = bar.bar.width / (bandHigh - bandLow);
    const bool cw = record.mode == kCwMode;
    PrivilegeSegment segment;
    segment.bar = barIndex;
    // Judged on the record's own range before cutting, so a channel stays a channel even when it
    // reaches past the band.
    segment.channel = record.high - record.low <= kMaxChannelKilohertz;
    double left = bar.bar.left + share * (low - bandLow), width = share * (high - low);
    // Example: an 800 px bar over a 500 kHz band gives 1.6 px per kHz, so a 2.8 kHz channel is
    // 4.48 px. It is widened to 8 px about its centre and clamped so it stays inside the bar.
    if (segment.channel) {
        const double least = bar.bar.width * kMinSegmentShare;
        if (width < least) {
            const double centre = left + width / 2;
            width = least;
            left = std::clamp(centre - least / 2, bar.bar.left, bar.bar.left + bar.bar.width - least);
        }
    }
    segment.rect = {left, bar.bar.top, width, bar.bar.height};
    segment.low = formatKilohertz(record.low);
    segment.high = formatKilohertz(record.high);
    const std::string range = segment.low + " - " + segment.high;
    const std::string mode = cw ? "CW  " : "PH  ";
    if (segment.channel) {
        segment.caption = formatKilohertz((record.low + record.high) / 2);
        segment.toolTip = mode + "channel " + segment.caption + " (" + range + ")";
    } else {
        segment.caption = range;
        segment.toolTip = mode + range;
    }
    segment.background = cw ? kCwColour : kPhoneColour;
    segment.text = cw ? kWhite : kBlack;
    return segment;
}

}  // namespace

// The first line must hold exactly one field, the effective date. Records follow until the end of
// the text or the first failure.
BandPlan parseBandPlan(std::string_view content) {
    BandPlan plan;
    RecordReader reader(withoutByteOrderMark(content));
    if (reader.atEnd()) {
        plan.error = "the file is empty";
        return plan;
    }
    std::optional<std::string> date = reader.text();
    if (!date) {
        plan.error = reader.error();
        return plan;
    }
    if (!reader.lineEnded()) {
        plan.error = recordError(reader.line(), "the first line holds more than the effective date");
        return plan;
    }
    plan.effectiveDate = std::move(*date);
    while (!reader.atEnd()) {
        // Checked before each read, so 200 records pass and only a 201st fails.
        if (plan.records.size() == kMaxBandPlanRecords) {
            plan.error = "the file holds more than " + std::to_string(kMaxBandPlanRecords) + " records";
            return plan;
        }
        // readRecord writes its failure straight into plan.error, and the records read so far are
        // kept.
        std::optional<BandPlanRecord> record = readRecord(reader, plan.error);
        if (!record) return plan;
        plan.records.push_back(std::move(*record));
    }
    return plan;
}

BandPlan loadBandPlan(const Files& files, const std::string& workingFolder) {
    const DataFileText read = readDataFile(files, {workingFolder}, kBandPlanFileName, kMaxBandPlanBytes);
    // An empty path from readDataFile is reported as the file not being in the working folder. The
    // three braces are the date, the records and the error.
    if (read.path.empty()) return {{}, {}, std::string(kBandPlanFileName) + " is not in " + workingFolder};
    if (!read.content) return {{}, {}, read.error};
    BandPlan plan = parseBandPlan(*read.content);
    // Only a parse failure gets the path in front; a read failure keeps readDataFile's own text.
    if (!plan.error.empty()) plan.error = read.path + ", " + plan.error;
    return plan;
}

// std::to_chars does not depend on the locale, which keeps the output the same everywhere.
std::string formatKilohertz(float kilohertz) {
    std::array<char, 64> buffer{};
    const auto [end, failed] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), double{kilohertz}, std::chars_format::fixed, 3);
    if (failed != std::errc()) return {};
    std::string text(buffer.data(), end);
    // A leading minus is skipped, so the zero test and the commas apply to the digits alone.
    const std::size_t digitsStart = text.front() == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    // "#" before the point: a value below 1 has no leading zero.
    if (point == digitsStart + 1 && text[digitsStart] == '0') text.erase(digitsStart, 1);
    // Commas go in every three digits leftwards from the point. Example: "1800.000" gets one at
    // index 1, giving "1,800.000"; "-1800.000" becomes "-1,800.000". After the zero is removed,
    // "0.500" becomes ".500".
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(text.find('.')) - 3;
         at > static_cast<std::ptrdiff_t>(digitsStart); at -= 3)
        text.insert(static_cast<std::size_t>(at), 1, ',');
    return text;
}

PrivilegeChart privilegeChart(const std::vector<BandPlanRecord>& records, std::string_view letter,
                              const ChartArea& area) {
    PrivilegeChart chart;
    // The bars come first because each segment needs its bar's geometry and index.
    chart.bars = bandBars(records, letter, area);
    for (const BandPlanRecord& record : records) {
        if (record.licenceClass != letter) continue;
        // A record whose band has no bar, such as one beyond the twentieth bar, yields no segment.
        for (std::size_t k = 0; k < chart.bars.size(); ++k)
            if (chart.bars[k].band == record.band)
                if (auto segment = segmentOn(chart.bars[k], k, record)) chart.segments.push_back(std::move(*segment));
    }
    return chart;
}

}  // namespace topband
