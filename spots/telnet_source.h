#pragma once
// A DX cluster reached over TCP, kept alive: keep-alive probes, a line end after a quiet minute,
// and a connection that drops, resets or falls silent is noticed, reported and opened again
// (with back-off, and the log-in repeated at the cluster's prompt). The first connection's
// failure is not retried: it is the operator's to mend (a wrong host or port).
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tcp_socket.h"
#include "spots/line_splitter.h"

namespace topband {

struct TelnetTimings {
    using Ms = std::chrono::milliseconds;
    Ms idleLineEnd{60'000};    // a line end goes out after this long without arrivals ...
    Ms silenceLimit{120'000};  // ... and the connection is lost when nothing follows for this long
    Ms connectLimit{30'000};   // a connection attempt that takes longer has failed
    // Waits before the first, second, third ... reconnection; the last one repeats.
    std::vector<Ms> reconnectDelays{Ms{5'000}, Ms{20'000}, Ms{40'000}, Ms{60'000}};
    Ms triesWindow{60'000};  // no more than maxTriesPerWindow attempts in any such span
    int maxTriesPerWindow = 3;
};

class TelnetSource {
public:
    explicit TelnetSource(std::unique_ptr<TcpSocket> socket, TelnetTimings timings = {});
    TelnetSource(const TelnetSource&) = delete;
    TelnetSource& operator=(const TelnetSource&) = delete;

    void open(const std::string& host, int port);
    // Ends the connection and every retry; no event follows.
    void close();
    // Sends the bytes as they are; false when not connected.
    bool send(std::string_view bytes);
    bool isConnected() const { return state_ == State::Connected; }
    // Socket state as the window tests it (kSocketConnected while connected).
    int state() const { return socket_->state(); }

    // The call sent, followed by CR LF, at the cluster's log-in prompt ("login:", "call:",
    // "callsign:") once per connection: after every reconnection, and on the first connection
    // too when asked.
    void setLoginCall(std::string call, bool alsoOnFirstConnection);
    // Off: a lost connection is reported and the source closes (a command that ends with the
    // connection). On by default.
    void setReconnecting(bool on) { reconnecting_ = on; }

    std::function<void(std::string_view)> onData;
    // The first connection is up.
    std::function<void()> onConnected;
    // The first connection failed with this socket error number; the source is closed.
    std::function<void(int code)> onError;
    // A connection was lost or a reconnection failed; a short text for the message line, naming
    // the wait before the next attempt.
    std::function<void(const std::string& message)> onLost;
    // The cluster spoke after a reconnection (a bare TCP connection may still be refused by the
    // node, or lead nowhere): called before the data is handed on, once per reconnection.
    std::function<void()> onReconnected;

private:
    enum class State { Closed, FirstAttempt, Connected, Waiting, Reconnecting };

    void connected();
    void arrived(std::string_view bytes);
    void socketFailed(int code);
    void failed(const std::string& reason);
    void idleTimeout();
    void reconnect();
    void watchForPrompt(std::string_view bytes);
    std::chrono::milliseconds nextDelay(std::chrono::steady_clock::time_point now);

    std::unique_ptr<TcpSocket> socket_;
    TelnetTimings timings_;
    State state_ = State::Closed;
    std::string host_;
    int port_ = 0;
    QTimer idleTimer_;
    QTimer retryTimer_;
    QTimer connectTimer_;
    bool reconnecting_ = true;
    bool lineEndSent_ = false;
    std::size_t failures_ = 0;  // reconnections that failed since the last connection
    std::deque<std::chrono::steady_clock::time_point> attempts_;
    std::string loginCall_;
    bool loginOnFirst_ = false;
    bool reconnected_ = false;    // this connection is a reconnection
    bool restoredSaid_ = false;   // onReconnected was called for it
    bool loginSent_ = false;      // on this connection
    std::string lastLine_;        // the last complete line that arrived
    LineSplitter arrivingLines_;  // its pending text is the line arriving (a prompt has no line end)
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace topband
