// The rigctld client: a queue of requests over one QTcpSocket, each sent when the reply before
// it has ended, with a timer on every reply so that a stopped rigctld is noticed.
#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <deque>

#include "platform/rig_control.h"
#include "platform/rigctld_replies.h"

namespace topband {
namespace {

// At most this many requests wait: a flood of tunes keeps only the newest.
constexpr std::size_t kMaxQueued = 8;

enum class RequestKind { CheckVfo, ReadFrequency, SetFrequency, ReadMode };

struct Request {
    RequestKind kind;
    std::int64_t hz = 0;  // SetFrequency
};

class RigctldClient final : public RigControl {
public:
    explicit RigctldClient(RigTimings timings) : timings_(timings) {
        poll_.setInterval(timings_.poll);
        QObject::connect(&poll_, &QTimer::timeout, [this] { pollFrequency(); });
        replyTimer_.setSingleShot(true);
        QObject::connect(&replyTimer_, &QTimer::timeout, [this] { lose("is silent"); });
        reconnect_.setSingleShot(true);
        QObject::connect(&reconnect_, &QTimer::timeout, [this] { connectNow(); });
    }
    ~RigctldClient() override { closeSocket(); }

    void start(const RigAddress& address) override {
        stop();
        address_ = address;
        started_ = true;
        connectNow();
    }

    void stop() override {
        started_ = false;
        poll_.stop();
        reconnect_.stop();
        closeSocket();
        setFrequency(std::nullopt);
        answering_.reset();
    }

    bool started() const override { return started_; }
    bool answering() const override { return answering_.value_or(false); }
    std::optional<std::int64_t> frequencyHz() const override { return frequency_; }

    void tune(std::int64_t hz) override {
        if (!ready_) {
            report("The rig is not answering: the radio was not tuned.");
            return;
        }
        std::erase_if(queue_, [](const Request& r) { return r.kind == RequestKind::SetFrequency; });
        enqueue({RequestKind::SetFrequency, hz});
    }

    void readMode() override {
        if (ready_) enqueue({RequestKind::ReadMode});
    }

private:
    void connectNow() {
        closeSocket();
        socket_ = new QTcpSocket;
        QObject::connect(socket_, &QTcpSocket::connected, socket_, [this] {
            // Whether rigctld wants a VFO in each command decides how the others are written.
            send({RequestKind::CheckVfo});
        });
        QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { arrived(); });
        QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_,
                         [this](QAbstractSocket::SocketError) { lose("- " + socket_->errorString().toStdString()); });
        // A connection that does not come up in time counts as not answering.
        replyTimer_.start(timings_.replyTimeout);
        socket_->connectToHost(QString::fromStdString(address_.host), static_cast<quint16>(address_.port));
    }

    void closeSocket() {
        replyTimer_.stop();
        ready_ = false;
        inFlight_.reset();
        queue_.clear();
        if (!socket_) return;
        QTcpSocket* socket = socket_;
        socket_ = nullptr;
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }

    // The connection is given up: said once, and made again after the delay. `why` follows the
    // address ("is silent").
    void lose(const std::string& why) {
        if (!started_) return;
        closeSocket();
        poll_.stop();
        setFrequency(std::nullopt);
        if (answering_.value_or(true)) {
            answering_ = false;
            if (answeringChanged)
                answeringChanged(
                    false, "Rig not answering: rigctld at " + rigAddressText(address_) + " " + why + "; reconnecting.");
        }
        reconnect_.start(timings_.reconnectDelay);
    }

    void pollFrequency() {
        if (!ready_) return;
        const auto polling = [](const Request& r) { return r.kind == RequestKind::ReadFrequency; };
        if ((inFlight_ && polling(*inFlight_)) || std::ranges::any_of(queue_, polling)) return;
        enqueue({RequestKind::ReadFrequency});
    }

    void enqueue(Request request) {
        if (queue_.size() >= kMaxQueued) queue_.pop_front();
        queue_.push_back(request);
        sendNext();
    }

    void sendNext() {
        if (inFlight_ || queue_.empty() || !ready_) return;
        const Request next = queue_.front();
        queue_.pop_front();
        send(next);
    }

    std::string commandFor(const Request& request) const {
        const std::string vfo = vfoMode_ ? " currVFO" : "";
        switch (request.kind) {
            case RequestKind::CheckVfo: return "+\\chk_vfo\n";
            case RequestKind::ReadFrequency: return "+f" + vfo + "\n";
            case RequestKind::SetFrequency: return "+F" + vfo + " " + std::to_string(request.hz) + "\n";
            case RequestKind::ReadMode: return "+m" + vfo + "\n";
        }
        return {};
    }

    void send(const Request& request) {
        inFlight_ = request;
        reader_.expect(request.kind == RequestKind::CheckVfo);
        const std::string command = commandFor(request);
        socket_->write(command.data(), static_cast<qint64>(command.size()));
        replyTimer_.start(timings_.replyTimeout);
    }

    void arrived() {
        const QByteArray bytes = socket_->readAll();
        const auto state = reader_.take(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (state == RigctldReplyReader::State::Garbage) {
            lose("sent a reply that could not be read");
        } else if (state == RigctldReplyReader::State::Complete) {
            replyTimer_.stop();
            const Request request = *inFlight_;
            inFlight_.reset();
            if (!answered(request)) return;
            // Answering counts from the first sound reply to a command: a rigctld that takes the
            // connection and \chk_vfo but then stalls is not said to answer again and again.
            if (request.kind != RequestKind::CheckVfo && !answering_.value_or(false)) {
                answering_ = true;
                if (answeringChanged) answeringChanged(true, {});
            }
            sendNext();
        }
    }

    // Acts on the reply to `request`; false when the connection was given up over it.
    bool answered(const Request& request) {
        const auto& lines = reader_.lines();
        if (request.kind == RequestKind::CheckVfo) {
            const auto vfoMode = rigctldVfoMode(lines);
            if (!vfoMode) {
                lose("sent a reply that could not be read");
                return false;
            }
            vfoMode_ = *vfoMode;
            ready_ = true;
            poll_.start();
            pollFrequency();
            return true;
        }
        const auto code = rigctldReplyCode(lines);
        if (!code) {
            lose("sent a reply that could not be read");
            return false;
        }
        if (*code != 0) {
            refused(request, *code);
            return true;
        }
        switch (request.kind) {
            case RequestKind::ReadFrequency:
                if (const auto hz = rigctldFrequency(lines)) {
                    readFailed_ = false;
                    setFrequency(hz);
                } else {
                    lose("sent a reply that could not be read");
                    return false;
                }
                break;
            case RequestKind::SetFrequency:
                if (tuned) tuned(request.hz);
                break;
            case RequestKind::ReadMode: {
                RigMode mode{rigctldValue(lines, "Mode").value_or(""), 0};
                const std::string passband = rigctldValue(lines, "Passband").value_or("0");
                mode.passbandHz = passband.size() <= 7 && !passband.empty() &&
                                          passband.find_first_not_of("0123456789") == std::string::npos
                                      ? std::stoi(passband)
                                      : 0;
                if (modeRead) modeRead(mode);
                break;
            }
            case RequestKind::CheckVfo: break;
        }
        return true;
    }

    // A refused read of the frequency is said once until one succeeds; the poll goes on.
    void refused(const Request& request, int code) {
        const std::string why = rigctldErrorText(code);
        switch (request.kind) {
            case RequestKind::ReadFrequency:
                setFrequency(std::nullopt);
                if (!readFailed_) report("The radio's frequency could not be read: " + why + ".");
                readFailed_ = true;
                break;
            case RequestKind::SetFrequency:
                report("The radio was not tuned to " + std::to_string(request.hz) + " Hz: " + why + ".");
                break;
            case RequestKind::ReadMode: report("The radio's mode could not be read: " + why + "."); break;
            case RequestKind::CheckVfo: break;
        }
    }

    void report(const std::string& text) {
        if (radioError) radioError(text);
    }

    void setFrequency(std::optional<std::int64_t> hz) {
        if (hz == frequency_) return;
        frequency_ = hz;
        if (frequencyChanged) frequencyChanged(hz);
    }

    RigTimings timings_;
    RigAddress address_;
    QTcpSocket* socket_ = nullptr;  // deleted later: its own event may be the one closing it
    QTimer poll_;
    QTimer replyTimer_;
    QTimer reconnect_;
    RigctldReplyReader reader_;
    std::deque<Request> queue_;
    std::optional<Request> inFlight_;
    std::optional<std::int64_t> frequency_;
    std::optional<bool> answering_;  // nothing until the first connection succeeds or fails
    bool started_ = false;
    bool ready_ = false;  // \chk_vfo answered on this connection
    bool vfoMode_ = false;
    bool readFailed_ = false;
};

}  // namespace

std::unique_ptr<RigControl> makeRigctldClient(RigTimings timings) { return std::make_unique<RigctldClient>(timings); }

}  // namespace topband
