#pragma once
// A DX cluster on the loopback interface for the Telnet tests: it greets each client (a
// "login: " prompt has no line end), sends recorded traffic cut into pieces of chosen sizes,
// records what the client sends, and can close the connection, reset it, stay silent or hang
// up on every new client at once.
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/event_loop_wait.h"

namespace topband::testing {

class ClusterServer {
public:
    ClusterServer();  // listening on 127.0.0.1, on a port the system chose

    int port() const { return port_; }
    // Sent to every client as it connects.
    void setGreeting(std::string bytes) { greeting_ = std::move(bytes); }
    // Every client is disconnected as soon as it connects (a cluster that turns users away).
    void setHangUpAtOnce(bool on) { hangUpAtOnce_ = on; }
    // Stops listening: later connection attempts are refused.
    void stopListening() { server_.close(); }

    // Sends to the current client in pieces of `pieceSizes` (used in turn; all at once when
    // empty), each piece delivered before the next is written.
    void send(std::string_view bytes, const std::vector<std::size_t>& pieceSizes = {});
    void closeClient();  // an orderly close
    void resetClient();  // a reset: the connection is aborted

    bool hasClient() const { return client_ != nullptr && client_->state() == QAbstractSocket::ConnectedState; }
    // Connections accepted so far, with the time each arrived.
    const std::vector<std::chrono::steady_clock::time_point>& connectionTimes() const { return connections_; }
    int connections() const { return static_cast<int>(connections_.size()); }
    // What the client of each connection sent, in order of connection.
    const std::vector<std::string>& received() const { return received_; }

private:
    void accept();

    QTcpServer server_;
    int port_ = 0;
    QTcpSocket* client_ = nullptr;  // owned by server_
    std::string greeting_;
    bool hangUpAtOnce_ = false;
    std::vector<std::chrono::steady_clock::time_point> connections_;
    std::vector<std::string> received_;
};

// The recorded traffic of `file` in the cluster fixtures, its lines ended with CR LF as a
// cluster sends them.
std::string clusterRecording(const std::string& file);

}  // namespace topband::testing
