#pragma once
// rigctld's extended replies ("get_freq:", "Frequency: 1832500", "RPRT 0"), cut out of the
// bytes as they arrive, bounded and checked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topband {

// `text` without its outer spaces, as rigctld and rigctl pad their columns and values.
std::string_view withoutOuterSpaces(std::string_view text);

inline constexpr std::size_t kMaxRigctldLine = 200;
inline constexpr std::size_t kMaxRigctldReplyLines = 16;

class RigctldReplyReader {
public:
    enum class State { Pending, Complete, Garbage };
    // Starts a reply: one that ends with its "RPRT n" line, or (`oneLine`) the single line of
    // \chk_vfo.
    void expect(bool oneLine);
    // Takes the bytes that arrived; Complete once the reply has ended (bytes after it are
    // garbage), Garbage for a line too long, a byte outside printable ASCII, too many lines,
    // or anything with no reply expected.
    State take(std::string_view bytes);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    State state_ = State::Complete;
    bool oneLine_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

// The code of an "RPRT n" line: 0 for success, negative for Hamlib's errors.
std::optional<int> rigctldReplyCode(const std::vector<std::string>& lines);
// What Hamlib's error code means, in words.
std::string rigctldErrorText(int code);
// "Frequency: 1832500" (or "1832500.000000") in Hz, within 1 Hz to 1 THz.
std::optional<std::int64_t> rigctldFrequency(const std::vector<std::string>& lines);
// "Mode: CW" and "Passband: 500".
std::optional<std::string> rigctldValue(const std::vector<std::string>& lines, std::string_view name);
// "ChkVFO: 1" (or the older "CHKVFO 1"): rigctld wants a VFO named in each command.
std::optional<bool> rigctldVfoMode(const std::vector<std::string>& lines);

}  // namespace topband
