#pragma once
// A wave player that records what it is asked to do. A played sound "plays" for `pollsPerSound`
// questions of isPlaying(), then ends, which is recorded as "ended NAME", so a test sees whether
// the next sound started before or after the end of the one before.
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/wave_player.h"

namespace topband::testing {

class RecordingWavePlayer : public WavePlayer {
public:
    // Opening needs the file to exist, as with the real player; a test may take that away.
    explicit RecordingWavePlayer(Files& files) : files_(files) {}

    int pollsPerSound = 3;
    int soundLengthMs = 800;
    bool deviceMissing = false;      // opens fine, plays nothing
    std::vector<std::string> calls;  // "close", "open /path/Call.wav", "play Call.wav", "ended Call.wav"
    // Runs at each question of isPlaying() while a sound plays: what happens during a wait.
    std::function<void()> whilePlaying;

    // The file names played, in order ("Call.wav", "Dupe.wav"...).
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const std::string& call : calls)
            if (call.rfind("play ", 0) == 0) names.push_back(call.substr(5));
        return names;
    }

    void close() override {
        calls.emplace_back("close");
        open_.clear();
        pollsLeft_ = 0;
    }
    bool open(const std::string& path) override {
        calls.push_back("open " + path);
        open_.clear();
        if (!files_.exists(path)) return false;
        open_ = path.substr(path.find_last_of('/') + 1);
        return true;
    }
    void play() override {
        if (open_.empty() || deviceMissing) return;
        calls.push_back("play " + open_);
        pollsLeft_ = pollsPerSound;
    }
    bool isPlaying() override {
        if (pollsLeft_ == 0) return false;
        if (whilePlaying) whilePlaying();
        if (--pollsLeft_ == 0) calls.push_back("ended " + open_);
        return true;
    }
    int lengthMs() const override { return open_.empty() ? 0 : soundLengthMs; }

private:
    Files& files_;
    std::string open_;
    int pollsLeft_ = 0;
};

}  // namespace topband::testing
