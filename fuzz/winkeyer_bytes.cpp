// What a WinKeyer (or whatever sits on its port) sends, sorted byte by byte as the reader
// thread does while the program opens the keyer, waits for replies and reads the status; and
// the same bytes typed as text to be keyed.
#include <string>

#include "fuzz/fuzz_input.h"
#include "cw/winkey_alphabet.h"
#include "platform/winkeyer.h"

namespace {

using topband::fuzz::require;

// The top two bits sort a byte. Both set marks a status byte, and only the top one set marks a
// speed-pot byte.
constexpr std::uint8_t kKindMask = 0xC0;

// The received byte is also taken as a typed character. It may map to nothing, to one character
// from space to 'Z' other than '!', or to ESC followed by two capital letters.
void checkTextBytes(std::uint8_t code) {
    const std::string sent = topband::winKeyerBytes(static_cast<char>(code));
    if (sent.size() == 1) {
        require(sent[0] >= 0x20 && sent[0] <= 'Z' && sent[0] != '!', "only what the keyer keys is sent");
    } else if (!sent.empty()) {
        require(sent.size() == 3 && sent[0] == 0x1B && sent[1] >= 'A' && sent[1] <= 'Z' && sent[2] >= 'A' &&
                    sent[2] <= 'Z',
                "a prosign is two merged letters");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    fuzz::FuzzInput input(data, size);
    WinKeyerInput keyer;
    while (!input.empty()) {
        // The step byte picks one of four actions. Two of them feed a byte to the keyer, so
        // received bytes come twice as often as either other action. Bit 2 gives the awaitReplies
        // flag: step 6 gives 6 % 4 = 2 and 6 & 4 = 4, so awaitReplies(true).
        const std::uint8_t step = input.byte();
        switch (step % 4) {
            case 0:
            case 1: {
                const std::uint8_t byte = input.byte();
                const WinKeyerInput::Kind kind = keyer.sort(byte);
                require((kind == WinKeyerInput::Kind::Status) == ((byte & kKindMask) == 0xC0), "status is 110xxxxx");
                require((kind == WinKeyerInput::Kind::SpeedPot) == ((byte & kKindMask) == 0x80),
                        "speed pot is 10xxxxxx");
                if (kind == WinKeyerInput::Kind::Status) require(keyer.status() == byte, "the latest status is kept");
                checkTextBytes(byte);
                break;
            }
            case 2: keyer.awaitReplies((step & 4) != 0); break;
            case 3:
                // Status and pot bytes both have the top bit set, so a reply taken from the queue
                // must be below 0x80.
                if (const auto reply = keyer.takeReply()) require(*reply < 0x80, "a reply is neither status nor pot");
                break;
        }
        // Checked after every step, whichever action ran and even before any status byte has
        // arrived: the waiting replies stay bounded, and the kept status decodes to idle, busy or
        // full.
        require(keyer.waitingReplies() <= WinKeyerInput::kMaxWaitingReplies, "waiting replies are bounded");
        require((keyer.status() & kKindMask) == 0xC0, "the status is a status byte");
        const int value = winKeyerStatusValue(keyer.status());
        require(value == kWkStatusIdle || value == kWkStatusBusy || value == kWkStatusFull,
                "the status reads as one of three");
    }
    return 0;
}
