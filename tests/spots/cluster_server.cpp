/*
 * Runs a loopback DX cluster. The constructor listens on a port the system picks, and accept()
 * handles each new connection: it records the arrival time, opens an empty receive buffer for it
 * and makes it the current client. send, closeClient and resetClient all act on that current
 * client, which is the most recently accepted one. Reading, accepting and piecewise sending only
 * move forward while the Qt event loop runs, so tests must process events or wait.
 * clusterRecording rebuilds a fixture with CR LF line ends.
 */
#include "tests/spots/cluster_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <fstream>
#include <sstream>

namespace topband::testing {
ClusterServer::ClusterServer() {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    // Port 0 lets the system pick a free port. port_ is read after listen, so a failed listen
    // leaves it 0.
    server_.listen(QHostAddress::LocalHost, 0);
    port_ = server_.serverPort();
}

void ClusterServer::accept() {
    // The loop drains every pending connection, because one newConnection signal can stand for
    // several.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connections_.push_back(std::chrono::steady_clock::now());
        received_.emplace_back();
        // The handler captures an index rather than a reference. received_ may reallocate as later
        // connections arrive, but the index stays valid.
        const std::size_t index = received_.size() - 1;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, index] {
            const QByteArray bytes = socket->readAll();
            received_[index].append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        });
        // Older sockets keep appending to their own slot of received_, but only the newest one is
        // written to or closed.
        client_ = socket;
        // Hanging up takes precedence, so a greeting is never sent to a client that is turned
        // away.
        if (hangUpAtOnce_) {
            closeClient();
        } else if (!greeting_.empty()) {
            send(greeting_);
        }
    }
}

void ClusterServer::send(std::string_view bytes, const std::vector<std::size_t>& pieceSizes) {
    // The loop stops early if the client drops mid-send. Example: 10 bytes with sizes {3, 4} are
    // written as 3, 4 and then 3 bytes (start 0 to 3 to 7 to 10). A size of 0 counts as 1, so the
    // loop always advances.
    for (std::size_t start = 0, piece = 0; start < bytes.size() && hasClient(); ++piece) {
        const std::size_t size = pieceSizes.empty() ? bytes.size()
                                                    : std::max<std::size_t>(pieceSizes[piece % pieceSizes.size()], 1);
        const std::string_view part = bytes.substr(start, size);
        client_->write(part.data(), static_cast<qint64>(part.size()));
        client_->flush();
        start += part.size();
        // Events run between pieces but not after the last one, so the caller decides when the
        // final piece is processed.
        if (start < bytes.size()) QCoreApplication::processEvents();  // lets the piece arrive on its own
    }
}

void ClusterServer::closeClient() {
    // disconnectFromHost waits until pending writes are out before it closes, unlike resetClient.
    if (client_ != nullptr) client_->disconnectFromHost();
}

void ClusterServer::resetClient() {
    if (client_ == nullptr) return;
    // Closing with a zero linger time sends a reset instead of the orderly end.
    const linger abort{1, 0};
    ::setsockopt(static_cast<int>(client_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    // The linger option must be set on the descriptor before abort, because abort closes that
    // descriptor at once.
    client_->abort();
}

// Every line gains CR LF, including a last line that had no LF. A line that already ends in CR
// would end up with two CRs. A missing file gives an empty string.
std::string clusterRecording(const std::string& file) {
    std::ifstream in(std::string(TOPBAND_SOURCE_DIR) + "/tests/fixtures/cluster/" + file, std::ios::binary);
    std::string recording;
    for (std::string line; std::getline(in, line);) recording += line + "\r\n";
    return recording;
}

}  // namespace topband::testing
