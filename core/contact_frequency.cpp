/*
 * Converts frequencies between Hz, typed text, the stored text of kHz with one decimal, and tenths
 * of a kHz, and formats tenths for the exports. typedFrequencyText parses kHz and then goes
 * through storedFrequencyText, so both give the same stored form.
 */
#include "core/contact_frequency.h"

#include "core/number_text.h"

namespace topband {
namespace {

constexpr std::int64_t kMaxTenths = 9'999'999'999;  // nine digits of kHz and one decimal

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> storedFrequencyText(std::int64_t hz) {
    if (hz <= 0 || hz > 1'000'000'000'000) return std::nullopt;
    // Rounds half up to 100 Hz: 1,832,450 Hz gives 18325 tenths, "1832.5". Between 1 and 49 Hz the
    // result is 0 and is refused below.
    const std::int64_t tenths = (hz + 50) / 100;
    if (tenths == 0) return std::nullopt;
    // The decimal is always written, so 1,832,000 Hz gives "1832.0".
    return formatInteger(tenths / 10) + "." + formatInteger(tenths % 10);
}

std::optional<std::int64_t> frequencyTenths(std::string_view text) {
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view decimal = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // Nine whole digits at most keeps the value within kMaxTenths.
    if (whole.empty() || whole.size() > 9 || decimal.size() > 1) return std::nullopt;
    // A "." with no digit after it, as in "1832.", is refused.
    if (dot != std::string_view::npos && decimal.empty()) return std::nullopt;
    std::int64_t tenths = 0;
    for (const char c : whole) {
        if (!isDigit(c)) return std::nullopt;
        tenths = tenths * 10 + (c - '0');
    }
    tenths *= 10;
    if (!decimal.empty()) {
        if (!isDigit(decimal[0])) return std::nullopt;
        tenths += decimal[0] - '0';
    }
    if (tenths == 0 || tenths > kMaxTenths) return std::nullopt;
    return tenths;
}

std::optional<std::string> typedFrequencyText(std::string_view text) {
    std::string plain(trimBlanks(text));
    for (char& c : plain)
        if (c == ',') c = '.';
    const auto dot = plain.find('.');
    std::size_t digits = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i == dot) continue;
        // A sign, a blank inside the text or a second "." fails here.
        if (!isDigit(plain[i])) return std::nullopt;
        ++digits;
    }
    if (digits == 0 || digits > 15) return std::nullopt;
    const auto khz = parseNumber(plain);
    if (!khz) return std::nullopt;
    // Example: kHz times 1000 plus 0.5, truncated, gives the nearest Hz, so "1832,55" becomes
    // 1,832,550 Hz and then "1832.6".
    return storedFrequencyText(static_cast<std::int64_t>(*khz * 1000.0 + 0.5));
}

bool inContestBand(std::int64_t tenthsOfKhz) {
    return tenthsOfKhz >= kBandLowKhz * 10 && tenthsOfKhz <= kBandHighKhz * 10;
}

std::string wholeKhzText(std::int64_t tenthsOfKhz) { return formatInteger(tenthsOfKhz / 10); }

std::string megahertzText(std::int64_t tenthsOfKhz) {
    // Example: 10050 tenths gives decimals "50", padded to "0050" and trimmed to "005", then whole
    // "1", so "1.005". 18300 tenths gives "1.83".
    std::string decimals = formatInteger(tenthsOfKhz % 10'000);
    decimals.insert(0, 4 - decimals.size(), '0');
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    const std::string whole = formatInteger(tenthsOfKhz / 10'000);
    return decimals.empty() ? whole : whole + "." + decimals;
}

}  // namespace topband
