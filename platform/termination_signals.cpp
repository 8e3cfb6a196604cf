/*
 * Turns the termination signals into readable events through a signalfd. The constructor blocks
 * SIGTERM, SIGINT, SIGHUP and SIGQUIT, except any already ignored, in the calling thread and opens
 * the descriptor. take drains it and keeps the first signal seen for the object's lifetime.
 * received and waitFor poll for that signal, callOnSignal delivers it once through a Qt socket
 * notifier, and unblockInChild and unblockedMask hand a child the signals back.
 */
#include "platform/termination_signals.h"

#include <poll.h>
#include <string.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <system_error>

namespace topband {
namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// A signal the program was started with ignored (SIGHUP under nohup) stays ignored: blocked,
// it would be kept for the descriptor instead of dropped.
sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kTerminationSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    const sigset_t set = terminationSet();
    sigset_t previous;
    // Only the calling thread is changed, and threads created later inherit its mask.
    if (const int code = pthread_sigmask(SIG_BLOCK, &set, &previous); code != 0) {
        error_ = "termination signals cannot be blocked: " + std::system_category().message(code);
        return;
    }
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        error_ = "termination signals cannot be read: " + std::system_category().message(errno);
        // Without a descriptor the old mask is restored, so the signals act as before instead of
        // being held unread.
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    // The notifier goes first so it never watches a closed descriptor.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

int TerminationSignals::take() {
    if (fd_ < 0) return 0;
    signalfd_siginfo info;
    int taken = 0;
    // Drains everything waiting; the first signal is the one kept.
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        if (taken == 0) taken = static_cast<int>(info.ssi_signo);
    if (taken != 0) {
        int none = 0;
        // Swapping only from 0 keeps the first signal ever taken; later ones are read off and
        // dropped.
        received_.compare_exchange_strong(none, taken);
    }
    return received_.load();
}

int TerminationSignals::received() { return take(); }

int TerminationSignals::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const int kept = received(); kept != 0 || fd_ < 0) return kept;
        // Rounded up, so 0.3 ms left becomes a 1 ms poll rather than a zero-timeout spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        pollfd watched{fd_, POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX)));  // then look again
    }
}

void TerminationSignals::callOnSignal(std::function<void(int signal)> onSignal) {
    onSignal_ = std::move(onSignal);
    // The callback is replaced on every call, but the notifier is made once, and only when a
    // descriptor exists.
    if (fd_ < 0 || notifier_) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        const int signal = take();
        // called_ lets the callback run at most once, however many signals follow.
        if (signal == 0 || called_ || !onSignal_) return;
        called_ = true;
        onSignal_(signal);
    });
}

void TerminationSignals::unblockInChild() noexcept {
    // Only async-signal-safe calls: this runs between fork and exec.
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kTerminationSignals) sigaddset(&set, signal);
    // The signal mask survives exec, so without this the child would start with these signals
    // blocked and leave them pending.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// The calling thread's current mask with the four removed, for a child to start with.
sigset_t TerminationSignals::unblockedMask() {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    for (const int signal : kTerminationSignals) sigdelset(&mask, signal);
    return mask;
}

std::string TerminationSignals::name(int signal) {
    // sigabbrev_np gives "TERM" for SIGTERM and null for an unknown number, which becomes "signal
    // 99".
    if (const char* abbreviation = ::sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
    return "signal " + std::to_string(signal);
}

}  // namespace topband
