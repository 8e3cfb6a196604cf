#pragma once
// A rigctld on the loopback interface for the rig tests: it answers each request line as a
// handler says, with the reply cut into pieces, late, never, or by hanging up; and records what
// the client sent.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace topband::testing {

// What the server does with one request line.
struct FakeRigctldReply {
    std::string bytes;          // sent back; nothing is sent when empty
    std::size_t pieceSize = 0;  // sent in pieces of this size, each on its own (0: at once)
    bool hangUp = false;        // the connection is closed after the bytes
};

// Replies as a dummy radio at `hz` would, in the extended protocol.
inline FakeRigctldReply dummyRadioReply(const std::string& line, long long& hz) {
    if (line == "+\\chk_vfo") return {"ChkVFO: 0\n"};
    if (line == "+f") return {"get_freq:\nFrequency: " + std::to_string(hz) + "\nRPRT 0\n"};
    if (line == "+m") return {"get_mode:\nMode: CW\nPassband: 500\nRPRT 0\n"};
    if (line.starts_with("+F ")) {
        hz = std::stoll(line.substr(3));
        return {"set_freq: " + line.substr(3) + "\nRPRT 0\n"};
    }
    return {"RPRT -11\n"};
}

class FakeRigctld {
public:
    using Handler = std::function<FakeRigctldReply(const std::string& line)>;

    explicit FakeRigctld(Handler handler) : handler_(std::move(handler)) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    int port() const { return server_.serverPort(); }
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Every line each connection sent, in order.
    const std::vector<std::string>& received() const { return received_; }
    int connections() const { return connections_; }
    void closeClient() {
        if (client_) client_->abort();
    }

private:
    void accept() {
        while (QTcpSocket* next = server_.nextPendingConnection()) {
            ++connections_;
            if (client_) client_->abort();
            client_ = next;
            QObject::connect(next, &QTcpSocket::readyRead, next, [this, next] { arrived(*next); });
        }
    }

    // Qt does not signal arrivals again while this runs, so what came during a reply is read
    // before it returns.
    void arrived(QTcpSocket& socket) {
        while (socket.bytesAvailable() > 0 && answerLines(socket)) {
        }
    }

    // False when the connection was closed.
    bool answerLines(QTcpSocket& socket) {
        partial_ += socket.readAll().toStdString();
        for (auto end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
            const std::string line = partial_.substr(0, end);
            partial_.erase(0, end + 1);
            received_.push_back(line);
            const FakeRigctldReply reply = handler_(line);
            const std::size_t piece = reply.pieceSize == 0 ? reply.bytes.size() : reply.pieceSize;
            for (std::size_t at = 0; at < reply.bytes.size(); at += piece) {
                socket.write(reply.bytes.substr(at, piece).c_str(),
                             static_cast<qint64>(std::min(piece, reply.bytes.size() - at)));
                socket.flush();
                // Each piece arrives on its own.
                QEventLoop pause;
                QTimer::singleShot(5, &pause, &QEventLoop::quit);
                pause.exec();
            }
            if (reply.hangUp) {
                partial_.clear();
                socket.disconnectFromHost();
                return false;
            }
        }
        return true;
    }

    QTcpServer server_;
    QTcpSocket* client_ = nullptr;  // owned by server_
    Handler handler_;
    std::string partial_;
    std::vector<std::string> received_;
    int connections_ = 0;
};

}  // namespace topband::testing
