#include "window/key_repeat.h"

namespace topband {

bool KeyRepeatDetector::press(std::uint64_t key, std::uint64_t timeMs, bool flaggedRepeat) {
    bool repeat = flaggedRepeat;
    if (const auto known = keys_.find(key); known != keys_.end()) {
        const Key& last = known->second;
        if (last.held) {
            const bool timesKnown = timeMs != 0 && last.timeMs != 0;
            repeat = repeat || !timesKnown || timeMs < last.timeMs || timeMs - last.timeMs <= kLongestRepeatGapMs;
        } else {
            repeat = repeat || (timeMs != 0 && timeMs == last.timeMs);
        }
    }
    keys_[key] = Key{true, timeMs};
    return repeat;
}

void KeyRepeatDetector::release(std::uint64_t key, std::uint64_t timeMs, bool flaggedRepeat) {
    // A release flagged as half of a repeat lets nothing go.
    if (!flaggedRepeat) keys_[key] = Key{false, timeMs};
}

void KeyRepeatDetector::forgetHeld() { keys_.clear(); }

bool RepeatPace::acts(std::uint64_t timeMs, bool repeat) {
    // A clock that went back (the X server's wraps after 49 days) restarts the pace.
    const bool due = !repeat || timeMs == 0 || !lastActedMs_ || timeMs < *lastActedMs_ ||
                     timeMs - *lastActedMs_ >= intervalMs_;
    if (due) lastActedMs_ = timeMs;
    return due;
}

}  // namespace topband
