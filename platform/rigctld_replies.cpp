/*
 * Cuts rigctld's extended replies out of the bytes as they arrive, then reads values from the
 * finished lines. A caller calls expect before each command and feeds every arrival to take until
 * it returns Complete or Garbage. It then hands lines() to the readers below: rigctldReplyCode for
 * the closing "RPRT n", rigctldValue and rigctldFrequency for "Name: value" lines, and
 * rigctldVfoMode for the single line of \chk_vfo. Each reader returns nothing, rather than a
 * guess, for a line out of shape.
 */
#include "platform/rigctld_replies.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace topband {

// Only spaces are trimmed, not tabs: for "  1832500 " first is 2 and the last non-space is at 8,
// so 7 characters remain.
std::string_view withoutOuterSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

namespace {

bool printable(char c) { return c >= 32 && c <= 126; }

// The whole text as a whole number.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "" and "12x" fail, as does a value beyond int64_t; a
    // leading '-' is accepted.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Must run before each reply; it clears the previous reply's lines, so lines() from that reply is
// gone afterwards.
void RigctldReplyReader::expect(bool oneLine) {
    state_ = State::Pending;
    oneLine_ = oneLine;
    partial_.clear();
    lines_.clear();
}

RigctldReplyReader::State RigctldReplyReader::take(std::string_view bytes) {
    // The reader starts Complete, so bytes arriving before any expect turn it to Garbage; Garbage
    // then stays until the next expect, and an empty chunk changes nothing.
    if (bytes.empty() || state_ == State::Garbage) return state_;
    if (state_ == State::Complete) return state_ = State::Garbage;
    for (const char c : bytes) {
        // Checked per byte, so anything following the end of a reply in the same chunk, as in
        // "RPRT 0\nX", spoils the whole reply.
        if (state_ != State::Pending) return state_ = State::Garbage;
        if (c == '\n') {
            if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
            lines_.push_back(std::move(partial_));
            partial_.clear();
            // With "Frequency: 1832500\nRPRT 0\n" the second line completes the reply; in one-line
            // mode the first line does.
            if (oneLine_ || lines_.back().starts_with("RPRT ")) {
                state_ = State::Complete;
            } else if (lines_.size() >= kMaxRigctldReplyLines) {
                return state_ = State::Garbage;
            }
        } else if ((!printable(c) && c != '\r') || partial_.size() >= kMaxRigctldLine) {
            return state_ = State::Garbage;
        } else {
            partial_ += c;
        }
    }
    return state_;
}

std::optional<int> rigctldReplyCode(const std::vector<std::string>& lines) {
    if (lines.empty() || !lines.back().starts_with("RPRT ")) return std::nullopt;
    // "RPRT -5" gives -5; positive codes and codes below -1000 are refused.
    const auto code = wholeNumber(withoutOuterSpaces(std::string_view(lines.back()).substr(5)));
    if (!code || *code > 0 || *code < -1000) return std::nullopt;
    return static_cast<int>(*code);
}

std::string rigctldErrorText(int code) {
    static constexpr std::array<const char*, 18> kTexts = {
        "no error",
        "invalid parameter",
        "invalid configuration",
        "out of memory",
        "not implemented",
        "the radio did not answer in time",
        "input/output error",
        "internal Hamlib error",
        "protocol error",
        "the radio rejected the command",
        "text cut short",
        "not available on this radio",
        "the VFO cannot be chosen",
        "bus error",
        "collision on the bus",
        "no radio open",
        "invalid VFO",
        "argument out of range",
    };
    // For code -5 the index is 5, giving "the radio did not answer in time (RPRT -5)"; -18 or
    // lower, and any positive code, give "unknown error".
    const auto index = static_cast<std::size_t>(-code);
    const std::string meaning = code <= 0 && index < kTexts.size() ? kTexts[index] : "unknown error";
    return meaning + " (RPRT " + std::to_string(code) + ")";
}

std::optional<std::string> rigctldValue(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const std::string_view text(line);
        // The name must be followed at once by a colon, so "Mode" matches "Mode: CW" but neither
        // "Modes: x" nor a bare "Mode"; the first match wins.
        if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == ':')
            return std::string(withoutOuterSpaces(text.substr(name.size() + 1)));
    }
    return std::nullopt;
}

std::optional<std::int64_t> rigctldFrequency(const std::vector<std::string>& lines) {
    const auto text = rigctldValue(lines, "Frequency");
    if (!text) return std::nullopt;
    std::string_view digits(*text);
    // Some versions print the Hz with decimals; they are always zero.
    if (const auto dot = digits.find('.'); dot != std::string_view::npos) {
        // "1832500.000000" keeps "1832500"; "1832500.5" is refused rather than rounded.
        if (digits.substr(dot + 1).find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        digits = digits.substr(0, dot);
    }
    // Only digits pass, so a sign, which wholeNumber alone would take, is refused here.
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto hz = wholeNumber(digits);
    if (!hz || *hz < 1 || *hz > 1'000'000'000'000) return std::nullopt;
    return hz;
}

std::optional<bool> rigctldVfoMode(const std::vector<std::string>& lines) {
    // The one-line reply carries no RPRT line; besides either prefix, a bare "1" or "0" is also
    // read.
    if (lines.size() != 1) return std::nullopt;
    std::string_view line(lines.front());
    if (line.starts_with("ChkVFO:"))
        line.remove_prefix(7);
    else if (line.starts_with("CHKVFO "))
        line.remove_prefix(7);
    const auto value = wholeNumber(withoutOuterSpaces(line));
    if (!value || (*value != 0 && *value != 1)) return std::nullopt;
    return *value == 1;
}

}  // namespace topband
