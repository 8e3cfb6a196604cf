#include "platform/tcp_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

namespace topband {
namespace {

// A peer that stops answering is given up after about 60 s idle + 3 probes 10 s apart.
constexpr int kKeepIdleSeconds = 60;
constexpr int kKeepIntervalSeconds = 10;
constexpr int kKeepProbes = 3;
// What one arrival event hands on at most; a flood arrives as several events.
constexpr qint64 kReadBufferSize = 64 * 1024;

// Error numbers of the window's texts for Qt's errors. `connecting`: the error came before
// the connection was up, where Qt's general network error means the network is unreachable.
int errorNumber(QAbstractSocket::SocketError error, bool connecting) {
    using E = QAbstractSocket::SocketError;
    switch (error) {
        case E::ConnectionRefusedError: return kSocketRefused;
        case E::ProxyConnectionRefusedError: return kSocketRefused;
        case E::RemoteHostClosedError: return kSocketReset;
        case E::ProxyConnectionClosedError: return kSocketReset;
        case E::HostNotFoundError: return kSocketHostNotFound;
        case E::ProxyNotFoundError: return kSocketHostNotFound;
        case E::SocketTimeoutError: return kSocketTimedOut;
        case E::ProxyConnectionTimeoutError: return kSocketTimedOut;
        case E::SocketResourceError: return 10055;              // no buffer space
        case E::DatagramTooLargeError: return 10040;            // datagram too large
        case E::AddressInUseError: return 10048;                // address in use
        case E::SocketAddressNotAvailableError: return 10049;   // address not available
        case E::UnsupportedSocketOperationError: return 10043;  // not supported
        case E::UnfinishedSocketOperationError: return 10036;   // operation in progress
        case E::TemporaryError: return 10035;                   // would block
        case E::OperationError: return 10057;                   // not connected
        case E::SocketAccessError: return 10013;                // permission denied
        case E::NetworkError: return connecting ? 10051 : kSocketAborted;
        default: return kSocketAborted;
    }
}

class QtTcpSocket : public TcpSocket {
public:
    QtTcpSocket() : socket_(new QTcpSocket) {
        socket_->setReadBufferSize(kReadBufferSize);
        QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { deliverArrivals(); });
        QObject::connect(socket_, &QTcpSocket::connected, socket_, [this] {
            connected_ = true;
            applyKeepAlive();
            if (onConnected) onConnected();
        });
        QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_,
                         [this](QAbstractSocket::SocketError error) { reportError(error); });
        QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [this] {
            if (!quiet_ && !errorReported_ && onClosed) onClosed();
        });
    }

    // A socket may be dropped from inside one of its own events: Qt deletes it afterwards.
    ~QtTcpSocket() override {
        QObject::disconnect(socket_, nullptr, nullptr, nullptr);
        socket_->abort();
        socket_->deleteLater();
    }

    void connectTo(const std::string& host, int port) override {
        close();
        errorReported_ = false;
        connected_ = false;
        socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    }

    void close() override {
        quiet_ = true;  // our own close is no event
        socket_->abort();
        quiet_ = false;
    }

    int state() const override {
        switch (socket_->state()) {
            case QAbstractSocket::ConnectedState: return kSocketConnected;
            case QAbstractSocket::HostLookupState:
            case QAbstractSocket::ConnectingState: return kSocketConnecting;
            default: return kSocketClosed;
        }
    }

    bool send(std::string_view bytes) override {
        if (socket_->state() != QAbstractSocket::ConnectedState) return false;
        const auto length = static_cast<qint64>(bytes.size());
        return socket_->write(bytes.data(), length) == length;
    }

    void setKeepAlive(bool on) override {
        keepAlive_ = on;
        applyKeepAlive();
    }

private:
    void deliverArrivals() {
        const std::weak_ptr<bool> alive = alive_;  // the receiver may drop this socket
        while (socket_->bytesAvailable() > 0) {
            const QByteArray bytes = socket_->read(kReadBufferSize);
            if (bytes.isEmpty() || !onData) break;
            onData(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            if (alive.expired() || socket_->state() != QAbstractSocket::ConnectedState) break;
        }
    }

    // A peer that closed, cleanly or by a reset, is reported as closed: Qt tells the two apart no
    // more than the peer's reasons would matter to the window.
    void reportError(QAbstractSocket::SocketError error) {
        if (quiet_ || error == QAbstractSocket::RemoteHostClosedError) return;
        errorReported_ = true;
        if (onError) onError(errorNumber(error, !connected_));
    }

    // The options only exist once the descriptor does; set again on every connection.
    void applyKeepAlive() {
        if (socket_->state() != QAbstractSocket::ConnectedState) return;
        socket_->setSocketOption(QAbstractSocket::KeepAliveOption, keepAlive_ ? 1 : 0);
        const auto fd = static_cast<int>(socket_->socketDescriptor());
        if (!keepAlive_ || fd < 0) return;
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdleSeconds, sizeof kKeepIdleSeconds);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepIntervalSeconds, sizeof kKeepIntervalSeconds);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepProbes, sizeof kKeepProbes);
    }

    QTcpSocket* socket_;  // deleted by Qt, see the destructor
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool keepAlive_ = false;
    bool connected_ = false;
    bool quiet_ = false;
    bool errorReported_ = false;
};

}  // namespace

std::unique_ptr<TcpSocket> makeQtTcpSocket() { return std::make_unique<QtTcpSocket>(); }

}  // namespace topband
