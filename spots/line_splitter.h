#pragma once
// Cuts the text of a spot source into lines (RxBuffer): CR, LF and CR LF each end a line (a TNC
// may end its lines with CR alone, a cluster with CR LF), BEL and NUL are removed and other
// control characters become blanks. Whatever the source sends, the text held stays bounded: a
// line that reaches the limit without a line end is handed on cut there, never inside a UTF-8
// character, and the rest of it, up to the next line end, is dropped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace topband {

inline constexpr std::size_t kMaxLineLength = 2000;

class LineSplitter {
public:
    explicit LineSplitter(std::size_t maxLine = kMaxLineLength) : maxLine_(maxLine == 0 ? 1 : maxLine) {}

    // The complete lines of the text received so far, without their line ends, in order.
    std::vector<std::string> take(std::string_view received);
    // What came after the last line end (a prompt, half a line).
    const std::string& pending() const { return pending_; }
    void clear();

private:
    void keep(char c, std::vector<std::string>& lines);

    std::size_t maxLine_;
    std::string pending_;
    bool crHeld_ = false;      // a CR ended the last line: an LF straight after it belongs to it
    bool discarding_ = false;  // a line was cut at the limit; its rest is dropped
};

}  // namespace topband
