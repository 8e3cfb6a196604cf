/*
 * Holds the windowless parts of code practice: reading the group fields, drawing random groups
 * from a seeded 64-bit Mersenne Twister, cleaning practice text and sending it.
 * PracticeSender::send drives the sending: the Window supplies the text, hears of each character
 * and runs the event loop, while KeyingControl queues and keys each character. stop() sets the
 * flag that the send loop checks after each wait.
 */
#include "cw/code_practice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "core/number_text.h"

namespace topband {

int groupFieldValue(std::string_view text, const GroupField& field) {
    const auto value = parseNumber(text);
    if (!value) return field.fallback;
    // With the count field, a value of 7.9 becomes 7, 0 or -3 become 1, and 5000 becomes 1000.
    return static_cast<int>(std::clamp(std::floor(*value), 1.0, static_cast<double>(field.largest)));
}

UniformSource seededUniformSource(std::uint64_t seed) {
    auto engine = std::make_shared<std::mt19937_64>(seed);
    // The lambda shares the engine, so copies of the source draw from one sequence. A 53-bit
    // generate_canonical fills a double's full precision.
    return [engine] { return std::generate_canonical<double, 53>(*engine); };
}

std::uint64_t clockSeed(const Clock& clock) {
    // The shift binds tighter than ^, so the seconds are moved into the upper 32 bits before they
    // are mixed with the monotonic nanoseconds.
    return static_cast<std::uint64_t>(clock.monotonicNs()) ^ static_cast<std::uint64_t>(secondsOf(clock.utcNow()))
                                                                 << 32;
}

std::string randomGroups(int groups, int length, PracticeInclude include, const UniformSource& uniform) {
    const int choices = practiceChoices(include);
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max(groups, 0)) * static_cast<std::size_t>(std::max(length, 0) + 1));
    for (int group = 0; group < groups; ++group) {
        for (int i = 0; i < length; ++i) {
            // A draw of 1, or one rounded up to it, must not pick the empty entry after the last.
            const double r = uniform();
            const double scaled = std::isfinite(r) ? std::floor(choices * r) : 0;
            // With 26 choices, r = 0.5 gives floor(13) + 1 = 14, which is "N"; a non-finite draw
            // gives index 1, which is "A".
            const auto index = static_cast<std::size_t>(std::clamp(scaled, 0.0, choices - 1.0)) + 1;
            text += kPracticeTable[index];
        }
        text += ' ';
    }
    return text;
}

std::string cleanPracticeText(std::string_view text) {
    std::string clean;
    clean.reserve(std::min(text.size(), kMaxPracticeTextLength));
    for (std::size_t i = 0; i < text.size() && clean.size() < kMaxPracticeTextLength; ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the LF makes the blank
        if (c == '\r' || c == '\n' || c == '\t')
            clean += ' ';
        else if (c >= 'a' && c <= 'z')
            clean += static_cast<char>(c - 'a' + 'A');
        else if (c >= ' ' && c < 0x7F)
            clean += c;
    }
    return clean;
}

bool PracticeSender::send(Window& window) {
    if (sending_ || keying_.sending()) return false;
    sending_ = true;
    stopped_ = false;
    // The text is fetched again on each round because the window may have edited or shortened it
    // meanwhile; once the text is shorter than i, the loop ends.
    for (std::size_t i = 0; !stopped_; ++i) {
        const std::string& text = window.textToSend();
        if (i >= text.size()) break;
        const char character = text[i];
        window.sendingCharacter(character, i + 1);
        keying_.append(std::string_view(&character, 1));
        // The do-while runs events at least once per character, even when the keying takes the
        // character at once, so Stop clicks and keys still arrive.
        do window.processEvents();
        while (!stopped_ && keying_.waitingCount() > 0);
    }
    sending_ = false;
    return true;
}

void PracticeSender::stop() {
    stopped_ = true;
    keying_.stop();
}

}  // namespace topband
