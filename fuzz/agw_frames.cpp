// The packet engine's byte stream: frames decoded from it whatever the pieces it arrives in,
// the buffer bounded, a decoded frame encoded again decodes the same, and every frame through
// the spotting window's receive side keeps the display and the connected call bounded.
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/packet_engine.h"
#include "spots/spot_receiver.h"

namespace {

using topband::fuzz::require;

// The frames of `bytes` fed `piece` bytes at a time, and whether a damaged header stopped them.
std::vector<topband::AgwFrame> decode(std::string_view bytes, std::size_t piece, bool& damaged) {
    topband::AgwFrameReader reader;
    std::vector<topband::AgwFrame> frames;
    damaged = false;
    // The loop stops feeding once a damaged header is seen. A piece of bytes.size() + 1 makes one
    // feed of everything: for 300 bytes and a piece of 301, the only pass has at = 0 and the next
    // step to 301 ends the loop.
    for (std::size_t at = 0; at < bytes.size() && !damaged; at += piece) {
        reader.feed(bytes.substr(at, piece));
        // Drain every whole frame that the last piece completed before feeding more, since one
        // piece may finish several frames or none.
        for (;;) {
            topband::AgwFrame frame;
            const auto result = reader.next(frame);
            // After Damaged no later frame is taken, so the whole and piecewise decodes must stop
            // at the same frame for the caller's comparison to hold.
            if (result == topband::AgwFrameReader::Result::Damaged) {
                damaged = true;
                break;
            }
            if (result == topband::AgwFrameReader::Result::NeedMore) {
                // When the reader waits for more bytes, it holds less than a header plus the
                // largest data, so a full-size frame is never left undecoded.
                require(reader.buffered() < topband::kAgwHeaderLength + topband::kAgwMaxDataLength,
                        "what waits for the rest of a frame is less than a frame");
                break;
            }
            require(frame.data.size() <= topband::kAgwMaxDataLength, "frame data is bounded");
            require(frame.callFrom.size() <= 9 && frame.callTo.size() <= 9, "calls hold at most 9 characters");
            frames.push_back(std::move(frame));
        }
    }
    return frames;
}

// Two frames are the same when port, kind, pid, both calls and data are all equal.
bool sameFrame(const topband::AgwFrame& a, const topband::AgwFrame& b) {
    return a.port == b.port && a.kind == b.kind && a.pid == b.pid && a.callFrom == b.callFrom && a.callTo == b.callTo &&
           a.data == b.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    fuzz::FuzzInput input(data, size);
    // A piece from 1 to 128 bytes: byte 0 gives 1 and byte 255 gives 255 % 128 + 1 = 128. An empty
    // input gives 0, so a piece of 1.
    const std::size_t piece = 1 + input.byte() % 128;
    // Each bit is the flag for one frame, repeating every 8 frames. With 0b101, frames 0, 2, 8 and
    // 10 are received with the flag set.
    const std::uint8_t listDxOnly = input.byte();
    const std::string_view bytes = input.rest();

    bool damaged = false;
    // This one-feed decode is the reference that the piecewise decode below must match.
    const std::vector<AgwFrame> frames = decode(bytes, bytes.size() + 1, damaged);
    bool damagedInPieces = false;
    const std::vector<AgwFrame> inPieces = decode(bytes, piece, damagedInPieces);
    require(damaged == damagedInPieces && frames.size() == inPieces.size(),
            "the frames do not depend on the pieces the bytes arrive in");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        require(sameFrame(frames[i], inPieces[i]), "the frames do not depend on the pieces the bytes arrive in");
        bool damagedAgain = false;
        // Each frame is encoded alone and fed in the same pieces, so it must decode to exactly one
        // undamaged frame equal to the first.
        const std::vector<AgwFrame> again = decode(encodeAgwFrame(frames[i]), piece, damagedAgain);
        require(!damagedAgain && again.size() == 1 && sameFrame(again[0], frames[i]),
                "a frame encoded again decodes the same");
    }

    TrafficDisplay display;
    std::string connectedCall;
    // The callback checks every spot the receiver hands out, as it arrives.
    SpotReceiver receiver(display, [](const ReceivedSpot& spot) {
        require(spot.line.find_first_of("\r\n") == std::string::npos, "a spot line holds no line end");
    });
    for (std::size_t i = 0; i < frames.size(); ++i) {
        receiver.receiveFrame(frames[i], connectedCall, (listDxOnly >> (i % 8)) & 1);
        require(connectedCall.size() <= 9, "the connected call holds at most 9 characters");
        // The bound allows one line beyond the traffic limit.
        require(display.text().size() <= kTrafficMaxLength + kMaxLineLength, "the display stays bounded");
    }
    return 0;
}
