/*
 * Tests the opening of keying ports against real pseudo-terminals, and against device nodes and
 * kernel descriptions laid out in a temporary folder. Serial tests open a pty, which opens as a
 * terminal but has no modem lines. They check the error text and check that the open turns HUPCL
 * on. Parallel tests write parport base-addr files and device nodes into the folder, then hand
 * those places to RealKeyPorts, so each refusal can be compared word for word. HeldClaim stands in
 * for the port claim and answers only when the test says so. This shows that a slow claim is given
 * up after its wait and that its descriptor is still closed later.
 */
#include "platform/key_ports.h"

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/support/pty.h"

namespace topband {
namespace {

using ::testing::HasSubstr;
using testing::Pty;
using testing::TempFolder;

// Both DTR and RTS writes are expected to fail, each with the device path followed by the system's
// text for ENOTTY, while the open itself succeeds.
TEST(SerialKeyPort, PtyOpensButHasNoModemLinesToKey) {
    Pty pty;
    ASSERT_FALSE(pty.path().empty());
    RealKeyPorts ports;
    std::string error;
    const std::unique_ptr<SerialKeyPort> port = ports.openSerial(pty.path(), error);
    ASSERT_NE(port, nullptr) << error;
    EXPECT_EQ(port->device(), pty.path());
    for (const SerialLine line : {SerialLine::Dtr, SerialLine::Rts}) {
        const IoResult set = port->setLine(line, true);
        EXPECT_FALSE(set);
        EXPECT_EQ(set.error, pty.path() + std::string(": ") + std::strerror(ENOTTY));
    }
}

// HUPCL makes the kernel lower DTR and RTS at the last close, even of a killed program. A pty
// starts without it, so finding it set proves the open set it.
TEST(SerialKeyPort, OpeningSetsHangUpOnCloseInTheTerminalSettings) {
    Pty pty;
    ASSERT_FALSE(pty.path().empty());
    const int terminal = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);  // holds the settings
    ASSERT_GE(terminal, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(terminal, &settings), 0);
    // HUPCL is cleared first, so the later check cannot pass on a flag that was already set.
    settings.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &settings), 0);

    RealKeyPorts ports;
    std::string error;
    const std::unique_ptr<SerialKeyPort> port = ports.openSerial(pty.path(), error);
    ASSERT_NE(port, nullptr) << error;
    // The settings are read again through this separate descriptor, so the flag seen is the one
    // the port's open left on the terminal.
    ASSERT_EQ(tcgetattr(terminal, &settings), 0);
    EXPECT_TRUE(settings.c_cflag & HUPCL);
    ::close(terminal);
}

// A regular file opens but is not a terminal, so it is refused with a fixed reason. A missing node
// is refused with the system's text for ENOENT. The same error string is overwritten by the second
// call.
TEST(SerialKeyPort, WhatIsNoTerminalIsRefusedWithTheReason) {
    TempFolder folder;
    folder.write("ttyUSB0", "not a device");
    RealKeyPorts ports;
    std::string error;
    EXPECT_EQ(ports.openSerial(folder.file("ttyUSB0"), error), nullptr);
    EXPECT_EQ(error, folder.file("ttyUSB0") + ": not a serial device");
    EXPECT_EQ(ports.openSerial(folder.file("ttyUSB9"), error), nullptr);
    EXPECT_EQ(error, folder.file("ttyUSB9") + std::string(": ") + std::strerror(ENOENT));
}

// Device nodes and kernel descriptions laid out in a folder of the test.
class PortPlaces : public ::testing::Test {
protected:
    // The dev, proc and sys roots all point inside the test's folder, so no real device or kernel
    // file is read.
    KeyPortPlaces places() const { return {folder.file("dev"), folder.file("proc"), folder.file("sys")}; }
    // Writes the base-addr file the parallel ports are listed from. Its first field is the base
    // address in decimal, for example 888 for 0x378.
    void parport(int number, const std::string& baseAddr) const {
        folder.write("proc/parport" + std::to_string(number) + "/base-addr", baseAddr);
    }
    // Each call builds its own RealKeyPorts, so no state carries over between calls, and the open
    // is expected to fail with the returned text.
    std::string openParallel(int base) const {
        RealKeyPorts ports(places());
        std::string error;
        EXPECT_EQ(ports.openParallel(base, error), nullptr);
        return error;
    }

    TempFolder folder;
};

// With no parport entries at all, the message names the proc root, so the user can see where the
// list was looked for.
TEST_F(PortPlaces, NoParallelPortAtAllIsNamedWithTheAddress) {
    EXPECT_EQ(openParallel(0x378), "No parallel port at 0x378 (" + folder.file("proc") + " lists none)");
}

// 888 is 0x378 and 632 is 0x278. The ports are listed in parport number order with upper-case hex
// addresses, and 0xDC00 matches neither.
TEST_F(PortPlaces, ParallelPortAtAnotherAddressIsListed) {
    parport(0, "888\t1912\n");
    parport(1, "632\t1656\n");
    EXPECT_EQ(openParallel(0xDC00),
              "No parallel port at 0xDC00 (" + folder.file("proc") + " lists parport0 at 0x378, parport1 at 0x278)");
}

// The address matches parport0, but dev/parport0 was never written, so the open fails with ENOENT
// and the hint names the ppdev module.
TEST_F(PortPlaces, ParallelPortWithoutItsDeviceAsksForPpdev) {
    parport(0, "888\t1912\n");
    EXPECT_EQ(openParallel(888), "Parallel port at 0x378 (" + folder.file("dev/parport0") + std::string("): ") +
                                     std::strerror(ENOENT) + "; load the ppdev module");
}

// 56320 is 0xDC00. The node is an empty regular file, so the claim answers ENOTTY, and this is
// reported as a claim failure rather than an open failure.
TEST_F(PortPlaces, ParallelDeviceThatCannotBeClaimedSaysWhy) {
    parport(1, "56320\t0\n");
    folder.write("dev/parport1", "");
    EXPECT_EQ(openParallel(0xDC00), "Parallel port at 0xDC00 (" + folder.file("dev/parport1") +
                                        std::string(") cannot be claimed: ") + std::strerror(ENOTTY));
}

// A claim that answers when the test says so, with what the test says: the stand-in for a
// kernel that sleeps in PPCLAIM until another program lets go of the port.
class HeldClaim {
public:
    // The callback records the descriptor and its status flags, wakes any waiter in fd() or
    // flags(), then blocks until answer() has supplied a value.
    ParallelClaim claim(std::chrono::milliseconds wait) {
        return {wait, [this](int fd) {
                    std::unique_lock lock(mutex_);
                    fd_ = fd;
                    flags_ = ::fcntl(fd, F_GETFL);
                    changed_.notify_all();
                    changed_.wait(lock, [this] { return answer_.has_value(); });
                    return *answer_;
                }};
    }
    // When called before the claim runs, the callback returns this value at once. A later call
    // replaces the value.
    void answer(int error) {
        std::lock_guard lock(mutex_);
        answer_ = error;
        changed_.notify_all();
    }
    // The descriptor the claim was given, once it has been called (it runs on a thread of its own).
    int fd() const {
        std::unique_lock lock(mutex_);
        // Waits up to a minute for the callback. If it never ran, -1 is returned, which the tests'
        // ASSERT_GE catches.
        changed_.wait_for(lock, std::chrono::minutes(1), [this] { return fd_ >= 0; });
        return fd_;
    }
    int flags() const {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::minutes(1), [this] { return fd_ >= 0; });
        return flags_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<int> answer_;
    int fd_ = -1;
    int flags_ = -1;
};

// Waits, up to a generous limit, until `fd` is closed.
bool closedSoon(int fd) {
    // 20000 tries of 1 ms give roughly 20 s. fcntl F_GETFD failing with EBADF means the descriptor
    // number is no longer open.
    for (int i = 0; i < 20000; ++i) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// One way a claim can end: the error the claim returns, and the message text expected after the
// device part.
struct ClaimCase {
    const char* what;
    std::optional<int> answer;  // nothing: no answer within the wait
    std::string said;           // what follows "Parallel port at 0x378 (<dev>/parport0)", then
    int reason = 0;             // the system's description of this error, when not 0
};
void PrintTo(const ClaimCase& c, std::ostream* out) { *out << c.what; }

class ParallelClaimAnswer : public PortPlaces, public ::testing::WithParamInterface<ClaimCase> {};

// Cases with an answer give it before the open, so the claim returns that error at once. The
// no-answer case leaves the claim blocked until the 50 ms wait runs out. The final answer(0)
// releases a still-blocked claim, after which the port is expected to be given back and its
// descriptor closed.
TEST_P(ParallelClaimAnswer, ABusyPortIsRefusedSayingSoAndNeverWaitedForLong) {
    parport(0, "888\t1912\n");
    folder.write("dev/parport0", "");
    HeldClaim held;
    if (GetParam().answer) held.answer(*GetParam().answer);
    RealKeyPorts ports(places(), held.claim(std::chrono::milliseconds(50)));
    std::string error;
    EXPECT_EQ(ports.openParallel(888, error), nullptr);
    const ClaimCase& c = GetParam();
    EXPECT_EQ(error, "Parallel port at 0x378 (" + folder.file("dev/parport0") + ")" + c.said +
                         (c.reason != 0 ? std::strerror(c.reason) : ""));
    ASSERT_GE(held.fd(), 0);
    EXPECT_TRUE(held.flags() & O_NONBLOCK) << "the port was opened blocking";
    // A claim that answers after the open gave up gives the port back and closes it.
    held.answer(0);
    EXPECT_TRUE(closedSoon(held.fd()));
}

// ENXIO and EBUSY read as the port being in use. The missing answer reads as a timeout with no
// system text, and any other error, such as EPERM, reads as a plain claim failure.
INSTANTIATE_TEST_SUITE_P(
    Answers, ParallelClaimAnswer,
    ::testing::Values(
        ClaimCase{"registered by another program or lp", ENXIO,
                  " is in use by another program or driver (lp): ", ENXIO},
        ClaimCase{"busy", EBUSY, " is in use by another program or driver (lp): ", EBUSY},
        ClaimCase{"no answer", std::nullopt, " is in use by another program: it was not free within 50 ms"},
        ClaimCase{"refused otherwise", EPERM, " cannot be claimed: ", EPERM}));

// The answer is given up front and the wait is ten minutes, so the open succeeds without a
// timeout. Resetting the port must close the descriptor the claim was given.
TEST_F(PortPlaces, AClaimedParallelPortOpens) {
    parport(0, "888\t1912\n");
    folder.write("dev/parport0", "");
    HeldClaim held;
    held.answer(0);
    RealKeyPorts ports(places(), held.claim(std::chrono::minutes(10)));
    std::string error;
    std::unique_ptr<ParallelKeyPort> port = ports.openParallel(888, error);
    ASSERT_NE(port, nullptr) << error;
    EXPECT_EQ(port->device(), folder.file("dev/parport0"));
    const int fd = held.fd();
    port.reset();
    EXPECT_TRUE(closedSoon(fd));
}

// Mode 0 makes the open fail with EACCES for any user but root, which is why the test skips under
// root.
TEST_F(PortPlaces, ParallelDeviceWithoutPermissionAsksForTheLpGroup) {
    if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
    parport(0, "888\t1912\n");
    folder.write("dev/parport0", "");
    chmod(folder.file("dev/parport0").c_str(), 0);
    EXPECT_THAT(openParallel(888), HasSubstr(std::string(std::strerror(EACCES)) + "; add the user to the lp group"));
}

// serial/by-id entries come first, in name order, then ttyS, ttyUSB and ttyACM by numeric suffix,
// so ttyS10 follows ttyS2. ttyUSBx, ttySAC, tty0 and ttyprintk are not listed, and neither is
// ttyS1, whose sys type reads 0. ttyS0 has no type file and is still listed.
TEST_F(PortPlaces, SerialDevicesListStableNamesFirstThenPortsInNumberOrder) {
    for (const char* node : {"serial/by-id/usb-FTDI_B", "serial/by-id/usb-FTDI_A", "ttyS0", "ttyS1", "ttyS10", "ttyS2",
                             "ttyUSB1", "ttyUSB0", "ttyACM0", "ttyUSBx", "ttySAC", "tty0", "ttyprintk"})
        folder.write(std::string("dev/") + node, "");
    folder.write("sys/ttyS1/type", "0\n");  // no UART behind it
    folder.write("sys/ttyS2/type", "4\n");
    RealKeyPorts ports(places());
    const std::string dev = folder.file("dev") + "/";
    EXPECT_EQ(
        ports.serialDevices(),
        (std::vector<std::string>{dev + "serial/by-id/usb-FTDI_A", dev + "serial/by-id/usb-FTDI_B", dev + "ttyS0",
                                  dev + "ttyS2", dev + "ttyS10", dev + "ttyUSB0", dev + "ttyUSB1", dev + "ttyACM0"}));
}

}  // namespace
}  // namespace topband
