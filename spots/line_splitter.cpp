#include "spots/line_splitter.h"

namespace topband {

std::vector<std::string> LineSplitter::take(std::string_view received) {
    std::vector<std::string> lines;
    for (const char c : received) {
        if (c == '\n') {
            // A line cut at the limit has been handed on already; its rest ends here.
            if (!discarding_) lines.push_back(std::move(pending_));
            pending_.clear();
            crHeld_ = false;
            discarding_ = false;
            continue;
        }
        if (c == '\a' || c == '\0' || discarding_) continue;
        // A CR counts only as part of a CR LF line end; anywhere else it is a blank.
        if (crHeld_) {
            crHeld_ = false;
            keep(' ', lines);
        }
        if (c == '\r') {
            crHeld_ = true;
            continue;
        }
        const auto code = static_cast<unsigned char>(c);
        keep((code < 0x20 && c != '\t') || code == 0x7F ? ' ' : c, lines);
    }
    return lines;
}

void LineSplitter::keep(char c, std::vector<std::string>& lines) {
    if (discarding_) return;
    pending_.push_back(c);
    if (pending_.size() < maxLine_) return;
    lines.push_back(std::move(pending_));
    pending_.clear();
    crHeld_ = false;
    discarding_ = true;
}

void LineSplitter::clear() {
    pending_.clear();
    crHeld_ = false;
    discarding_ = false;
}

}  // namespace topband
