/*
 * Speaks the AGW packet engine's TCP protocol: frames are encoded as a 36-byte header plus data
 * and decoded back out of the received byte stream. AgwTcpEngine wraps a non-blocking socket as a
 * PacketEngine; AGWStartPoll connects and registers the call, AGWPutData turns the program's kinds
 * into engine frames, and AGWGetData reads more bytes only when the reader lacks a whole frame.
 * Any failed send or receive, and any damaged frame, goes through drop, which records the reason
 * and closes the socket. With fd_ at -1, sending and receiving stop until AGWStartPoll connects
 * again.
 */
#include "platform/packet_engine.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <system_error>
#include <utility>

namespace topband {
namespace {

// Header layout: port at byte 0, kind at 4, pid at 6, two ten-byte call fields at 8 and 18, and
// the data length as four little-endian bytes at 28.
constexpr std::size_t kCallFieldLength = 10;  // NUL-padded; at most 9 characters
constexpr std::size_t kCallLength = 9;
constexpr std::size_t kKindOffset = 4;
constexpr std::size_t kPidOffset = 6;
constexpr std::size_t kCallFromOffset = 8;
constexpr std::size_t kCallToOffset = 18;
constexpr std::size_t kDataLengthOffset = 28;
constexpr std::uint8_t kNoLayer3 = 0xF0;
// One read from the engine takes at most this much: a poll never holds more than a frame or two.
constexpr std::size_t kReadChunk = 2 * (kAgwHeaderLength + kAgwMaxDataLength);
// Frames of kinds the program does not handle that one call may skip before it gives up.
constexpr int kSkippedFramesPerCall = 64;
constexpr int kSendTimeoutMs = 1000;

// Writes at most nine characters into a header already filled with NULs, so a shorter call stays
// NUL-padded and the field's tenth byte is always NUL.
void putCall(std::string& header, std::size_t offset, std::string_view call) {
    call = call.substr(0, kCallLength);
    std::copy(call.begin(), call.end(), header.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The call of a field up to its NUL; a field that fills all ten bytes has lost its NUL, and
// no call is longer than nine characters.
std::string callAt(std::string_view header, std::size_t offset) {
    const std::string_view field = header.substr(offset, kCallFieldLength);
    // find gives npos when there is no NUL, and min caps that at nine: "K1ABC\0..." yields
    // "K1ABC", ten letters yield the first nine.
    return std::string(field.substr(0, std::min(field.find('\0'), kCallLength)));
}

std::uint32_t littleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    // Walks bytes 3 down to 0 so byte 0 ends up least significant: A0 0F 00 00 gives 4000.
    for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string upperCall(std::string_view text) {
    std::string upper(text);
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

AgwFrame frameOf(char kind, std::string callFrom, std::string callTo = {}) {
    AgwFrame frame;
    frame.kind = kind;
    frame.callFrom = std::move(callFrom);
    frame.callTo = std::move(callTo);
    return frame;
}

std::string systemError(int code) { return std::system_category().message(code); }

// The kinds the program handles, as it names them: the engine's link-up "C" is its "c".
std::optional<char> programKind(char engineKind) {
    switch (engineKind) {
        case 'C': return 'c';
        case 'd':
        case 'D':
        case 'U':
        case 'I':
        case 'S': return engineKind;
        default: return std::nullopt;  // replies (X, R, G ...), own transmissions, raw frames
    }
}

class AgwTcpEngine : public PacketEngine {
public:
    AgwTcpEngine(std::string host, int port, int connectTimeoutMs)
        : host_(std::move(host)), port_(port), connectTimeoutMs_(connectTimeoutMs) {}
    ~AgwTcpEngine() override { AGWClose(); }

    bool AGWStartPoll(std::string_view ownCall, std::string_view /*title: the engine has no use for it*/) override {
        AGWClose();
        lost_.clear();
        // Cut to nine characters before it is registered, so the call fits its header field.
        ownCall_ = upperCall(ownCall.substr(0, kCallLength));
        fd_ = connectToEngine();
        if (fd_ < 0) return false;
        // Registering the call lets the engine hand over incoming connections; monitoring is a
        // toggle and is asked for once per connection.
        if (sendFrame(frameOf('X', ownCall_)) && sendFrame(frameOf('m', {}))) return true;
        AGWClose();
        return false;
    }

    void AGWPutData(std::string_view call, std::string_view data, char kind) override {
        AgwFrame frame = frameOf(kind, ownCall_, upperCall(call));
        // Only data and connect frames carry pid 0xF0; a disconnect keeps pid 0.
        if (kind == 'D' || kind == 'c') frame.pid = kNoLayer3;
        if (kind == 'D') {
            // The engine refuses longer frames; a long text goes as several.
            for (std::size_t start = 0; start < data.size() && fd_ >= 0; start += kAgwMaxDataLength) {
                frame.data = std::string(data.substr(start, kAgwMaxDataLength));
                sendFrame(frame);
            }
        } else if (kind == 'd' || kind == 'c') {
            // The program's "c" goes out as the engine's "C"; any other kind, "P" among them,
            // sends nothing.
            frame.kind = kind == 'c' ? 'C' : 'd';
            sendFrame(frame);
        }
    }

    std::optional<AgwFrame> AGWGetData() override {
        AgwFrame frame;
        // Only frames of unhandled kinds count as skipped; reading more does not, but receive ends
        // the loop when the socket holds nothing.
        for (int skipped = 0; fd_ >= 0 && skipped < kSkippedFramesPerCall;) {
            switch (reader_.next(frame)) {
                case AgwFrameReader::Result::Frame:
                    if (const auto kind = programKind(frame.kind)) {
                        frame.kind = *kind;
                        return frame;
                    }
                    ++skipped;
                    break;
                case AgwFrameReader::Result::Damaged:
                    // The reader keeps the bad header, so without dropping the link every later
                    // call would meet it again.
                    drop("the packet engine sent a damaged frame");
                    return std::nullopt;
                case AgwFrameReader::Result::NeedMore:
                    // False means either the socket is empty for now, with the link kept, or drop
                    // has already run.
                    if (!receive()) return std::nullopt;
                    break;
            }
        }
        // Reached after 64 skipped frames or once the link is gone; frames still buffered wait for
        // the next call.
        return std::nullopt;
    }

    void AGWClose() override {
        // fd_ is set to -1 before the close, and the reader is emptied so bytes of an old
        // connection never join a new one.
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
        reader_.clear();
    }

    std::string lostReason() const override { return lost_; }

private:
    // A connected, non-blocking socket, or -1 when the engine does not answer in time.
    int connectToEngine() const {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // A port outside 1..65535 gives -1 without a lookup.
        if (port_ <= 0 || port_ > 65535 ||
            ::getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found) != 0)
            return -1;
        int fd = -1;
        // Addresses are tried in the resolver's order until one connects.
        for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) fd = connectOne(*a);
        ::freeaddrinfo(found);
        return fd;
    }

    int connectOne(const addrinfo& address) const {
        const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        // A non-blocking connect can finish at once, typically to a local engine.
        if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
        pollfd writable{fd, POLLOUT, 0};
        int failure = 0;
        socklen_t length = sizeof failure;
        // A pending connect is done when the socket turns writable; SO_ERROR then says whether it
        // succeeded. A timeout or any error closes the socket.
        if (errno == EINPROGRESS && ::poll(&writable, 1, connectTimeoutMs_) == 1 &&
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0)
            return fd;
        ::close(fd);
        return -1;
    }

    bool sendFrame(const AgwFrame& frame) {
        const std::string bytes = encodeAgwFrame(frame);
        std::size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            // MSG_NOSIGNAL makes a closed peer fail with EPIPE instead of raising SIGPIPE.
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            pollfd writable{fd_, POLLOUT, 0};
            // A full socket gets up to a second to drain; any other failure, or a send of zero
            // bytes, drops the link and so ends the loop.
            if (n < 0 && errno == EAGAIN && ::poll(&writable, 1, kSendTimeoutMs) == 1) continue;
            drop("the packet engine takes no data" + (n < 0 ? " (" + systemError(errno) + ")" : std::string()));
        }
        return fd_ >= 0;
    }

    // Whatever the socket holds now, up to one chunk; false when nothing came.
    bool receive() {
        // Room for two of the largest frames.
        std::string chunk(kReadChunk, '\0');
        const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (n > 0) {
            reader_.feed(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
            return true;
        }
        // Zero bytes means the engine closed its end; EAGAIN only means nothing has arrived yet.
        if (n == 0)
            drop("the packet engine closed the connection");
        else if (errno != EAGAIN && errno != EINTR)
            drop("the connection to the packet engine failed (" + systemError(errno) + ")");
        return false;
    }

    void drop(std::string reason) {
        lost_ = std::move(reason);
        AGWClose();
    }

    std::string host_;
    int port_;
    int connectTimeoutMs_;
    int fd_ = -1;
    std::string ownCall_;
    AgwFrameReader reader_;
    std::string lost_;
};

}  // namespace

std::string encodeAgwFrame(const AgwFrame& frame) {
    std::string bytes(kAgwHeaderLength, '\0');
    bytes[0] = static_cast<char>(frame.port);
    bytes[kKindOffset] = frame.kind;
    bytes[kPidOffset] = static_cast<char>(frame.pid);
    putCall(bytes, kCallFromOffset, frame.callFrom);
    putCall(bytes, kCallToOffset, frame.callTo);
    auto length = static_cast<std::uint32_t>(frame.data.size());
    // Length goes low byte first: 4000 is written as A0 0F 00 00.
    for (std::size_t i = 0; i < 4; ++i, length >>= 8) bytes[kDataLengthOffset + i] = static_cast<char>(length & 0xFF);
    return bytes + frame.data;
}

AgwFrameReader::Result AgwFrameReader::next(AgwFrame& frame) {
    // The length sits in the header, so nothing can be judged before all 36 bytes are in.
    if (buffer_.size() < kAgwHeaderLength) return Result::NeedMore;
    const std::string_view header(buffer_.data(), kAgwHeaderLength);
    const std::uint32_t length = littleEndian32(header.substr(kDataLengthOffset, 4));
    if (length > kAgwMaxDataLength) return Result::Damaged;  // and stays so: the header is not consumed
    // A frame is taken only when all its data has arrived; until then the buffer is left as it is.
    if (buffer_.size() < kAgwHeaderLength + length) return Result::NeedMore;
    frame.port = static_cast<std::uint8_t>(header[0]);
    frame.kind = header[kKindOffset];
    frame.pid = static_cast<std::uint8_t>(header[kPidOffset]);
    frame.callFrom = callAt(header, kCallFromOffset);
    frame.callTo = callAt(header, kCallToOffset);
    frame.data = buffer_.substr(kAgwHeaderLength, length);
    // Erased only after the fields have been copied out of the buffer the header view points into.
    buffer_.erase(0, kAgwHeaderLength + length);
    return Result::Frame;
}

std::unique_ptr<PacketEngine> makeAgwTcpEngine(std::string host, int port, int connectTimeoutMs) {
    return std::make_unique<AgwTcpEngine>(std::move(host), port, connectTimeoutMs);
}

}  // namespace topband
