/*
 * Emulates a WinKeyer on the master side of a pseudo-terminal whose slave the program opens as its
 * serial port. A background thread runs `run`, which polls the master and a wake pipe, feeds each
 * byte to `take`, and after each poll calls `keyDue`. `take` gathers bytes into whole commands,
 * records them and hands them to `act`, which queues text, changes settings or replies. `keyDue`
 * moves queued entries through `current_` into `keyed_` at the set speed, and `reportStatus` sends
 * each status change. All state is shared with the test thread under `mutex_`.
 */
#include "tests/fakes/winkeyer_emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace topband::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned char kStatusIdle = 0xC0;
constexpr unsigned char kStatusBusy = 0x04;
constexpr unsigned char kStatusXoff = 0x01;
constexpr int kKnobSpeed = 20;
constexpr int kUnitsPerCharacter = 10;  // PARIS: 50 units make a word of five characters

// Parameter bytes after each command byte below 0x20 (admin commands are sized apart).
constexpr std::array<std::size_t, 0x20> kParameterBytes = {0, 1, 1, 1, 2, 3, 1, 0, 0, 1, 0, 1, 1, 1, 1, 15,
                                                           1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0};

// The length of the command `pending` begins, or 0 while that is not known yet.
std::size_t commandLength(const std::string& pending) {
    // `take` appends before calling, so `pending_` is never empty here.
    const auto first = static_cast<unsigned char>(pending[0]);
    if (first >= 0x20) return 1;
    if (first != 0x00) return 1 + kParameterBytes[first];
    // An admin command's length depends on its second byte, so 0 makes `take` wait for it.
    if (pending.size() < 2) return 0;
    const auto admin = static_cast<unsigned char>(pending[1]);
    return admin == 0x00 || admin == 0x04 ? 3 : 2;  // calibrate and echo carry one byte
}

}  // namespace

WinKeyerEmulator::WinKeyerEmulator(WinKeyerEmulatorOptions options) : options_(options) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("no pseudo-terminal for the keyer emulator");
    // Raw mode on the slave keeps the pty from translating or echoing the binary command bytes.
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    // Set before the thread starts, so `device()` needs no lock.
    device_ = ::ttyname(slave_);
    thread_ = std::thread([this] { run(); });
}

WinKeyerEmulator::~WinKeyerEmulator() {
    vanish();
    for (int end : wake_) ::close(end);
}

// Joining the thread before closing the descriptors keeps `run` from reading a closed or reused
// master; `master_` at -1 then silences `reply`.
void WinKeyerEmulator::vanish() {
    if (thread_.joinable()) {
        (void)!::write(wake_[1], "x", 1);
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    for (int* fd : {&master_, &slave_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::vector<std::string> WinKeyerEmulator::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}
std::string WinKeyerEmulator::keyed() const {
    std::lock_guard lock(mutex_);
    return keyed_;
}
int WinKeyerEmulator::overruns() const {
    std::lock_guard lock(mutex_);
    return overruns_;
}
bool WinKeyerEmulator::hostOpen() const {
    std::lock_guard lock(mutex_);
    return hostOpen_;
}
int WinKeyerEmulator::speed() const {
    std::lock_guard lock(mutex_);
    return speed_;
}

void WinKeyerEmulator::stopAnswering() {
    std::lock_guard lock(mutex_);
    answering_ = false;
}

void WinKeyerEmulator::turnSpeedPot(int wpmAboveMinimum) {
    std::lock_guard lock(mutex_);
    // The high bit marks a speed-pot byte and the value keeps six bits: 5 sends 0x85, 70 sends
    // 0x86.
    reply(static_cast<unsigned char>(0x80 | (wpmAboveMinimum & 0x3F)));
}

bool WinKeyerEmulator::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) const {
    const Clock::time_point giveUp = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void WinKeyerEmulator::run() {
    pollfd watched[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
        ::poll(watched, 2, 2);
        // Returns without taking the lock, so `vanish` may join while holding nothing.
        if (watched[1].revents != 0) return;
        std::lock_guard lock(mutex_);
        if (watched[0].revents & POLLIN) {
            unsigned char received[256];
            const ssize_t count = ::read(master_, received, sizeof received);
            for (ssize_t i = 0; i < count; ++i) take(received[i]);
        }
        keyDue(Clock::now());
    }
}

void WinKeyerEmulator::take(unsigned char byte) {
    pending_.push_back(static_cast<char>(byte));
    const std::size_t length = commandLength(pending_);
    if (length == 0 || pending_.size() < length) return;
    commands_.push_back(pending_);
    // Commands are recorded even after `stopAnswering`; only acting on them stops.
    if (answering_) act(pending_);
    pending_.clear();
}

void WinKeyerEmulator::act(const std::string& command) {
    const auto first = static_cast<unsigned char>(command[0]);
    const auto parameter = [&](std::size_t i) { return static_cast<unsigned char>(command[i]); };
    if (first == 0x00) {
        if ((parameter(1) == 0x04 || parameter(1) == 0x02) && options_.strayBytesBeforeReplies) {
            reply(static_cast<unsigned char>(0x80 | 7));
            reply(kStatusIdle);
        }
        if (parameter(1) == 0x04 && options_.answerEcho) reply(parameter(2));
        if (parameter(1) == 0x02) {
            hostOpen_ = true;
            if (options_.answerOpen) reply(options_.version);
        }
        if (parameter(1) == 0x03) {
            hostOpen_ = false;
            buffer_.clear();
            bufferBytes_ = 0;
        }
        return;
    }
    // Apart from admin commands, everything is ignored until the host open.
    if (!hostOpen_) return;
    const auto enqueue = [this, &command](std::string keyed) {
        // Room is counted in the command's bytes, so a two-byte-parameter merged pair needs three
        // free; a command that does not fit is dropped whole and counted.
        if (bufferBytes_ + command.size() > options_.bufferCapacity) {
            ++overruns_;
            return;
        }
        buffer_.push_back({std::move(keyed), command.size()});
        bufferBytes_ += command.size();
    };
    switch (first) {
        // A speed of 0 falls back to `kKnobSpeed` in `characterTime`.
        case 0x02: speed_ = parameter(1); break;
        case 0x07: reply(static_cast<unsigned char>(0x80 | kKnobSpeed)); break;
        case 0x08:
            if (!buffer_.empty()) {
                // Only the newest queued entry goes; the one being keyed is untouched.
                bufferBytes_ -= buffer_.back().bytes;
                buffer_.pop_back();
            }
            break;
        case 0x0A:
            buffer_.clear();
            bufferBytes_ = 0;
            // Clearing `current_` means the character being keyed never reaches `keyed_`.
            current_.clear();
            break;
        // Replies with the last status even when it has not changed.
        case 0x15: reply(lastStatus_); break;
        case 0x1B: enqueue("<" + command.substr(1) + ">"); break;
        default:
            if (first >= 0x20) enqueue(command);
    }
    reportStatus();
}

void WinKeyerEmulator::keyDue(Clock::time_point now) {
    if (!answering_) return;
    // A finished character and the start of the next happen in the same call, so keying has no
    // gaps beyond the poll interval.
    if (!current_.empty() && now >= currentEnds_) {
        keyed_ += current_;
        current_.clear();
    }
    if (current_.empty() && !buffer_.empty()) {
        current_ = buffer_.front().keyed;
        bufferBytes_ -= buffer_.front().bytes;
        buffer_.pop_front();
        currentEnds_ = now + characterTime();
    }
    reportStatus();
}

void WinKeyerEmulator::reportStatus() {
    unsigned char status = kStatusIdle;
    if (!current_.empty() || !buffer_.empty()) status |= kStatusBusy;
    // With the default capacity 128, XOFF is set once 86 bytes wait (258 > 256) and 85 do not.
    if (bufferBytes_ * 3 > options_.bufferCapacity * 2) status |= kStatusXoff;
    // `lastStatus_` is updated even while the host is closed, so a change made then is never sent
    // afterwards.
    if (status == lastStatus_) return;
    lastStatus_ = status;
    if (hostOpen_) reply(status);
}

void WinKeyerEmulator::reply(unsigned char byte) {
    if (answering_ && master_ >= 0) (void)!::write(master_, &byte, 1);
}

std::chrono::nanoseconds WinKeyerEmulator::characterTime() const {
    const int wpm = speed_ > 0 ? speed_ : kKnobSpeed;
    // At 20 WPM with speedup 1, 10 × 1.2 / 20 gives 0.6 s per character; speedup 10 gives 60 ms.
    const double seconds = kUnitsPerCharacter * 1.2 / wpm / options_.speedup;
    return std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9));
}

}  // namespace topband::testing
