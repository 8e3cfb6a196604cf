#include "platform/key_ports.h"

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace topband {
namespace {

using ::testing::HasSubstr;
using testing::TempFolder;

// A pseudo-terminal pair; the port under test opens the terminal side by its path.
class Pty {
public:
    Pty() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        char name[128];
        if (ptsname_r(master_, name, sizeof name) == 0) path_ = name;
    }
    ~Pty() {
        if (master_ >= 0) close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    const std::string& path() const { return path_; }

private:
    int master_;
    std::string path_;
};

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
    KeyPortPlaces places() const { return {folder.file("dev"), folder.file("proc"), folder.file("sys")}; }
    void parport(int number, const std::string& baseAddr) const {
        folder.write("proc/parport" + std::to_string(number) + "/base-addr", baseAddr);
    }
    std::string openParallel(int base) const {
        RealKeyPorts ports(places());
        std::string error;
        EXPECT_EQ(ports.openParallel(base, error), nullptr);
        return error;
    }

    TempFolder folder;
};

TEST_F(PortPlaces, NoParallelPortAtAllIsNamedWithTheAddress) {
    EXPECT_EQ(openParallel(0x378), "No parallel port at 0x378 (" + folder.file("proc") + " lists none)");
}

TEST_F(PortPlaces, ParallelPortAtAnotherAddressIsListed) {
    parport(0, "888\t1912\n");
    parport(1, "632\t1656\n");
    EXPECT_EQ(openParallel(0xDC00),
              "No parallel port at 0xDC00 (" + folder.file("proc") + " lists parport0 at 0x378, parport1 at 0x278)");
}

TEST_F(PortPlaces, ParallelPortWithoutItsDeviceAsksForPpdev) {
    parport(0, "888\t1912\n");
    EXPECT_EQ(openParallel(888), "Parallel port at 0x378 (" + folder.file("dev/parport0") + std::string("): ") +
                                     std::strerror(ENOENT) + "; load the ppdev module");
}

TEST_F(PortPlaces, ParallelDeviceThatCannotBeClaimedSaysWhy) {
    parport(1, "56320\t0\n");
    folder.write("dev/parport1", "");
    EXPECT_EQ(openParallel(0xDC00), "Parallel port at 0xDC00 (" + folder.file("dev/parport1") +
                                        std::string(") cannot be claimed: ") + std::strerror(ENOTTY));
}

TEST_F(PortPlaces, ParallelDeviceWithoutPermissionAsksForTheLpGroup) {
    if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
    parport(0, "888\t1912\n");
    folder.write("dev/parport0", "");
    chmod(folder.file("dev/parport0").c_str(), 0);
    EXPECT_THAT(openParallel(888), HasSubstr(std::string(std::strerror(EACCES)) + "; add the user to the lp group"));
}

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
