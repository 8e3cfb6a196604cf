#pragma once
// Colours an operator can read at a glance: the section labels keep the colours the operator
// chose, made only as much darker (or lighter, on a dark cell) as a contrast of 4.5 : 1 against
// their cell needs, and worked and unworked sections differ in lightness, not only in hue.
#include <cstdint>

namespace topband {

inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours (0x00BBGGRR), 1 to 21, from their relative luminance.
double contrastRatio(std::int32_t a, std::int32_t b);

// The contrast by which two states of one label (a worked and an unworked section) must differ,
// so that lightness alone tells them apart, whatever the eye makes of hue.
inline constexpr double kDistinctStates = 3;

// `text` if it stands out from `cell` by at least `contrast`, else the closest colour of the
// same hue that does.
std::int32_t readableOn(std::int32_t text, std::int32_t cell, double contrast = kReadableContrast);

// A section label's cell and text. An unworked section is the unworked colour on the grey cell;
// a worked one fills its cell with the worked colour, made as much darker as it needs to stand
// out from the grey cell by kDistinctStates, and writes on it in white or black, whichever reads
// better. Both texts read at kReadableContrast against their cells.
struct LabelColours {
    std::int32_t cell;
    std::int32_t text;
};
LabelColours sectionLabelColours(bool worked, std::int32_t workedColour, std::int32_t unworkedColour,
                                 std::int32_t greyCell);

}  // namespace topband
