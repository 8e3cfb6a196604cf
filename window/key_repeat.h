#pragma once
// A held key as the window's key handlers should see it: once, however the system repeats it.
//
// The X server repeats a held key as a release and a press stamped with the same server time;
// the toolkit flags such a pair as a repeat only when it finds the press already queued behind
// the release, which a busy machine often defeats. Other systems (and X with detectable
// auto-repeat) repeat the press alone, with no release. So a press is a repeat when it is
// flagged as one, when it follows a release of the same key stamped with the same time, or
// when the key was never let go. Times are the events' own milliseconds; 0 means unknown, and
// then only the flag and the still-held rule apply.
#include <cstdint>
#include <map>
#include <optional>

namespace topband {

class KeyRepeatDetector {
public:
    // A press of a key still held this long after it was last seen pressed is a new press: its
    // release went to another window. Any keyboard repeats far faster.
    static constexpr std::uint64_t kLongestRepeatGapMs = 2000;

    // Whether this press repeats a key being held; the key counts as held from now on.
    bool press(std::uint64_t key, std::uint64_t timeMs, bool flaggedRepeat);
    void release(std::uint64_t key, std::uint64_t timeMs, bool flaggedRepeat);
    // The window lost the keyboard: whatever is held now is let go somewhere else.
    void forgetHeld();

private:
    struct Key {
        bool held;
        std::uint64_t timeMs;  // of its last press while held, of its release once let go
    };
    std::map<std::uint64_t, Key> keys_;
};

// Lets a held key act at a pace a person can follow: a real press always acts, a repeat only
// once `intervalMs` have passed since the last press that acted. Repeats without a time act.
class RepeatPace {
public:
    explicit RepeatPace(std::uint64_t intervalMs) : intervalMs_(intervalMs) {}

    bool acts(std::uint64_t timeMs, bool repeat);
    // What became of the last press that acted (taken by the window, or left to the control
    // with the focus): a repeat held back goes the same way.
    void settle(bool taken) { lastTaken_ = taken; }
    bool lastTaken() const { return lastTaken_; }

private:
    std::uint64_t intervalMs_;
    std::optional<std::uint64_t> lastActedMs_;
    bool lastTaken_ = false;
};

}  // namespace topband
