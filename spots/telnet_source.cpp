/*
 * Keeps a Telnet connection to a spotting cluster and reconnects it after a loss. open makes a
 * first attempt whose failure is reported once through onError and ends the session. Once
 * connected, arriving data goes on to onData, and two idle stages look for a silent cluster. A
 * loss after that either closes the session or, when reconnecting_ is set, waits for a back-off
 * delay and tries again. On a reconnection the stored call is sent when a login prompt shows. The
 * socket callbacks and three single-shot timers drive every state change through state_, and each
 * handler first checks that the state it expects still holds.
 */
#include "spots/telnet_source.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/letter_case.h"
#include "spots/spotting_texts.h"

namespace topband {
namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// What a cluster asks before it takes a call.
constexpr std::array<std::string_view, 3> kLoginPrompts{"login:", "call:", "callsign:"};

// Rounds up, so 1500 ms gives "2 s" and 0 ms gives "0 s".
std::string wholeSeconds(Ms span) { return std::to_string((span.count() + 999) / 1000) + " s"; }

// `line` without trailing blanks and control characters (a prompt is followed by a blank).
std::string_view promptEnd(std::string_view line) {
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
    return line;
}

// Case is ignored, so "Please enter your Callsign: " matches "callsign:" once its trailing blank
// is gone.
bool endsWithPrompt(std::string_view line) {
    return std::any_of(kLoginPrompts.begin(), kLoginPrompts.end(),
                       [&](std::string_view prompt) { return endsWithIgnoringCase(promptEnd(line), prompt); });
}

}  // namespace

TelnetSource::TelnetSource(std::unique_ptr<TcpSocket> socket, TelnetTimings timings)
    : socket_(std::move(socket)), timings_(std::move(timings)) {
    // nextDelay indexes delays.size() - 1, so at least one delay must exist; with none given, the
    // last default delay is used.
    if (timings_.reconnectDelays.empty()) timings_.reconnectDelays.push_back(TelnetTimings{}.reconnectDelays.back());
    for (QTimer* timer : {&idleTimer_, &retryTimer_, &connectTimer_}) timer->setSingleShot(true);
    // All three timers must be single-shot, because every handler restarts or stops them itself.
    retryTimer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire early and crowd the tries
    // Each connection uses the timer as its context object.
    QObject::connect(&idleTimer_, &QTimer::timeout, &idleTimer_, [this] { idleTimeout(); });
    QObject::connect(&retryTimer_, &QTimer::timeout, &retryTimer_, [this] { reconnect(); });
    QObject::connect(&connectTimer_, &QTimer::timeout, &connectTimer_, [this] { socketFailed(kSocketTimedOut); });
    socket_->onConnected = [this] { connected(); };
    socket_->onData = [this](std::string_view bytes) { arrived(bytes); };
    socket_->onClosed = [this] {
        // A close while still connecting is left to the connect timer or the error callback; only
        // a connection that was up counts as lost here.
        if (state_ == State::Connected) failed("the cluster closed the connection.");
    };
    socket_->onError = [this](int code) { socketFailed(code); };
}

// close() comes first, so the failure count and the attempt history start afresh and stale timers
// cannot fire into the new session.
void TelnetSource::open(const std::string& host, int port) {
    close();
    host_ = host;
    port_ = port;
    state_ = State::FirstAttempt;
    socket_->setKeepAlive(true);
    socket_->connectTo(host_, port_);
    // Also armed during an attempt: if neither a connection nor an error arrives within
    // connectLimit, the attempt fails as kSocketTimedOut.
    connectTimer_.start(timings_.connectLimit);
}

void TelnetSource::close() {
    state_ = State::Closed;
    for (QTimer* timer : {&idleTimer_, &retryTimer_, &connectTimer_}) timer->stop();
    socket_->close();
    failures_ = 0;
    attempts_.clear();
}

// Returns false in every state but Connected, without touching the socket.
bool TelnetSource::send(std::string_view bytes) { return state_ == State::Connected && socket_->send(bytes); }

// The call is also sent on a reconnection whatever the flag says, as long as the call is not
// empty.
void TelnetSource::setLoginCall(std::string call, bool alsoOnFirstConnection) {
    loginCall_ = std::move(call);
    loginOnFirst_ = alsoOnFirstConnection;
}

void TelnetSource::connected() {
    connectTimer_.stop();
    // This must be read before state_ changes, because it is the only thing that tells a
    // reconnection from the first connection.
    const bool again = state_ == State::Reconnecting;
    state_ = State::Connected;
    failures_ = 0;
    lineEndSent_ = false;
    reconnected_ = again;
    restoredSaid_ = false;
    loginSent_ = false;
    lastLine_.clear();
    arrivingLines_.clear();
    idleTimer_.start(timings_.idleLineEnd);
    // onConnected fires only for the first connection; a reconnection is announced by the first
    // data instead, through onReconnected.
    if (!again && onConnected) onConnected();
}

// Any data restarts the idle stages. The prompt check uses the unfinished line, since a prompt has
// no line end, and uses the last complete line only when the unfinished part is blank.
void TelnetSource::arrived(std::string_view bytes) {
    if (state_ != State::Connected) return;
    lineEndSent_ = false;
    idleTimer_.start(timings_.idleLineEnd);
    watchForPrompt(bytes);
    const bool prompted =
        !loginSent_ && (reconnected_ || loginOnFirst_) && !loginCall_.empty() &&
        endsWithPrompt(promptEnd(arrivingLines_.pending()).empty() ? lastLine_ : arrivingLines_.pending());
    // Each callback may close or destroy this source, so the weak pointer and the state are
    // checked again after each one before anything else is touched.
    const std::weak_ptr<bool> alive = alive_;  // the receiver may close or drop this source
    if (reconnected_ && !restoredSaid_) {
        restoredSaid_ = true;
        if (onReconnected) onReconnected();
        if (alive.expired() || state_ != State::Connected) return;
    }
    if (onData) onData(bytes);
    if (alive.expired() || state_ != State::Connected || !prompted) return;
    // Sent after the data is handed on, so the receiver sees the prompt first; loginSent_ keeps it
    // to one try per connection.
    loginSent_ = socket_->send(loginCall_ + "\r\n");
}

void TelnetSource::watchForPrompt(std::string_view bytes) {
    // Only the newest complete line is kept, since only it can hold a prompt.
    for (std::string& line : arrivingLines_.take(bytes)) lastLine_ = std::move(line);
}

// The first idleLineEnd of silence sends an empty line; if nothing arrives within silenceLimit
// after that, the connection is called lost.
void TelnetSource::idleTimeout() {
    if (state_ != State::Connected) return;
    if (lineEndSent_) {
        failed("no data for " + wholeSeconds(timings_.silenceLimit) + ".");
        return;
    }
    // A cluster answers an empty line with its prompt: a connection that is still there speaks.
    lineEndSent_ = true;
    socket_->send("\r\n");
    idleTimer_.start(timings_.silenceLimit);
}

// A failure of the first attempt ends the session. During a connection or a reconnection attempt
// it goes to failed, and while Waiting or Closed it is ignored.
void TelnetSource::socketFailed(int code) {
    if (state_ == State::FirstAttempt) {
        close();
        if (onError) onError(code);
    } else if (state_ == State::Connected || state_ == State::Reconnecting) {
        failed(socketErrorText(code));
    }
}

// Without reconnecting_ set, every loss is final. Otherwise the socket is closed but the failure
// count and the attempt history are kept, so the back-off keeps growing.
void TelnetSource::failed(const std::string& reason) {
    if (!reconnecting_) {
        close();
        if (onLost) onLost("Cluster connection lost: " + reason);
        return;
    }
    idleTimer_.stop();
    connectTimer_.stop();
    socket_->close();
    const Ms delay = nextDelay(Clock::now());
    state_ = State::Waiting;
    retryTimer_.start(delay);
    if (onLost) onLost("Cluster connection lost: " + reason + " Reconnecting in " + wholeSeconds(delay) + ".");
}

// The back-off for this failure, stretched so that no more than maxTriesPerWindow attempts fall
// into any window of triesWindow.
Ms TelnetSource::nextDelay(Clock::time_point now) {
    // With delays {1 s, 5 s, 30 s}, failures 0, 1 and 2 wait 1, 5 and 30 s, and every later
    // failure waits 30 s.
    const std::vector<Ms>& delays = timings_.reconnectDelays;
    Ms delay = delays[std::min(failures_, delays.size() - 1)];
    ++failures_;
    // A maxTriesPerWindow of zero or less is taken as 1.
    const auto limit = static_cast<std::size_t>(std::max(timings_.maxTriesPerWindow, 1));
    if (attempts_.size() >= limit) {
        // With a limit of 3, a 60 s window and attempts at 0, 10 and 20 s, a failure at 25 s may
        // not try before 60 s, so the delay becomes at least 35 s.
        const Clock::time_point allowed = attempts_[attempts_.size() - limit] + timings_.triesWindow;
        // Rounded up to whole milliseconds, so the retry never lands just inside the window.
        delay = std::max(delay, std::chrono::ceil<Ms>(allowed - now));
    }
    return delay;
}

// A retry timer that fires after close() or a new open() does nothing.
void TelnetSource::reconnect() {
    if (state_ != State::Waiting) return;
    state_ = State::Reconnecting;
    // Only the newest maxTriesPerWindow attempt times are kept, the most nextDelay looks back
    // over.
    attempts_.push_back(Clock::now());
    while (attempts_.size() > static_cast<std::size_t>(std::max(timings_.maxTriesPerWindow, 1))) attempts_.pop_front();
    socket_->setKeepAlive(true);
    socket_->connectTo(host_, port_);
    connectTimer_.start(timings_.connectLimit);
}

}  // namespace topband
