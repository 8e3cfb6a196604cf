/*
 * Checks the colour helpers on colours packed as 0x00BBGGRR integers, as kNavy shows.
 * contrastRatio must give the usual figures; readableOn must leave text that is already readable
 * as it is, and otherwise move it only just past kReadableContrast while keeping a grey grey and a
 * red red. sectionLabelColours must give text and cell colours for the worked and unworked states
 * whose cells differ by at least kDistinctStates and whose text is readable on its own cell,
 * whatever colours the operator chose.
 */
#include "mainwin/readable_colour.h"

#include <gtest/gtest.h>

namespace topband {
namespace {

constexpr std::int32_t kLightGrey = 0xC0C0C0;
// Only the top byte is set, which is blue in this packing.
constexpr std::int32_t kNavy = 0x800000;  // 0x00BBGGRR

// Take out one colour byte from the 0x00BBGGRR packing.
std::int32_t red(std::int32_t bgr) { return bgr & 0xFF; }
std::int32_t green(std::int32_t bgr) { return (bgr >> 8) & 0xFF; }
std::int32_t blue(std::int32_t bgr) { return (bgr >> 16) & 0xFF; }

TEST(ReadableColour, ContrastRatiosAreTheUsualOnes) {
    // The two ends of the ratio scale: black on white gives 21, and a colour on itself gives 1.
    EXPECT_NEAR(contrastRatio(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(0x808080, 0x808080), 1, 1e-9);
    EXPECT_NEAR(contrastRatio(0x808080, kLightGrey), 2.17, 0.01);  // the default unworked grey
}

TEST(ReadableColour, ColoursAreChangedOnlyAsFarAsTheContrastNeeds) {
    const struct {
        const char* what;
        std::int32_t text;
        std::int32_t cell;
    } cases[] = {
        {"default unworked grey on the grey cell", 0x808080, kLightGrey},
        {"default worked dark red on the grey cell", 0x0000C0, kLightGrey},
        {"a pale yellow on the grey cell", 0x80FFFF, kLightGrey},
        {"grey on a navy cell", 0x808080, kNavy},
        {"already readable black", 0x000000, kLightGrey},
        {"already readable white on navy", 0xFFFFFF, kNavy},
    };
    for (const auto& c : cases) {
        const std::int32_t shown = readableOn(c.text, c.cell);
        EXPECT_GE(contrastRatio(shown, c.cell), kReadableContrast) << c.what;
        // Text that already reaches the readable ratio is returned unchanged.
        if (contrastRatio(c.text, c.cell) >= kReadableContrast) {
            EXPECT_EQ(shown, c.text) << c.what;
            continue;
        }
        // A changed colour lands less than 0.2 above the threshold, so it was moved only as far as
        // needed.
        EXPECT_LT(contrastRatio(shown, c.cell), kReadableContrast + 0.2) << c.what << ": changed more than needed";
    }
    // A grey stays a grey, a red stays a red.
    const std::int32_t grey = readableOn(0x808080, kLightGrey);
    EXPECT_TRUE(red(grey) == green(grey) && green(grey) == blue(grey));
    EXPECT_LT(red(grey), 0x80);
    const std::int32_t darkRed = readableOn(0x0000C0, kLightGrey);
    EXPECT_GT(red(darkRed), 0);
    EXPECT_EQ(green(darkRed), 0);
    EXPECT_EQ(blue(darkRed), 0);
    // On a dark cell the same grey is made lighter instead.
    EXPECT_GT(red(readableOn(0x808080, kNavy)), 0x80) << "lighter on a dark cell";
}

// Even identical colours for both states, or colours that differ only in hue, must give cells that
// can be told apart by lightness alone.
TEST(SectionLabelColours, WorkedAndUnworkedDifferInLightnessWhateverTheOperatorsColours) {
    const struct {
        const char* what;
        std::int32_t worked;
        std::int32_t unworked;
    } cases[] = {
        {"the defaults, dark red and grey", 192, 8421504},
        {"red and green, alike under a red-green deficiency", 0x0000FF, 0x00FF00},
        {"the same yellow for both", 0x00FFFF, 0x00FFFF},
        {"the cell's own grey for both", kLightGrey, kLightGrey},
        {"white worked, black unworked", 0xFFFFFF, 0x000000},
        {"black worked, white unworked", 0x000000, 0xFFFFFF},
        {"navy worked", kNavy, 0x808080},
    };
    for (const auto& c : cases) {
        const LabelColours worked = sectionLabelColours(true, c.worked, c.unworked, kLightGrey);
        const LabelColours unworked = sectionLabelColours(false, c.worked, c.unworked, kLightGrey);
        EXPECT_GE(contrastRatio(worked.cell, unworked.cell), kDistinctStates) << c.what;
        EXPECT_GE(contrastRatio(worked.text, worked.cell), kReadableContrast) << c.what;
        EXPECT_GE(contrastRatio(unworked.text, unworked.cell), kReadableContrast) << c.what;
    }
    // A colour that already stands out is the cell as the operator chose it.
    EXPECT_EQ(sectionLabelColours(true, kNavy, 0, kLightGrey).cell, kNavy);
}

}  // namespace
}  // namespace topband
