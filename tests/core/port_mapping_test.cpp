/*
 * Tests how port settings map to hardware. parseParallelAddress reads a parallel base address from
 * text, and controlRegisterOf derives the control register from that base. serialPortDevice and
 * describeSerialPort turn a COM number into a device path, using a fake settings store.
 */
#include "core/port_mapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "tests/fakes/fake_settings_store.h"
#include "tests/support/case_printing.h"

namespace topband {
namespace {

struct AddressCase {
    std::string text;
    std::optional<int> base;
};
// Lets gtest print each case as its quoted text and the expected base, or none when parsing must
// fail.
void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << testing::quoted(c.text) << " -> " << (c.base ? std::to_string(*c.base) : "none");
}

class ParallelAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ParallelAddress, ParsesHexadecimalAfterAmpersandHOrDecimal) {
    EXPECT_EQ(parseParallelAddress(GetParam().text), GetParam().base);
}

// "&H378" and "888" are the same value, 0x378. The prefix works in either letter case and as 0x,
// and outer spaces are trimmed. An inner space, a trailing character, a fraction, a sign, zero, an
// empty number, a value above &HFFFD or an overflowing value is rejected.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParallelAddress,
    ::testing::Values(AddressCase{"&H378", 888}, AddressCase{"888", 888}, AddressCase{"&h378", 888},
                      AddressCase{"&hdc00", 0xDC00}, AddressCase{"&HDC00", 0xDC00}, AddressCase{" &H278 ", 0x278},
                      AddressCase{"0x3BC", 0x3BC}, AddressCase{"&HFFFD", 0xFFFD}, AddressCase{"x", std::nullopt},
                      AddressCase{"", std::nullopt}, AddressCase{"&H", std::nullopt},
                      AddressCase{"&H-378", std::nullopt}, AddressCase{"-888", std::nullopt},
                      AddressCase{"0", std::nullopt}, AddressCase{"&HFFFE", std::nullopt},
                      AddressCase{"&H378&", std::nullopt}, AddressCase{"8 88", std::nullopt},
                      AddressCase{"888.5", std::nullopt}, AddressCase{"99999999999999999999", std::nullopt}));

TEST(ParallelAddress, ControlRegisterIsTwoAboveTheBase) {
    // 888 plus 2 gives 890, whichever way the base is written.
    EXPECT_EQ(controlRegisterOf(*parseParallelAddress("&H378")), 890);
    EXPECT_EQ(controlRegisterOf(*parseParallelAddress("888")), 890);
}

TEST(SerialPortNumber, MapsToTheSettingOrToTheTtySBelowIt) {
    testing::FakeSettingsStore settings;
    // A bare name such as ttyACM1 gets /dev/ put in front, and spaces around a setting are
    // trimmed.
    settings.values["ComPort3"] = "/dev/ttyUSB0";
    settings.values["ComPort4"] = "ttyACM1";
    settings.values["ComPort5"] = " /dev/serial/by-id/usb-FTDI_FT232R-if00-port0 ";
    settings.values["ComPort6"] = "";
    EXPECT_EQ(serialPortDevice(3, settings), "/dev/ttyUSB0");
    EXPECT_EQ(serialPortDevice(4, settings), "/dev/ttyACM1");
    EXPECT_EQ(serialPortDevice(5, settings), "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
    // An empty or absent setting falls back to the ttyS device numbered one below the COM number,
    // so COM6 maps to ttyS5; numbers below 1 map to an empty path.
    EXPECT_EQ(serialPortDevice(6, settings), "/dev/ttyS5");
    EXPECT_EQ(serialPortDevice(1, settings), "/dev/ttyS0");
    EXPECT_EQ(serialPortDevice(0, settings), "");
    EXPECT_EQ(serialPortDevice(-2, settings), "");
}

TEST(SerialPortNumber, DescriptionNamesTheNumberAndItsDevice) {
    testing::FakeSettingsStore settings;
    settings.values["ComPort2"] = "/dev/ttyUSB0";
    // COM3 has no setting, so its description shows the ttyS2 fallback; COM number 0 is described
    // as none.
    EXPECT_EQ(describeSerialPort(3, settings), "COM3 = /dev/ttyS2");
    EXPECT_EQ(describeSerialPort(2, settings), "COM2 = /dev/ttyUSB0");
    EXPECT_EQ(describeSerialPort(0, settings), "none");
}

}  // namespace
}  // namespace topband
