// A DX cluster's text: cut into lines whatever the pieces it arrives in, each line bounded and
// clean of control characters, and each spot line read for its frequency and call.
#include <string>
#include <vector>

#include "core/letter_case.h"
#include "fuzz/fuzz_input.h"
#include "spots/line_splitter.h"
#include "spots/spot_line.h"

namespace {

using topband::fuzz::require;

// The complete lines, and the unfinished rest that no line end has closed yet.
struct Split {
    std::vector<std::string> lines;
    std::string pending;
};

// A fresh splitter per call, so the whole and piecewise splits of the same text start alike.
Split split(std::string_view text, std::size_t maxLine, std::size_t piece) {
    topband::LineSplitter splitter(maxLine);
    Split result;
    for (std::size_t at = 0; at < text.size(); at += piece)
        for (std::string& line : splitter.take(text.substr(at, piece))) result.lines.push_back(std::move(line));
    result.pending = splitter.pending();
    return result;
}

// Tab is kept, while bytes below space and DEL are not. Bytes from 0x80 up count as clean.
bool isClean(char c) {
    const auto code = static_cast<unsigned char>(c);
    return c == '\t' || (code >= 0x20 && code != 0x7F);
}

void checkSpotLine(std::string_view line) {
    const topband::SpotLineItems items = topband::readSpotLine(line);
    // Each item is no longer than the line it was read from.
    require(items.frequencyText.size() <= line.size() && items.call.size() <= line.size() &&
                items.record.size() <= line.size(),
            "the items of a spot line come from the line");
    require(items.call.find_first_of("\r\n") == std::string::npos, "a spotted call holds no line end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    fuzz::FuzzInput input(data, size);
    // The piece runs from 1 to 32 bytes and the short limit from 1 to 64, so lines are often cut
    // at the limit.
    const std::size_t piece = 1 + input.byte() % 32;
    const std::size_t shortLimit = 1 + input.byte() % 64;
    const std::string_view text = input.rest();

    // The text is split once with the normal line limit and once with the short one.
    for (const std::size_t maxLine : {kMaxLineLength, shortLimit}) {
        const Split whole = split(text, maxLine, text.size() + 1);
        const Split pieces = split(text, maxLine, piece);
        require(pieces.lines == whole.lines && pieces.pending == whole.pending,
                "the lines do not depend on the pieces the text arrives in");
        require(whole.lines.size() <= text.size(), "no more lines than bytes");
        // The pending part stays strictly below the limit, so a line that reaches the limit is
        // never left pending.
        require(whole.pending.size() < maxLine, "the pending line stays below the limit");
        for (const std::string& line : whole.lines) {
            require(line.size() <= maxLine, "no line is longer than the limit");
            for (const char c : line) require(isClean(c), "lines hold no control characters");
            // A line counts as a spot line exactly when it begins with DX in any letter case.
            require(isSpotLine(line) == startsWithIgnoringCase(line, "DX"), "spot lines begin with DX");
            checkSpotLine(line);
        }
    }
    // The raw text is read as one spot line too, line ends and control characters included.
    checkSpotLine(text);
    return 0;
}
