#pragma once
// The spotting window's traffic display as text: what the source sent, bounded, with the line
// still arriving shown after the complete ones.
#include <cstddef>
#include <string>
#include <string_view>

namespace topband {

inline constexpr std::size_t kTrafficMaxLength = 10000;  // above this the display is cut ...
inline constexpr std::size_t kTrafficKeptLength = 9000;  // ... to its last this many characters
inline constexpr std::size_t kDuplicateWindow = 800;     // the repeat test looks this far back

class TrafficDisplay {
public:
    // Appends complete text and trims (TrimTrafficDisplay). Drops the pending tail.
    void append(std::string_view text);
    // Replaces the whole display (status lines, the help texts).
    void replace(std::string_view text);
    // The part of a line received so far without its line end (a "login: " prompt); shown after
    // the complete text until the line is complete or another tail replaces it.
    void setPending(std::string_view tail);
    // The pending tail becomes complete text: its source stopped in the middle of the line.
    void keepPending();
    // True when `line` stands in the last kDuplicateWindow characters of the complete text,
    // letter case ignored.
    bool showsRecently(std::string_view line) const;

    // The complete text followed by the pending tail.
    std::string text() const;
    // Changes since the window last showed the display.
    bool changed() const { return changed_; }
    void markShown() { changed_ = false; }

private:
    void trim();

    std::string complete_;
    std::string pending_;
    bool changed_ = false;
};

}  // namespace topband
