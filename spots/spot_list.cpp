/*
 * Turns spot kilohertz text into megahertz for the store and the list, and builds list rows.
 * spotMegahertz screens the text, megahertzText prints the accepted value through plainDecimal,
 * and spotListRow uses skimmerComment in place of the line's comment for entries heard by
 * skimmers.
 */
#include "spots/spot_list.h"

#include <charconv>
#include <cmath>

#include "core/number_text.h"

namespace topband {
namespace {

// Plain decimal notation rounded to 15 significant digits, so that 1800.1 kHz reads 1.8001
// and not the 1.8000999999999998 the binary division leaves.
std::string plainDecimal(double value) {
    char scientific[32];
    // Fourteen digits after the point plus the leading one make 15 significant digits: 1800.1 /
    // 1000 gives "1.80010000000000e+00".
    const auto written =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 14);
    const std::string_view text(scientific, static_cast<std::size_t>(written.ptr - scientific));
    // "d.ddddddddddddddde±x"
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // The '+' is skipped because from_chars does not accept it, while a '-' is kept.
    const std::string_view exponentText = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string whole, fraction;
    if (exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        // Zeros are appended when the exponent reaches past the 15 digits, as for 1.0e+15.
        digits.resize(std::max(digits.size(), wholeDigits), '0');
        whole = digits.substr(0, wholeDigits);
        fraction = digits.substr(wholeDigits);
    } else {
        whole = "0";
        // A negative exponent puts -exponent - 1 zeros before the digits: 0.0125 has digits 125…
        // and exponent -2, giving "0.0125" once trailing zeros go.
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

}  // namespace

std::optional<double> spotMegahertz(std::string_view kilohertzText) {
    const auto kilohertz = parseNumber(kilohertzText);
    // The negated comparison turns away NaN as well as zero and negative values; "1825.0" gives
    // 1.825.
    if (!kilohertz || !(*kilohertz > 0)) return std::nullopt;
    const double megahertz = *kilohertz / 1000;
    // The store keeps a float: what would not fit, or would round to nothing, is no frequency.
    const auto stored = static_cast<float>(megahertz);
    // A value too large for a float becomes infinite, and a very small one rounds to zero; both
    // are refused.
    if (!std::isfinite(stored) || !(stored > 0)) return std::nullopt;
    return megahertz;
}

std::string megahertzText(std::string_view kilohertzText) {
    const auto megahertz = spotMegahertz(kilohertzText);
    return megahertz ? plainDecimal(*megahertz) : std::string();
}

std::string skimmerComment(const Spot& entry, std::string_view remark) {
    const std::size_t count = entry.skimmers.size();
    // Three skimmers with 30 dB, 23 WPM and the remark CQ read "3 skimmers  30 dB  23 WPM  CQ"; a
    // single one reads "1 skimmer".
    std::string text = std::to_string(count) + (count == 1 ? " skimmer" : " skimmers");
    if (entry.snrDb) text += "  " + std::to_string(*entry.snrDb) + " dB";
    if (entry.wpm) text += "  " + std::to_string(*entry.wpm) + " WPM";
    if (!remark.empty()) text += "  " + std::string(remark);
    return text;
}

SpotListRow spotListRow(std::string_view call, std::string_view mhzText, std::string_view country,
                        const SpotLineItems& items, const Spot& entry) {
    // The fourth field is left empty; skimmer entries get the built comment, all others the line's
    // own comment.
    return {std::string(call),
            std::string(mhzText),
            std::string(country),
            std::string(),
            entry.fromSkimmers() ? skimmerComment(entry, items.remark) : items.comment,
            items.extra,
            items.time,
            items.spotter};
}

}  // namespace topband
