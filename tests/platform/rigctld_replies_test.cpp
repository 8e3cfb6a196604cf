// rigctld's replies, its address and its model list, read and checked.
#include <gtest/gtest.h>

#include "platform/rig_control.h"
#include "platform/rigctld_process.h"
#include "platform/rigctld_replies.h"

namespace topband {
namespace {

using Lines = std::vector<std::string>;

TEST(RigctldReplies, ValuesAreReadAndCheckedAtTheirBounds) {
    EXPECT_EQ(rigctldFrequency({"get_freq:", "Frequency: 1832500", "RPRT 0"}), 1'832'500);
    // A fraction of zeros is taken, but .5 is not. The frequency must be a positive whole number
    // of Hz with nothing else on the line, under the key Frequency.
    EXPECT_EQ(rigctldFrequency({"Frequency: 1832500.000000", "RPRT 0"}), 1'832'500);
    for (const char* refused : {"Frequency: 1832500.5", "Frequency: -1", "Frequency: 0", "Frequency: 1e6",
                                "Frequency: 99999999999999999999", "Frequency:", "Frequency: 18 32", "Freq: 1"})
        EXPECT_FALSE(rigctldFrequency({refused, "RPRT 0"})) << refused;
    // Codes of zero and below are taken, down to -11 at least. A positive code, a missing or
    // non-numeric one and -5000 are refused.
    EXPECT_EQ(rigctldReplyCode({"set_freq: 1", "RPRT 0"}), 0);
    EXPECT_EQ(rigctldReplyCode({"RPRT -11"}), -11);
    for (const char* refused : {"RPRT 1", "RPRT", "RPRT -x", "RPRT -5000"})
        EXPECT_FALSE(rigctldReplyCode({refused})) << refused;
    EXPECT_EQ(rigctldErrorText(-9), "the radio rejected the command (RPRT -9)");
    // A code without its own text still names itself in the message.
    EXPECT_EQ(rigctldErrorText(-99), "unknown error (RPRT -99)");
    EXPECT_EQ(rigctldValue({"get_mode:", "Mode: CW", "Passband: 500", "RPRT 0"}, "Mode"), "CW");
    EXPECT_EQ(rigctldVfoMode({"ChkVFO: 1"}), true);
    // The key is read in any letter case, with or without its colon. A value other than 0 or 1, or
    // an RPRT line, gives no answer at all rather than false.
    EXPECT_EQ(rigctldVfoMode({"CHKVFO 0"}), false);
    EXPECT_FALSE(rigctldVfoMode({"ChkVFO: 2"}));
    EXPECT_FALSE(rigctldVfoMode({"RPRT -4"}));
}

TEST(RigctldReplies, TheReaderEndsARepliesAtRprtAndRefusesGarbage) {
    using State = RigctldReplyReader::State;
    RigctldReplyReader reader;
    // expect(false) reads until an RPRT line. After expect(true), a second line is garbage, as
    // shown below.
    reader.expect(false);
    // A piece may end anywhere in a line, and \r\n is trimmed. "RPRT 0" stays Pending until its
    // newline comes.
    EXPECT_EQ(reader.take("get_freq:\r\nFreq"), State::Pending);
    EXPECT_EQ(reader.take("uency: 1832500\nRPRT 0"), State::Pending);
    EXPECT_EQ(reader.take("\n"), State::Complete);
    EXPECT_EQ(reader.lines(), (Lines{"get_freq:", "Frequency: 1832500", "RPRT 0"}));
    // Once a reply is complete, bytes nobody asked for are garbage.
    EXPECT_EQ(reader.take("x"), State::Garbage);  // nothing was asked
    reader.expect(true);
    EXPECT_EQ(reader.take("ChkVFO: 0\nRPRT 0\n"), State::Garbage);  // more than the one line
    // A control byte, a line one byte over kMaxRigctldLine, kMaxRigctldReplyLines empty lines, and
    // bytes above ASCII.
    for (const std::string& garbage : {std::string("a\x01\n", 3), std::string(kMaxRigctldLine + 1, 'x'),
                                       std::string(kMaxRigctldReplyLines, '\n'), std::string("\xC3\xA9\n")}) {
        // expect is called before each case, so each one is read as a new reply.
        reader.expect(false);
        EXPECT_EQ(reader.take(garbage), State::Garbage) << garbage.size();
    }
}

TEST(RigAddress, HostAndPortAreCheckedAndWrittenBack) {
    const struct {
        const char* text;
        const char* host;
        int port;
    } good[] = {{"127.0.0.1:4533", "127.0.0.1", 4533},
                {"shack.local", "shack.local", 4532},
                {"[::1]:4534", "::1", 4534},
                {"[::1]", "::1", 4532}};
    for (const auto& c : good) {
        std::string error;
        const auto address = parseRigAddress(c.text, error);
        ASSERT_TRUE(address) << c.text << ": " << error;
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        // The written form parses back to the same address.
        EXPECT_EQ(parseRigAddress(rigAddressText(*address), error), address) << c.text;
    }
    // These cover no host, an empty port, ports 0 and 65536 outside 1 to 65535, a port with
    // letters, an unclosed bracket, text after the bracket and a space in the host.
    for (const char* bad : {"", ":4532", "host:", "host:0", "host:65536", "host:45x", "[::1", "[::1]x", "a b:4532"}) {
        std::string error;
        EXPECT_FALSE(parseRigAddress(bad, error)) << bad;
        // Every refusal comes with a reason.
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(RigModelList, TheColumnsOfRigctlListAreRead) {
    const std::string listed =
        " Rig #  Mfg                    Model                   Version         Status      Macro\n"
        "     1  Hamlib                 Dummy                   20221128.0      Stable      RIG_MODEL_DUMMY\n"
        "     5  TRXManager             TRXManager 5.7.630+     20210613.0      Stable      RIG_MODEL_TRX\n"
        "  2029  Elecraft               K3                      20230109.25     Stable      RIG_MODEL_K3\n"
        "  oops\n"
        "    -3  Bad                    Negative                1.0             Stable      X\n";
    const auto models = parseRigModelList(listed);
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[1].number, 5);
    EXPECT_EQ(models[1].maker, "TRXManager");
    // A model name with spaces is read whole, so the columns are not split on whitespace alone.
    // The "oops" row and the row with a negative number are dropped.
    EXPECT_EQ(models[1].model, "TRXManager 5.7.630+");
    EXPECT_EQ(models[2].number, 2029);
    EXPECT_EQ(models[2].model, "K3");
    // Without the header line no row is read.
    EXPECT_TRUE(parseRigModelList("no header\n     1  Hamlib  Dummy  1.0\n").empty());
    EXPECT_EQ(rigctldArguments({1, "", 0, {"127.0.0.1", 4600}}),
              (std::vector<std::string>{"-m", "1", "-T", "127.0.0.1", "-t", "4600"}));
    EXPECT_EQ(
        rigctldArguments({2029, "/dev/ttyUSB0", 38400, {}}),
        (std::vector<std::string>{"-m", "2029", "-r", "/dev/ttyUSB0", "-s", "38400", "-T", "127.0.0.1", "-t", "4532"}));
}

}  // namespace
}  // namespace topband
