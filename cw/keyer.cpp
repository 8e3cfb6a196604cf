#include "cw/keyer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/letter_case.h"

namespace topband {
namespace {

struct MorseEntry {
    char character;
    std::string_view bits;
};

// A dot is "10", a dash "1110", and every character ends with "00" more.
constexpr MorseEntry kMorse[] = {
    {' ', "00000000"},
    {'A', "10111000"},
    {'B', "111010101000"},
    {'C', "11101011101000"},
    {'D', "1110101000"},
    {'E', "1000"},
    {'F', "101011101000"},
    {'G', "111011101000"},
    {'H', "1010101000"},
    {'I', "101000"},
    {'J', "1011101110111000"},
    {'K', "111010111000"},
    {'L', "101110101000"},
    {'M', "1110111000"},
    {'N', "11101000"},
    {'O', "11101110111000"},
    {'P', "10111011101000"},
    {'Q', "1110111010111000"},
    {'R', "1011101000"},
    {'S', "10101000"},
    {'T', "111000"},
    {'U', "1010111000"},
    {'V', "101010111000"},
    {'W', "101110111000"},
    {'X', "11101010111000"},
    {'Y', "1110101110111000"},
    {'Z', "11101110101000"},
    {'0', "1110111011101110111000"},
    {'1', "10111011101110111000"},
    {'2', "101011101110111000"},
    {'3', "1010101110111000"},
    {'4', "10101010111000"},
    {'5', "101010101000"},
    {'6', "11101010101000"},
    {'7', "1110111010101000"},
    {'8', "111011101110101000"},
    {'9', "11101110111011101000"},
    {'.', "10111010111010111000"},
    {',', "1110111010101110111000"},
    {'?', "101011101110101000"},
    {'/', "1110101011101000"},
    {'-', "1110101010111000"},           // BT, as "="
    {'[', "1011101011101000"},           // AR
    {']', "101010111010111000"},         // SK
    {';', "111010111011101000"},         // KN
    {'\\', "111010111010101110101000"},  // CL, run together
    {'=', "1110101010111000"},           // BT
};

constexpr std::int64_t kNsPerMs = 1'000'000;
// Lateness up to this part of a unit is made up within the character; more shifts the rest.
constexpr std::int64_t kLateEdgeFraction = 10;

double usableWpm(double wpm) { return wpm >= kMinWpm ? std::min(wpm, kMaxWpm) : kMinWpm; }  // a NaN fails the test too

// The Loop method needs a calibration; without one it would key at full speed.
WaitMethod effectiveMethod(const KeyTiming& timing) {
    return timing.method == WaitMethod::Loop && !(timing.loopOffset > 0) ? WaitMethod::Timer : timing.method;
}

std::int64_t unitFor(WaitMethod method, double wpm) {
    if (method != WaitMethod::Sleep) return unitNanoseconds(wpm);
    return static_cast<std::int64_t>(std::nearbyint(1200.0 / usableWpm(wpm))) * kNsPerMs;
}

}  // namespace

std::string elementBits(char character, int wordSpace) {
    const char upper = upperAscii(character);
    const auto entry = std::find_if(std::begin(kMorse), std::end(kMorse),
                                    [upper](const MorseEntry& e) { return e.character == upper; });
    if (entry == std::end(kMorse)) return {};
    std::string bits(entry->bits);
    if (upper == ' ') {
        const int change = std::clamp(wordSpace, -static_cast<int>(bits.size()), kMaxWordSpace);
        bits.resize(static_cast<std::size_t>(static_cast<int>(bits.size()) + change), '0');
    }
    return bits;
}

std::int64_t unitNanoseconds(double wpm) { return std::llround(1200.0 * kNsPerMs / usableWpm(wpm)); }

KeyedCharacter keyCharacter(std::string_view bits, const KeyTiming& timing, KeyLine* line, ElementClock& clock,
                            std::int64_t startNs, const std::atomic<bool>& abandon,
                            const std::function<void()>& afterFirstEdge) {
    const WaitMethod method = effectiveMethod(timing);
    const std::int64_t unit = unitFor(method, timing.wpm);
    const double loopCount = std::min(timing.loopOffset, kMaxLoopOffset) / usableWpm(timing.wpm) * 20;
    std::int64_t start = startNs;
    std::optional<bool> level;  // what the line was last set to
    IoResult result;
    for (std::size_t i = 0; i < bits.size() && !abandon.load(std::memory_order_relaxed); ++i) {
        const bool down = bits[i] == '1';
        if (line && level != down) {
            // An edge the thread was not run in time for moves the rest of the character with
            // it: catching up would squeeze the next elements, even run a dot into a dash.
            const std::int64_t late = clock.nowNs() - (start + static_cast<std::int64_t>(i) * unit);
            if (late > unit / kLateEdgeFraction) start += late;
            result = line->setKeyDown(down);
            if (result) level = down;
        }
        if (i == 0 && afterFirstEdge) afterFirstEdge();
        if (!result) break;
        if (!clock.waitUntil(start + static_cast<std::int64_t>(i + 1) * unit, method, loopCount, abandon)) break;
    }
    if (line && (!result || level == true)) {
        IoResult up = line->setKeyDown(false);
        if (result) result = std::move(up);
    }
    return {std::move(result), start + static_cast<std::int64_t>(bits.size()) * unit};
}

}  // namespace topband
