#pragma once
// The frequency-privileges chart without its window: the file BandPlan.txt of band edges and
// licence-class ranges, and where the bars, name boxes and segments of one class go. The
// window only creates labels where these say.
//
// BandPlan.txt: the first line is one field, the date the frequencies are effective from; every
// further line a record "band","class","mode",low,high in kHz. Each band begins with its "O"
// record, its edges; its class records follow.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/working_files.h"
#include "platform/files.h"

namespace topband {

inline constexpr std::size_t kMaxBandPlanRecords = 200;
// More bars than this would be too thin to read.
inline constexpr std::size_t kMaxChartBars = 20;
inline constexpr std::string_view kBandEdgesClass = "O";
inline constexpr std::string_view kCwMode = "CW";
// A range no wider than this is a channel (60 m: 2.8 kHz about a centre frequency): it is named
// by its centre and drawn at least kMinSegmentShare of its bar wide, so that it stays visible.
inline constexpr float kMaxChannelKilohertz = 3;
inline constexpr double kMinSegmentShare = 0.01;

inline constexpr const char* kBandDataNotAvailableTitle = "Band Data Not Available.";
inline constexpr const char* kBandDataNotAvailableText = "Band data not available.";
inline constexpr const char* kEffectivePrefix = "Frequencies Effective: ";

struct BandPlanRecord {
    std::string band;          // "160M"; the records of one band stand together
    std::string licenceClass;  // "N", "T", "P", "G", "A", "E", or "O" for the band's edges
    std::string mode;          // "CW" for a CW range; any other text is a phone range
    float low = 0, high = 0;   // kHz
};

struct BandPlan {
    std::string effectiveDate;
    std::vector<BandPlanRecord> records;  // those read before any failure
    std::string error;                    // why the file could not be read to its end; empty when it was
};

// Reads the records in order and stops at the first that cannot be read: a line that does not
// hold five values, a number that is not one (or too large for single precision), or a record
// beyond the 200th. The records before it are kept.
BandPlan parseBandPlan(std::string_view content);

// BandPlan.txt in the working folder; a missing or unreadable file is a failure like a damaged one.
BandPlan loadBandPlan(const Files& files, const std::string& workingFolder);

struct LicenceClass {
    const char* button;
    const char* heading;
    const char* letter;
};

// The six class buttons, in their order on the window.
inline constexpr std::array<LicenceClass, 6> kLicenceClasses{{
    {"Novice", "Novice Frequency Privileges", "N"},
    {"Technician", "Technician Frequency Privileges", "T"},
    {"Tech +", "Technician Plus Frequency Privileges", "P"},
    {"General", "General Frequency Privileges", "G"},
    {"Advanced", "Advanced Frequency Privileges", "A"},
    {"Extra", "Extra Frequency Privileges", "E"},
}};
// The class the window opens on.
inline constexpr const LicenceClass& kOpeningClass = kLicenceClasses[5];

// kHz with "," between thousands and three decimals ("#,###.##0"): "1,800.000", the same under
// every locale.
std::string formatKilohertz(float kilohertz);

struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kCwColour{0, 0, 255};
inline constexpr Rgb kPhoneColour{0, 255, 0};
inline constexpr Rgb kBandNameColour{255, 255, 0};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// The window's inner size and the height of the line under its header, in pixels.
struct ChartArea {
    double width = 0, height = 0, lineY = 0;
};

struct ChartRect {
    double left = 0, top = 0, width = 0, height = 0;
};

struct BandBar {
    std::string band;
    float low = 0, high = 0;  // the band's edges, which the bar spans
    ChartRect bar;
    ChartRect nameBox;  // the band's name, left of the bar
    std::string toolTip;
};

struct PrivilegeSegment {
    std::size_t bar = 0;  // index into the chart's bars
    ChartRect rect;
    std::string low, high;  // the range's edges as formatKilohertz writes them
    bool channel = false;   // no wider than kMaxChannelKilohertz
    std::string caption;    // "low - high"; a channel's centre
    std::string toolTip;    // "CW  low - high" or "PH  low - high"; "PH  channel centre (low - high)"
    Rgb background, text;
};

struct PrivilegeChart {
    std::vector<BandBar> bars;               // top to bottom, in the file's band order
    std::vector<PrivilegeSegment> segments;  // in file order: a later one is drawn in front
};

// The chart of one class letter: one bar for each band that holds a record of the letter (at
// most the first kMaxChartBars of them), spread below the header line, and on each bar one
// segment for each of those records, in proportion to the band's edges; a channel is widened
// about its centre to the least width, inside its bar. A band whose edges leave no width gets its
// bar but no segments; a range reaching past the band's edges is cut at them.
PrivilegeChart privilegeChart(const std::vector<BandPlanRecord>& records, std::string_view letter,
                              const ChartArea& area);

}  // namespace topband
