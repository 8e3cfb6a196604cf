#pragma once
// The radio's frequency stored with a contact: kHz with one decimal ("1832.5"), the same under
// every locale, and the forms the exports write it in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace topband {

// The contest band, in kHz: a contact stored outside it is worth a warning.
inline constexpr std::int64_t kBandLowKhz = 1800;
inline constexpr std::int64_t kBandHighKhz = 2000;

// A frequency in Hz as stored: kHz rounded to one decimal ("1832.5"); nothing for a frequency
// no radio could be on (zero, negative, above 1 THz).
std::optional<std::string> storedFrequencyText(std::int64_t hz);

// The stored text in tenths of a kHz: digits, with at most one decimal after a ".", at most
// nine digits before it and never zero. Nothing for any other text.
std::optional<std::int64_t> frequencyTenths(std::string_view text);

// What an operator typed as a frequency in kHz ("1832,5", " 1832.55 ") in the stored form,
// rounded to one decimal; nothing when it is no frequency.
std::optional<std::string> typedFrequencyText(std::string_view text);

// Within kBandLowKhz..kBandHighKhz, both included.
bool inContestBand(std::int64_t tenthsOfKhz);

// Whole kHz, the decimal dropped ("1832"), for a Cabrillo QSO line.
std::string wholeKhzText(std::int64_t tenthsOfKhz);

// MHz without trailing zeros ("1.8325", "1.83"), for an ADIF FREQ field.
std::string megahertzText(std::int64_t tenthsOfKhz);

}  // namespace topband
