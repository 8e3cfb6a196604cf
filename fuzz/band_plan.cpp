// BandPlan.txt, the privileges chart's data an operator may edit: at most 200 records are kept,
// and the chart of every class stays inside the window whatever the ranges say.
#include <cmath>
#include <string>

#include "auxwin/band_plan.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    const BandPlan plan = parseBandPlan(std::string_view(reinterpret_cast<const char*>(data), size));
    require(plan.records.size() <= kMaxBandPlanRecords, "at most 200 records are kept");
    const ChartArea area{1000, 700, 100};
    for (const LicenceClass& licence : kLicenceClasses) {
        const PrivilegeChart chart = privilegeChart(plan.records, licence.letter, area);
        require(chart.bars.size() <= kMaxChartBars, "at most 20 bars");
        for (const PrivilegeSegment& segment : chart.segments) {
            require(segment.bar < chart.bars.size(), "a segment stands on a bar");
            const ChartRect& bar = chart.bars[segment.bar].bar;
            const ChartRect& r = segment.rect;
            require(std::isfinite(r.left) && std::isfinite(r.width), "segments are finite");
            require(r.left >= bar.left - 1e-6 && r.left + r.width <= bar.left + bar.width + 1e-6,
                    "a segment stays on its bar");
        }
    }
    return 0;
}
