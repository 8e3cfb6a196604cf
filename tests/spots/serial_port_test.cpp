// The TNC's serial port on a pty pair: the test holds the master side and plays the TNC.
#include "platform/serial_port.h"

// termios2: the speed is read back as a number, 14400 baud included.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spots/spot_receiver.h"

namespace topband {
namespace {

// The test holds the master side of the pty while the port under test opens the slave path. If any
// setup step fails, the slave path stays empty, and SetUp stops on that.
class PtyPair {
public:
    PtyPair() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) slave_ = ::ptsname(master_);
    }
    ~PtyPair() { closeMaster(); }
    // Copying is deleted because two copies would each close the same master descriptor.
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slave() const { return slave_; }
    // The line settings of the slave side, as the port left them.
    termios2 settings() const {
        termios2 t{};
        ::ioctl(master_, TCGETS2, &t);
        return t;
    }
    void write(std::string_view bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the port wrote, waiting up to a second for `count` bytes.
    std::string read(std::size_t count) const {
        std::string bytes;
        pollfd readable{master_, POLLIN, 0};
        char chunk[256];
        // The loop ends once count bytes are in, when a second passes with nothing, or when a read
        // fails, so it can return fewer than count bytes.
        while (bytes.size() < count && ::poll(&readable, 1, 1000) == 1) {
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        return bytes;
    }
    // Closing the master is how a test makes the TNC vanish. Setting it to -1 makes the
    // destructor's later close do nothing.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string slave_;
};

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.slave().empty()) << "no pty";
        std::string error;
        // Empty settings open the port with SerialSettings defaults.
        ASSERT_TRUE(port->open(pty.slave(), {}, error)) << error;
    }
    // Polls as the window's timer does until `count` bytes have come.
    std::string poll(std::size_t count, std::size_t maxBytes = 4096) {
        std::string received;
        // Tries up to 100 times, 2 ms apart, and gives back whatever came even if it is short.
        // Every read is expected to report no error.
        for (int tries = 0; received.size() < count && tries < 100; ++tries) {
            std::string error;
            received += port->readAvailable(maxBytes, error);
            EXPECT_EQ(error, "");
            if (received.size() < count) ::usleep(2000);
        }
        return received;
    }

    // pty is declared before port, so it is built first and still exists when SetUp opens its
    // slave path.
    PtyPair pty;
    std::unique_ptr<SerialPort> port = makeTermiosSerialPort();
};

// The text to parse, the handshake to apply, and the termios results expected on the pty.
struct SettingsCase {
    const char* text;
    Handshake handshake;
    speed_t speed;
    bool oddParity;
    bool twoStopBits;
    bool rtsCts;
    bool xonXoff;
};

class SerialSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SerialSettingsTest, ReachTheLine) {
    const SettingsCase& c = GetParam();
    PtyPair pty;
    SerialSettings settings;
    ASSERT_TRUE(parseSerialSettings(c.text, settings));
    settings.handshake = c.handshake;
    std::string error;
    const auto port = makeTermiosSerialPort();
    ASSERT_TRUE(port->open(pty.slave(), settings, error)) << error;  // a pty's missing modem lines are no failure
    const termios2 t = pty.settings();
    EXPECT_EQ(t.c_ospeed, c.speed);
    EXPECT_EQ(t.c_ispeed, c.speed);
    // A pty keeps 8 data bits and no parity whatever it is told; the rest it keeps as set.
    EXPECT_EQ((t.c_cflag & PARODD) != 0, c.oddParity);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtsCts);
    // Xon/Xoff counts only when both IXON and IXOFF are set, and the next check requires IXON to
    // be clear without it.
    EXPECT_EQ((t.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.xonXoff);
    EXPECT_EQ(t.c_iflag & IXON, c.xonXoff ? tcflag_t(IXON) : 0);
    // Raw bytes: no echo, no line editing, no CR to LF.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR), 0u);
}

// E in the second row leaves PARODD clear, since even parity is not odd. The last row asks for
// 14400 baud and both handshakes, so CRTSCTS and IXON|IXOFF are all expected.
INSTANTIATE_TEST_SUITE_P(
    Rows, SerialSettingsTest,
    ::testing::Values(SettingsCase{"9600,N,8,1", Handshake::None, 9600, false, false, false, false},
                      SettingsCase{"1200,E,7,2", Handshake::XonXoff, 1200, false, true, false, true},
                      SettingsCase{"19200,O,8,1", Handshake::RtsCts, 19200, true, false, true, false},
                      SettingsCase{"14400,N,7,1", Handshake::RtsCtsAndXonXoff, 14400, false, false, true, true}));

TEST(SerialSettingsText, ReadsOnlyWhatTheWindowWrites) {
    SerialSettings settings;
    ASSERT_TRUE(parseSerialSettings("4800,E,7,2", settings));
    EXPECT_EQ(settings.baud, 4800);
    EXPECT_EQ(settings.parity, 'E');
    EXPECT_EQ(settings.dataBits, 7);
    EXPECT_EQ(settings.stopBits, 2);
    // Each rejected text must leave its settings untouched, which shows as the default 9600 baud.
    // The cases include lower-case parity, 9601 and 300 baud, a space, an empty field, and a field
    // too many or too few.
    for (const char* bad : {"", "9600,N,8", "9600,N,8,1,1", "9601,N,8,1", "300,N,8,1", "9600,X,8,1", "9600,n,8,1",
                            "9600,N,9,1", "9600,N,8,3", "9600 ,N,8,1", "9600,NN,8,1", "x,N,8,1", "9600,,8,1"}) {
        SerialSettings unchanged;
        EXPECT_FALSE(parseSerialSettings(bad, unchanged)) << '"' << bad << '"';
        EXPECT_EQ(unchanged.baud, 9600) << '"' << bad << '"';
    }
}

// Lines with CR LF and with LF alone, cut anywhere between polls, and a line repeated within
// the repeat window: each spot comes out once.
TEST_F(SerialPortTest, TncLinesSplitAcrossPollsGiveEachSpotOnce) {
    TrafficDisplay display;
    std::vector<std::string> calls;
    SpotReceiver receiver(display, [&](const ReceivedSpot& spot) { calls.push_back(spot.call); });
    const std::string first = "DX de DL3DTH-#:   1816.5  ON7PQ        CW 30 dB 23 WPM CQ             2201Z\r\n";
    const std::string second = "DX de DJ1TO:      3780.0  OH5Z         LSB                            2200Z JO62\n";
    const std::string traffic = "cmd:\r\n" + first + second + first;
    // Cut sizes follow piece * 3 % 37 + 1: 5, 16, 12, 37, 1, 4, 13 and so on. This puts the cuts
    // inside lines, inside CR LF pairs and across whole lines.
    for (std::size_t start = 0, piece = 5; start < traffic.size(); start += piece, piece = piece * 3 % 37 + 1) {
        pty.write(traffic.substr(start, piece));
        // The min clips the last piece, so the poll never waits for bytes beyond the end of the
        // traffic.
        receiver.receiveText(poll(std::min(piece, traffic.size() - start)), false);
    }
    // The cmd: line gives no spot, and the second ON7PQ line repeats the first, so each call comes
    // out once in arrival order.
    EXPECT_EQ(calls, (std::vector<std::string>{"ON7PQ", "OH5Z"}));
}

TEST_F(SerialPortTest, ReadsAreBounded) {
    pty.write(std::string(3000, 'x'));
    ::usleep(20000);
    std::string error;
    // At most 1000 bytes come back however many are waiting. The poll then collects the other
    // 2000, and nothing is left after that.
    EXPECT_EQ(port->readAvailable(1000, error).size(), 1000u);
    EXPECT_EQ(poll(2000).size(), 2000u);
    EXPECT_EQ(port->readAvailable(1000, error), "");
}

TEST_F(SerialPortTest, WritesReachTheTnc) {
    std::string error;
    ASSERT_TRUE(port->write("C GB7DXC\r", error)) << error;
    EXPECT_EQ(pty.read(9), "C GB7DXC\r");
}

TEST_F(SerialPortTest, AVanishedTncIsReportedAndClosesThePort) {
    // Closing the master hangs up the line, just as the TNC vanishing would.
    pty.closeMaster();
    std::string error;
    EXPECT_EQ(port->readAvailable(4096, error), "");
    EXPECT_NE(error.find("gone away"), std::string::npos) << error;
    EXPECT_FALSE(port->isOpen());
    EXPECT_FALSE(port->write("x", error));
}

TEST(SerialPortOpen, RefusesWhatIsNoUsablePort) {
    PtyPair pty;
    SerialSettings slow;
    slow.baud = 300;
    const struct {
        std::string device;
        SerialSettings settings;
    } cases[] = {{"/nonexistent/ttyUSB9", {}}, {"/dev/null", {}}, {pty.slave(), slow}};
    for (const auto& c : cases) {
        const auto port = makeTermiosSerialPort();
        std::string error;
        EXPECT_FALSE(port->open(c.device, c.settings, error)) << c.device;
        EXPECT_NE(error.find(c.device), std::string::npos) << error;
        EXPECT_FALSE(port->isOpen());
    }
}

}  // namespace
}  // namespace topband
