#pragma once
// The AGW packet engine: a program that runs the radio side of packet (sound card or TNC) and
// serves applications over TCP (127.0.0.1:8000 by default), as Direwolf does. The calls keep
// the names the spotting window is written against; AgwTcpEngine speaks the engine's frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace topband {

// One frame of the engine's API: a 36-byte header, then the data.
struct AgwFrame {
    std::uint8_t port = 0;
    char kind = 0;  // the frame kind letter, case matters
    std::uint8_t pid = 0;
    std::string callFrom;  // at most 9 characters
    std::string callTo;
    std::string data;
};

inline constexpr std::size_t kAgwHeaderLength = 36;
// A frame announcing more data than this is damage: refused, and the link is dropped.
inline constexpr std::size_t kAgwMaxDataLength = 4000;

// The header and data of a frame as sent to the engine.
std::string encodeAgwFrame(const AgwFrame& frame);

// Decodes frames from the bytes received so far.
class AgwFrameReader {
public:
    enum class Result { Frame, NeedMore, Damaged };
    // Adds received bytes.
    void feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole frame; NeedMore when it has not all arrived; Damaged (and nothing more is
    // read) when a header announces more than kAgwMaxDataLength bytes.
    Result next(AgwFrame& frame);
    std::size_t buffered() const { return buffer_.size(); }
    void clear() { buffer_.clear(); }

private:
    std::string buffer_;
};

class PacketEngine {
public:
    virtual ~PacketEngine() = default;
    // Connects to the engine, registers `ownCall` and turns monitoring on; false when the
    // engine cannot be reached. `title` names the program to the engine's log.
    virtual bool AGWStartPoll(std::string_view ownCall, std::string_view title) = 0;
    // Sends one frame of the program's kinds: "D" data to `call`, "d" disconnect from `call`,
    // "c" a connect request to `call`; "P" has no counterpart in the engine and is not sent.
    virtual void AGWPutData(std::string_view call, std::string_view data, char kind) = 0;
    // One received frame per call, without waiting; nothing when none has arrived. The engine's
    // link-up "C" is reported as "c".
    virtual std::optional<AgwFrame> AGWGetData() = 0;
    virtual void AGWClose() = 0;
    // Why the link to the engine was lost (closed by the engine, damaged frame); empty while up.
    virtual std::string lostReason() const = 0;
};

// Host and port of the engine, from the settings store keys "AGWHost" and "AGWPort".
inline constexpr const char* kAgwHostKey = "AGWHost";
inline constexpr const char* kAgwPortKey = "AGWPort";
inline constexpr const char* kAgwDefaultHost = "127.0.0.1";
inline constexpr int kAgwDefaultPort = 8000;

// The engine over TCP. Reads never block: a poll takes what the socket holds.
std::unique_ptr<PacketEngine> makeAgwTcpEngine(std::string host, int port, int connectTimeoutMs = 2000);

}  // namespace topband
