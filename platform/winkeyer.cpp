#include "platform/winkeyer.h"
#include "platform/byte_string.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace topband {
namespace {

using Clock = std::chrono::steady_clock;

// Host → keyer.
constexpr char kAdmin = 0x00;
constexpr char kAdminOpen = 0x02;
constexpr char kAdminClose = 0x03;
constexpr char kAdminEcho = 0x04;
constexpr char kSetSpeed = 0x02;
constexpr char kSetWeight = 0x03;
constexpr char kSetLeadTail = 0x04;
constexpr char kBackspace = 0x08;
constexpr char kPinConfig = 0x09;
constexpr char kClearBuffer = 0x0A;
constexpr char kSetMode = 0x0E;
constexpr char kRequestStatus = 0x15;
constexpr char kSetRatio = 0x17;
constexpr char kMergeLetters = 0x1B;
// Any byte but a status or speed-pot byte, so that the reply cannot be taken for either.
constexpr unsigned char kEchoProbe = 0x55;

// Keyer → host: the top bits tell the kinds apart.
constexpr unsigned char kKindMask = 0xC0;
constexpr unsigned char kStatusKind = 0xC0;
constexpr unsigned char kSpeedPotKind = 0x80;
constexpr unsigned char kStatusXoff = 0x01;
constexpr unsigned char kStatusActivity = 0x1E;  // WAIT, KEYDOWN, BUSY, BREAKIN

// Bytes of text written since the keyer last reported its status: past this many the feed waits
// for a report, so that a status byte still on its way cannot let the buffer overrun. Counted in
// bytes, as the keyer's buffer fills: a merged prosign takes three.
constexpr int kUnconfirmedLimit = 16;
constexpr std::chrono::milliseconds kWriteDrain{300};

constexpr int kFirstText = 0x20;
constexpr int kLastText = 0x5A;  // 'Z'

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Characters the keyer keys and whole merged-letter commands, nothing else.
bool isKeyerText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == kMergeLetters) {
            if (i + 2 >= text.size() || !isCapital(text[i + 1]) || !isCapital(text[i + 2])) return false;
            i += 3;
        } else if (text[i] >= kFirstText && text[i] <= kLastText) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

std::string systemError(int code) { return std::system_category().message(code); }

// A device that was unplugged fails a write with one of these, whichever of the reader and the
// writer notices first: both say the same then.
std::string whyAWriteFailed(int code) {
    if (code == EIO || code == ENXIO || code == ENODEV) return "the WinKeyer went away";
    return code == EAGAIN ? "writes do not drain" : systemError(code);
}

class SerialWinKeyer final : public WinKeyer {
public:
    explicit SerialWinKeyer(WinKeyerTimeouts timeouts) : timeouts_(timeouts) {}
    ~SerialWinKeyer() override { wk_close(); }
    SerialWinKeyer(const SerialWinKeyer&) = delete;
    SerialWinKeyer& operator=(const SerialWinKeyer&) = delete;

    int wk_open(std::uint8_t& version, const std::string& device) override {
        dropIfLost();
        if (fd_ >= 0) return kWkAlreadyOpen;
        version = 0;
        {
            std::lock_guard lock(mutex_);
            lost_.clear();
        }
        const int code = openDevice(device);
        if (code != kWkSuccess) return code;
        startReader();
        send(bytes({kAdmin, kAdminEcho, kEchoProbe}));
        const std::optional<unsigned char> echo = awaitReply(timeouts_.echoReply);
        if (!echo || *echo != kEchoProbe) {
            closePort();
            return echo ? kWkEchoMismatch : kWkNoEchoResponse;
        }
        send(bytes({kAdmin, kAdminOpen}));
        const std::optional<unsigned char> reply = awaitReply(timeouts_.openReply);
        if (!reply || *reply == 0) {  // no keyer reports version 0
            closePort();
            return kWkNoOpenResponse;
        }
        std::lock_guard lock(mutex_);
        input_.awaitReplies(false);
        lastPollAt_ = Clock::now();
        version = *reply;
        return kWkSuccess;
    }

    void wk_close() override {
        if (fd_ < 0) return;
        // Whatever is still queued is dropped first: a keyer back in standalone operation must
        // not go on sending a message the program no longer stands behind.
        if (lostReason().empty() && send(bytes({kClearBuffer}))) send(bytes({kAdmin, kAdminClose}));
        closePort();
    }

    void sendText(const std::string& text) override {
        if (isKeyerText(text)) queueText(text);
    }
    void wk_clearbuf() override { send(bytes({kClearBuffer})); }
    void wk_backspace() override { send(bytes({kBackspace})); }

    int wk_getstatus() override {
        dropIfLost();
        if (fd_ < 0) return kWkStatusIdle;
        const Clock::time_point now = Clock::now();
        std::unique_lock lock(mutex_);
        if (statusAskedAt_ && now - *statusAskedAt_ > timeouts_.statusReply) {
            lost_ = device_ + ": the WinKeyer stopped answering";
            lock.unlock();
            closePort();
            return kWkStatusIdle;
        }
        const int reported = winKeyerStatusValue(input_.status());
        const int status = unconfirmed_ >= kUnconfirmedLimit ? kWkStatusFull
                           : unconfirmed_ > 0                ? std::max(reported, kWkStatusBusy)
                                                             : reported;
        const bool ask = !statusAskedAt_ && now - lastPollAt_ >= timeouts_.statusPoll;
        if (ask) statusAskedAt_ = lastPollAt_ = now;
        lock.unlock();
        if (ask) send(bytes({kRequestStatus}));
        return status;
    }

    void wk_wpm(int wpm) override { send(bytes({kSetSpeed, std::clamp(wpm, kWkMinWpm, kWkMaxWpm)})); }
    void wk_weight(int weight) override { send(bytes({kSetWeight, std::clamp(weight, kWkMinWeight, kWkMaxWeight)})); }
    void wk_ditdah_ratio(int ratio) override { send(bytes({kSetRatio, std::clamp(ratio, kWkMinRatio, kWkMaxRatio)})); }
    void wk_ptt_leadtail(int leadIn, int tail) override {
        send(bytes({kSetLeadTail, std::clamp(leadIn, 0, kWkMaxLeadTail), std::clamp(tail, 0, kWkMaxLeadTail)}));
    }
    // Bit fields: a value that is not a byte is refused rather than cut to one.
    void wk_pincfg(int pinConfig) override { sendByteCommand(kPinConfig, pinConfig); }
    void wk_setmode(int mode) override { sendByteCommand(kSetMode, mode); }

    bool isOpen() const override { return fd_ >= 0 && lostReason().empty(); }
    std::string lostReason() const override {
        std::lock_guard lock(mutex_);
        return lost_;
    }

private:
    int openDevice(const std::string& device) {
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return kWkComOpenFailed;
        if (!::isatty(fd)) {
            ::close(fd);
            return kWkComOpenFailed;
        }
        termios settings{};
        if (::tcgetattr(fd, &settings) != 0) {
            ::close(fd);
            return kWkGetComStFailed;
        }
        ::cfmakeraw(&settings);
        settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
        settings.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        const int dtr = TIOCM_DTR;
        const int rts = TIOCM_RTS;
        // The keyer draws its power from DTR; RTS stays low. A pty has no modem lines.
        const auto lineFailed = [](int result) { return result != 0 && errno != ENOTTY && errno != EINVAL; };
        if (::cfsetispeed(&settings, B1200) != 0 || ::cfsetospeed(&settings, B1200) != 0 ||
            ::tcsetattr(fd, TCSANOW, &settings) != 0 || lineFailed(::ioctl(fd, TIOCMBIS, &dtr)) ||
            lineFailed(::ioctl(fd, TIOCMBIC, &rts))) {
            ::close(fd);
            return kWkSetComStFailed;
        }
        ::tcflush(fd, TCIOFLUSH);
        fd_ = fd;
        device_ = device;
        return kWkSuccess;
    }

    void startReader() {
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
        {
            std::lock_guard lock(mutex_);
            input_ = WinKeyerInput{};
            input_.awaitReplies(true);
            unconfirmed_ = 0;
            statusAskedAt_.reset();
        }
        reader_ = std::thread([this, fd = fd_, wake = wake_[0]] { readUntilStopped(fd, wake); });
    }

    // Runs on the reader thread: every byte is sorted as it arrives.
    void readUntilStopped(int fd, int wake) {
        pollfd watched[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            if (::poll(watched, wake >= 0 ? 2 : 1, wake >= 0 ? -1 : 50) < 0) {
                if (errno == EINTR) continue;
                return markLost(device_ + ": " + systemError(errno));
            }
            if (watched[1].revents != 0) return;
            if (watched[0].revents == 0) continue;
            unsigned char received[64];
            const ssize_t count = ::read(fd, received, sizeof received);
            if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (count <= 0) return markLost(device_ + ": the WinKeyer went away");
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < count; ++i) sortByte(received[i]);
            replyArrived_.notify_all();
        }
    }

    void sortByte(unsigned char byte) {
        // A status report answers the request and confirms the characters sent before it.
        if (input_.sort(byte) != WinKeyerInput::Kind::Status) return;
        unconfirmed_ = 0;
        statusAskedAt_.reset();
    }

    void markLost(std::string why) {
        std::lock_guard lock(mutex_);
        if (lost_.empty()) lost_ = std::move(why);
        replyArrived_.notify_all();
    }

    std::optional<unsigned char> awaitReply(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        replyArrived_.wait_for(lock, timeout, [this] { return input_.waitingReplies() > 0 || !lost_.empty(); });
        return input_.takeReply();
    }

    void queueText(const std::string& text) {
        if (text.empty() || !send(text)) return;
        std::lock_guard lock(mutex_);
        unconfirmed_ += static_cast<int>(text.size());
    }

    void sendByteCommand(char command, int value) {
        if (value >= 0 && value <= 0xFF) send(bytes({command, value}));
    }

    // Writes all of `data`, or finds the keyer lost and closes the port.
    bool send(const std::string& data) {
        dropIfLost();
        if (fd_ < 0) return false;
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t written = ::write(fd_, data.data() + done, data.size() - done);
            if (written > 0) {
                done += static_cast<std::size_t>(written);
                continue;
            }
            if (written < 0 && errno == EINTR) continue;
            pollfd writable{fd_, POLLOUT, 0};
            if (written < 0 && errno == EAGAIN && ::poll(&writable, 1, static_cast<int>(kWriteDrain.count())) > 0 &&
                (writable.revents & POLLOUT))
                continue;
            markLost(device_ + ": " + whyAWriteFailed(written < 0 ? errno : EAGAIN));
            closePort();
            return false;
        }
        return true;
    }

    void dropIfLost() {
        if (fd_ >= 0 && !lostReason().empty()) closePort();
    }

    void closePort() {
        if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
        if (reader_.joinable()) reader_.join();
        for (int& end : wake_) {
            if (end >= 0) ::close(end);
            end = -1;
        }
        if (fd_ < 0) return;
        // Let a final command leave, but never wait on a device that went away.
        for (int waited = 0, queued = 0; waited < 20 && ::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!lostReason().empty()) ::tcflush(fd_, TCOFLUSH);  // close would wait for what cannot leave
        ::close(fd_);
        fd_ = -1;
    }

    const WinKeyerTimeouts timeouts_;
    int fd_ = -1;  // used by the calling thread only; the reader has its own copy
    int wake_[2] = {-1, -1};
    std::string device_;
    std::thread reader_;

    mutable std::mutex mutex_;  // guards what follows, shared with the reader
    std::condition_variable replyArrived_;
    WinKeyerInput input_;
    int unconfirmed_ = 0;
    std::optional<Clock::time_point> statusAskedAt_;
    Clock::time_point lastPollAt_{};
    std::string lost_;
};

}  // namespace

std::string winKeyerResultText(int result) {
    switch (result) {
        case kWkSuccess: return "WK Success!";
        case kWkNoEchoResponse: return "No Echo Response";
        case kWkEchoMismatch: return "Echo Mismatch";
        case kWkNoOpenResponse: return "No Open Response";
        case kWkComOpenFailed: return "Com Open Failed";
        case kWkGetComStFailed: return "Get Com ST Failed";
        case kWkSetComStFailed: return "Set Com ST Failed";
        case kWkAlreadyOpen: return "WK Already Open";
        case kWkNotOpen: return "WK Not Open";
        default: return {};
    }
}

WinKeyerInput::Kind WinKeyerInput::sort(std::uint8_t byte) {
    if ((byte & kKindMask) == kStatusKind) {
        status_ = byte;
        return Kind::Status;
    }
    if ((byte & kKindMask) == kSpeedPotKind) return Kind::SpeedPot;
    if (awaiting_ && replies_.size() < kMaxWaitingReplies) replies_.push_back(byte);
    return Kind::Other;
}

void WinKeyerInput::awaitReplies(bool awaiting) {
    awaiting_ = awaiting;
    replies_.clear();
}

std::optional<std::uint8_t> WinKeyerInput::takeReply() {
    if (replies_.empty()) return std::nullopt;
    const std::uint8_t reply = replies_.front();
    replies_.pop_front();
    return reply;
}

int winKeyerStatusValue(std::uint8_t statusByte) {
    if ((statusByte & kKindMask) != kStatusKind) return kWkStatusIdle;
    if (statusByte & kStatusXoff) return kWkStatusFull;
    return (statusByte & kStatusActivity) ? kWkStatusBusy : kWkStatusIdle;
}

std::unique_ptr<WinKeyer> makeSerialWinKeyer(WinKeyerTimeouts timeouts) {
    return std::make_unique<SerialWinKeyer>(timeouts);
}

}  // namespace topband
