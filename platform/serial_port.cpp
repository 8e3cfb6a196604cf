/*
 * Opens and drives a Linux serial port through the termios2 ioctls, so that a rate with no
 * B-constant can be set. open checks the settings and opens the device without blocking. It puts
 * the port in raw mode with the framing and handshake asked for, drops DTR and RTS, claims the
 * port exclusively and flushes it; only then does the object keep the descriptor. Reads and writes
 * never wait for long, and an error showing the device has gone away closes the port through lose.
 * parseSerialSettings reads the "baud,parity,data,stop" text against the same checks open makes.
 */
#include "platform/serial_port.h"

// termios2 rather than <termios.h>: 14400 baud has no B-constant and needs BOTHER.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

namespace topband {
namespace {

std::string systemError(int code) { return std::system_category().message(code); }

// The errors of a device that has gone away (a USB adapter pulled, the far end of a pty closed).
bool deviceVanished(int code) { return code == EIO || code == ENXIO || code == ENODEV; }

struct BaudConstant {
    int baud;
    tcflag_t constant;  // 0: no constant, the rate is given as a number (BOTHER)
};
// The only rates accepted; validSettings refuses any other, and setBaud relies on that, setting no
// rate for a baud missing here.
constexpr std::array<BaudConstant, 6> kBauds{
    {{1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {14400, 0}, {19200, B19200}}};

bool supportedBaud(int baud) {
    for (const BaudConstant& b : kBauds)
        if (b.baud == baud) return true;
    return false;
}

bool validSettings(const SerialSettings& s) {
    return supportedBaud(s.baud) && (s.parity == 'N' || s.parity == 'O' || s.parity == 'E') &&
           (s.dataBits == 7 || s.dataBits == 8) && (s.stopBits == 1 || s.stopBits == 2);
}

void setBaud(termios2& t, int baud) {
    // CBAUD is cleared first so the old rate's bits cannot mix with the new; the numeric speeds
    // are written for every rate, and with BOTHER (14400) the kernel takes the rate from them.
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD);
    for (const BaudConstant& b : kBauds) {
        if (b.baud != baud) continue;
        t.c_cflag |= b.constant != 0 ? b.constant : static_cast<tcflag_t>(BOTHER);
        t.c_ispeed = static_cast<speed_t>(baud);
        t.c_ospeed = static_cast<speed_t>(baud);
    }
}

// Raw bytes in and out, reads that return at once, and the framing and handshaking asked for.
void applySettings(termios2& t, const SerialSettings& s) {
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ICANON off, with VMIN and VTIME 0 below, makes read hand back whatever is waiting, or
    // nothing, at once; ISIG off keeps control bytes as data.
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= static_cast<tcflag_t>(CLOCAL | CREAD) | (s.dataBits == 7 ? CS7 : CS8);
    // 'O' sets PARENB and PARODD, 'E' sets PARENB alone.
    if (s.parity != 'N') t.c_cflag |= PARENB | (s.parity == 'O' ? PARODD : 0);
    if (s.stopBits == 2) t.c_cflag |= CSTOPB;
    if (s.handshake == Handshake::XonXoff || s.handshake == Handshake::RtsCtsAndXonXoff) t.c_iflag |= IXON | IXOFF;
    if (s.handshake == Handshake::RtsCts || s.handshake == Handshake::RtsCtsAndXonXoff) t.c_cflag |= CRTSCTS;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    setBaud(t, s.baud);
}

// A pty has no modem lines; that is no reason to refuse it.
bool modemLineFailed(int result) { return result != 0 && errno != ENOTTY && errno != EINVAL; }

// Empty when the port took the settings, with DTR and RTS off; otherwise why not.
std::string configure(int fd, const SerialSettings& settings) {
    termios2 t{};
    // A regular file or pipe fails isatty and is refused before any setting is written.
    if (!::isatty(fd) || ::ioctl(fd, TCGETS2, &t) != 0) return "not a serial port";
    applySettings(t, settings);
    const int lines = TIOCM_DTR | TIOCM_RTS;
    // The lines are cleared only after TCSETS2 succeeded; errno then belongs to whichever call
    // failed.
    if (::ioctl(fd, TCSETS2, &t) != 0 || modemLineFailed(::ioctl(fd, TIOCMBIC, &lines))) return systemError(errno);
    return {};
}

class TermiosSerialPort : public SerialPort {
public:
    ~TermiosSerialPort() override { close(); }

    bool open(const std::string& device, const SerialSettings& settings, std::string& error) override {
        // Any port already open is closed first, so a failed open leaves the object closed.
        close();
        if (!validSettings(settings)) {
            error = device + ": the settings are not supported";
            return false;
        }
        // O_NONBLOCK keeps open from waiting for a carrier and makes reads and writes return at
        // once; O_NOCTTY keeps the port from becoming the controlling terminal.
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = device + ": " + systemError(errno);
            return false;
        }
        error = configure(fd, settings);
        if (!error.empty()) {
            error = device + ": " + error;
            ::close(fd);
            return false;
        }
        ::ioctl(fd, TIOCEXCL);  // a second program opening the TNC would steal its data
        ::ioctl(fd, TCFLSH, TCIOFLUSH);
        // fd_ and device_ are set only after every step succeeded, so isOpen stays false on any
        // failure.
        fd_ = fd;
        device_ = device;
        return true;
    }

    // The exclusive claim is released before closing; std::exchange marks the port closed before
    // the descriptor goes.
    void close() override {
        if (fd_ < 0) return;
        ::ioctl(fd_, TIOCNXCL);
        ::close(std::exchange(fd_, -1));
    }

    bool isOpen() const override { return fd_ >= 0; }
    bool setDtr(bool on) override { return setLine(TIOCM_DTR, on); }
    bool setRts(bool on) override { return setLine(TIOCM_RTS, on); }

    std::string readAvailable(std::size_t maxBytes, std::string& error) override {
        std::string received;
        if (fd_ < 0) return received;
        char chunk[1024];
        while (received.size() < maxBytes) {
            // With maxBytes 1500 the first read asks for 1024 bytes and the second for 476.
            const std::size_t wanted = std::min(sizeof chunk, maxBytes - received.size());
            const ssize_t n = ::read(fd_, chunk, wanted);
            if (n > 0) {
                received.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            // An interrupted read is retried; a read of 0 or EAGAIN ends the loop.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && deviceVanished(errno)) lose(errno, error);
            break;  // nothing more now (a raw tty without data reads 0 or EAGAIN)
        }
        // An idle port reads nothing either way; a zero-timeout poll tells a hung-up device
        // (POLLHUP, POLLERR, POLLNVAL) from one with no data, and reports the former as EIO.
        if (received.empty() && fd_ >= 0) {
            pollfd watched{fd_, POLLIN, 0};
            if (::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lose(EIO, error);
        }
        return received;
    }

    bool write(std::string_view bytes, std::string& error) override {
        if (fd_ < 0) {
            error = "the port is not open";
            return false;
        }
        std::size_t sent = 0;
        // waits counts over the whole call and progress does not reset it, so one write spends at
        // most 10 waits of 50 ms, about 500 ms; the eleventh EAGAIN fails with its system text.
        int waits = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN && waits++ < kWriteWaits) {
                // A TNC holding the handshake: wait a little, never for ever.
                pollfd writable{fd_, POLLOUT, 0};
                ::poll(&writable, 1, kWriteWaitMs);
            } else {
                // A write returning 0 is reported as a port that takes no more data.
                if (n < 0 && deviceVanished(errno))
                    lose(errno, error);
                else
                    error = device_ + ": " + (n < 0 ? systemError(errno) : std::string("the port takes no more data"));
                return false;
            }
        }
        return true;
    }

private:
    static constexpr int kWriteWaits = 10;
    static constexpr int kWriteWaitMs = 50;

    // TIOCMBIS sets and TIOCMBIC clears just the one bit; false when closed or when the port has
    // no modem lines.
    bool setLine(int bit, bool on) { return fd_ >= 0 && ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0; }

    // Closes the port, so a caller sees isOpen false together with the error.
    void lose(int code, std::string& error) {
        error = device_ + ": the port has gone away (" + systemError(code) + ")";
        close();
    }

    int fd_ = -1;
    std::string device_;
};

template <typename Number>
bool readNumber(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [rest, failure] = std::from_chars(text.data(), end, number);
    // A parse error and leftover characters both fail, so "9600x" and " 8" are refused.
    return failure == std::errc() && rest == end && !text.empty();
}

}  // namespace

bool parseSerialSettings(std::string_view text, SerialSettings& settings) {
    std::vector<std::string_view> parts;
    // Collects at most five fields, so an overlong text stops splitting early; any count but four
    // fails below.
    for (std::size_t start = 0; parts.size() <= 4;) {
        const std::size_t comma = text.find(',', start);
        // At the last field comma is npos, and substr takes the rest of the text.
        parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4 || parts[1].size() != 1) return false;
    // Works on a copy that keeps the caller's handshake, which the text does not carry; settings
    // change only when all is valid. "9600,N,8,1" gives 9600, 'N', 8 and 1, while "9600,n,8,1"
    // fails as parity is case-sensitive.
    SerialSettings read = settings;
    read.parity = parts[1][0];
    if (!readNumber(parts[0], read.baud) || !readNumber(parts[2], read.dataBits) ||
        !readNumber(parts[3], read.stopBits) || !validSettings(read))
        return false;
    settings = read;
    return true;
}

std::unique_ptr<SerialPort> makeTermiosSerialPort() { return std::make_unique<TermiosSerialPort>(); }

}  // namespace topband
