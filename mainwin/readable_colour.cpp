/*
 * Measures the contrast of colours packed as 0x00BBGGRR integers and shifts a colour only as far
 * as it needs to read on a cell. A colour is unpacked into red, green and blue, its relative
 * luminance is taken with the sRGB curve and weights, and two luminances, each plus 0.05, give the
 * ratio. readableOn mixes the text colour towards black or white by a share found by halving.
 * sectionLabelColours applies this to the worked cell against the grey cell and to the unworked
 * text.
 */
#include "mainwin/readable_colour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace topband {
namespace {

using Channels = std::array<double, 3>;  // red, green, blue, 0..255

// Red is the low byte: 0x0000FF gives the channels {255, 0, 0}.
Channels channelsOf(std::int32_t bgr) {
    const auto value = static_cast<std::uint32_t>(bgr);
    return {static_cast<double>(value & 0xFF), static_cast<double>((value >> 8) & 0xFF),
            static_cast<double>((value >> 16) & 0xFF)};
}

std::int32_t bgrOf(const Channels& c) {
    // Each channel is clamped and rounded before packing, so a mix beyond 0..255 cannot spill into
    // the next byte.
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return static_cast<std::int32_t>(channel(c[0]) | channel(c[1]) << 8 | channel(c[2]) << 16);
}

double luminance(const Channels& c) {
    const auto linear = [](double v) {
        const double s = v / 255;
        // A channel of 128 gives s ≈ 0.502 and a linear value ≈ 0.216.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

// The order of the arguments does not matter: white on black gives 1.05 / 0.05 = 21, and equal
// colours give 1.
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The colour `share` of the way from `from` towards `to`.
Channels mixed(const Channels& from, const Channels& to, double share) {
    return {from[0] + (to[0] - from[0]) * share, from[1] + (to[1] - from[1]) * share,
            from[2] + (to[2] - from[2]) * share};
}

}  // namespace

double contrastRatio(std::int32_t a, std::int32_t b) {
    return ratio(luminance(channelsOf(a)), luminance(channelsOf(b)));
}

std::int32_t readableOn(std::int32_t text, std::int32_t cell, double contrast) {
    if (contrastRatio(text, cell) >= contrast) return text;
    const Channels from = channelsOf(text);
    const double cellLuminance = luminance(channelsOf(cell));
    // Towards black on a light cell, towards white on a dark one: whichever can reach the ratio.
    const Channels black{0, 0, 0}, white{255, 255, 255};
    // ratio(0, L) is the most black can reach and ratio(1, L) the most white can. A cell of
    // luminance 0.5 gives 11 against black and about 1.9 against white, so black is chosen.
    const Channels& to = ratio(0, cellLuminance) >= ratio(1, cellLuminance) ? black : white;
    // The least change that reads: halve the interval until the step is below one level.
    double low = 0, high = 1;
    // Sixteen halvings leave the interval under 1/65536, below one of 255 levels. high is always a
    // share that passed, or 1, the pure black or white.
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        if (contrastRatio(bgrOf(mixed(from, to, middle)), cell) >= contrast)
            high = middle;
        else
            low = middle;
    }
    // Uses high, not middle, so the result is the smallest share tested that reached the contrast.
    return bgrOf(mixed(from, to, high));
}

LabelColours sectionLabelColours(bool worked, std::int32_t workedColour, std::int32_t unworkedColour,
                                 std::int32_t greyCell) {
    if (!worked) return {greyCell, readableOn(unworkedColour, greyCell)};
    // The worked cell need only differ from the grey cell by 3 : 1, not 4.5 : 1; its text is then
    // white or black, whichever contrasts more with it.
    const std::int32_t cell = readableOn(workedColour, greyCell, kDistinctStates);
    constexpr std::int32_t black = 0, white = 0xFFFFFF;
    return {cell, contrastRatio(white, cell) >= contrastRatio(black, cell) ? white : black};
}

}  // namespace topband
