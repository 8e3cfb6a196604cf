#pragma once
// A TCP client socket with the events the spotting window is written against: arrival, error
// (numbered as the window's error texts are), connected and closed. Events are delivered on
// the thread that owns the socket, from its event loop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace topband {

// States as the window tests them.
inline constexpr int kSocketClosed = 0;
inline constexpr int kSocketConnecting = 6;
inline constexpr int kSocketConnected = 7;

// Error numbers of the texts the window shows.
inline constexpr int kSocketTimedOut = 10060;
inline constexpr int kSocketRefused = 10061;
inline constexpr int kSocketReset = 10054;
inline constexpr int kSocketAborted = 10053;
inline constexpr int kSocketHostNotFound = 11001;

class TcpSocket {
public:
    virtual ~TcpSocket() = default;
    // Starts a connection; the outcome arrives as onConnected or onError.
    virtual void connectTo(const std::string& host, int port) = 0;
    virtual void close() = 0;
    virtual int state() const = 0;
    virtual bool send(std::string_view bytes) = 0;
    // Turns on the system's keep-alive probes, so that a peer that vanished is noticed.
    virtual void setKeepAlive(bool on) = 0;

    std::function<void(std::string_view)> onData;
    std::function<void(int code)> onError;
    std::function<void()> onConnected;
    // The peer closed the connection cleanly.
    std::function<void()> onClosed;
};

// On QTcpSocket; the calls and events belong to the calling thread's event loop.
std::unique_ptr<TcpSocket> makeQtTcpSocket();

}  // namespace topband
