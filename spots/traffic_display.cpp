/*
 * Holds the traffic as complete text plus a pending tail, the part of a line that has no line end
 * yet. append and replace set the complete text and drop the tail, and setPending swaps only the
 * tail. Every real change raises a flag that the window clears through markShown. Trimming bounds
 * only the complete text.
 */
#include "spots/traffic_display.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/letter_case.h"

namespace topband {

void TrafficDisplay::append(std::string_view text) {
    complete_.append(text);
    pending_.clear();
    trim();
    changed_ = true;
}

void TrafficDisplay::replace(std::string_view text) {
    complete_.assign(text);
    pending_.clear();
    trim();
    changed_ = true;
}

void TrafficDisplay::setPending(std::string_view tail) {
    // An unchanged tail raises no change flag, so repeating the same prompt causes no redraw.
    if (pending_ == tail) return;
    pending_.assign(tail);
    changed_ = true;
}

void TrafficDisplay::keepPending() {
    if (!pending_.empty()) append(std::exchange(pending_, {}));
}

bool TrafficDisplay::showsRecently(std::string_view line) const {
    if (line.empty()) return false;
    // The min keeps short displays whole: at 500 characters the window starts at 0, and at 1000 it
    // is the last 800, starting at 200.
    const std::string_view recent =
        std::string_view(complete_).substr(complete_.size() - std::min(complete_.size(), kDuplicateWindow));
    if (line.size() > recent.size()) return false;
    // Boyer-Moore-Horspool keeps a line of repeated characters against a display of them cheap.
    const auto letterHash = [](char c) { return std::hash<char>{}(upperAscii(c)); };
    const auto sameLetter = [](char a, char b) { return upperAscii(a) == upperAscii(b); };
    const std::boyer_moore_horspool_searcher searcher(line.begin(), line.end(), letterHash, sameLetter);
    return std::search(recent.begin(), recent.end(), searcher) != recent.end();
}

std::string TrafficDisplay::text() const { return complete_ + pending_; }

void TrafficDisplay::trim() {
    if (complete_.size() <= kTrafficMaxLength) return;
    // The cut never leaves half a UTF-8 character at the top.
    std::size_t cut = complete_.size() - kTrafficKeptLength;
    while (cut < complete_.size() && (static_cast<unsigned char>(complete_[cut]) & 0xC0) == 0x80) ++cut;
    complete_.erase(0, cut);
}

}  // namespace topband
