#pragma once
// The other end of a pty standing in for a TNC on a serial port.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace topband::testing {

// The other end of a pty standing in for the TNC.
class FakeTnc {
public:
    FakeTnc() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        device_ = ptsname(master_);
    }
    ~FakeTnc() { vanish(); }
    const std::string& device() const { return device_; }
    // The TNC goes away with the port open, as when its USB adapter is pulled.
    void vanish() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    void send(const std::string& bytes) const {
        EXPECT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the program wrote, waiting up to a second for the first byte.
    std::string received() const {
        std::string bytes;
        pollfd ready{master_, POLLIN, 0};
        char buffer[512];
        while (poll(&ready, 1, bytes.empty() ? 1000 : 50) > 0) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

private:
    int master_ = -1;
    std::string device_;
};

}  // namespace topband::testing
