/*
 * Tests how a frequency becomes the text a log record stores, how that text is read back as tenths
 * of a kilohertz, how operator input is rounded into it, and the export forms and band check built
 * on tenths. The stored form has exactly one decimal. A refused input gives a result that tests
 * false.
 */
#include <gtest/gtest.h>

#include "core/contact_frequency.h"

namespace topband {
namespace {

TEST(ContactFrequency, HzAreStoredAsKhzWithOneDecimal) {
    EXPECT_EQ(storedFrequencyText(1'832'500), "1832.5");
    // Half a tenth rounds up: 1'832'549 Hz is 1832.549 kHz and stays 1832.5, while 1'832'550 Hz
    // reaches 1832.6.
    EXPECT_EQ(storedFrequencyText(1'832'549), "1832.5");
    EXPECT_EQ(storedFrequencyText(1'832'550), "1832.6");
    EXPECT_EQ(storedFrequencyText(1'800'000), "1800.0");
    EXPECT_EQ(storedFrequencyText(145'000'000), "145000.0");
    EXPECT_FALSE(storedFrequencyText(0));
    EXPECT_FALSE(storedFrequencyText(-1'832'500));
    EXPECT_FALSE(storedFrequencyText(40));
    EXPECT_FALSE(storedFrequencyText(2'000'000'000'000));
}

TEST(ContactFrequency, OnlyTheStoredFormReadsBack) {
    EXPECT_EQ(frequencyTenths("1832.5"), 18325);
    EXPECT_EQ(frequencyTenths("1832"), 18320);
    // Nine whole-kHz digits is the widest form accepted; the ten-digit "1000000000" below is
    // refused.
    EXPECT_EQ(frequencyTenths("999999999.9"), 9'999'999'999);
    for (const char* refused : {"", ".5", "1832.", "1832.55", "1832,5", "-1832.5", "+1832", " 1832", "1832 ", "0.0",
                                "1e3", "1000000000", "18a2", "1832.x"})
        EXPECT_FALSE(frequencyTenths(refused)) << refused;
}

// The edit window takes what the operator types, with a comma as the decimal mark too.
TEST(ContactFrequency, TypedFrequenciesAreRoundedToTheStoredForm) {
    EXPECT_EQ(typedFrequencyText("1832,5"), "1832.5");
    // Blanks around the value are trimmed, and 1832.46 rounds to one decimal as 1832.5.
    EXPECT_EQ(typedFrequencyText(" 1832.46 "), "1832.5");
    EXPECT_EQ(typedFrequencyText("1832"), "1832.0");
    for (const char* refused : {"", "abc", "-1832", "1.8e3", "1832.5.1", "0", "99999999999999999999", ","})
        EXPECT_FALSE(typedFrequencyText(refused)) << refused;
}

TEST(ContactFrequency, ExportFormsAndTheBand) {
    // Whole kHz drops the tenth without rounding: 18325 tenths gives 1832.
    EXPECT_EQ(wholeKhzText(18325), "1832");
    EXPECT_EQ(wholeKhzText(18000), "1800");
    EXPECT_EQ(megahertzText(18325), "1.8325");
    // Trailing zeros go, and so does the point itself: 18300 tenths is 1.8300 MHz, written "1.83",
    // and 20000 tenths is "2".
    EXPECT_EQ(megahertzText(18300), "1.83");
    EXPECT_EQ(megahertzText(18001), "1.8001");
    EXPECT_EQ(megahertzText(20000), "2");
    EXPECT_EQ(megahertzText(35250), "3.525");
    // The band is 18000 to 20000 tenths, that is 1800.0 to 2000.0 kHz, with both ends included.
    EXPECT_TRUE(inContestBand(18000));
    EXPECT_TRUE(inContestBand(20000));
    EXPECT_FALSE(inContestBand(17999));
    EXPECT_FALSE(inContestBand(20001));
}

}  // namespace
}  // namespace topband
