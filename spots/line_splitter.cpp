#include "spots/line_splitter.h"

namespace topband {
namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How many bytes the UTF-8 character that `lead` begins takes; 1 for any other byte.
std::size_t utf8Length(char lead) {
    const auto code = static_cast<unsigned char>(lead);
    if ((code & 0xE0) == 0xC0) return 2;
    if ((code & 0xF0) == 0xE0) return 3;
    if ((code & 0xF8) == 0xF0) return 4;
    return 1;
}

// Where `line` may be cut so that no UTF-8 character is split: before a character whose bytes
// have not all arrived, else at its end. (In Latin-1 text a last letter from 0xC0 up looks like
// such a beginning and is left out: one letter of a line that is cut anyway.)
std::size_t characterBoundary(const std::string& line) {
    std::size_t lead = line.size();
    while (lead > 0 && line.size() - lead < 4 && isContinuationByte(line[lead - 1])) --lead;
    if (lead == 0) return line.size();
    --lead;
    const std::size_t present = line.size() - lead;
    return utf8Length(line[lead]) > present ? lead : line.size();
}

}  // namespace

std::vector<std::string> LineSplitter::take(std::string_view received) {
    std::vector<std::string> lines;
    for (const char c : received) {
        if (c == '\r' || c == '\n') {
            const bool secondHalfOfCrLf = c == '\n' && crHeld_;
            crHeld_ = c == '\r';
            if (secondHalfOfCrLf) continue;
            // A line cut at the limit has been handed on already; its rest ends here.
            if (!discarding_) lines.push_back(std::move(pending_));
            pending_.clear();
            discarding_ = false;
            continue;
        }
        if (c == '\a' || c == '\0') continue;
        crHeld_ = false;
        if (discarding_) continue;
        const auto code = static_cast<unsigned char>(c);
        keep((code < 0x20 && c != '\t') || code == 0x7F ? ' ' : c, lines);
    }
    return lines;
}

void LineSplitter::keep(char c, std::vector<std::string>& lines) {
    pending_.push_back(c);
    if (pending_.size() < maxLine_) return;
    const std::size_t cut = characterBoundary(pending_);
    // A limit below one character's length cuts wherever it falls.
    if (cut > 0) pending_.resize(cut);
    lines.push_back(std::move(pending_));
    pending_.clear();
    discarding_ = true;
}

void LineSplitter::clear() {
    pending_.clear();
    crHeld_ = false;
    discarding_ = false;
}

}  // namespace topband
