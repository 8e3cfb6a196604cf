// The wave player's posting: with a sound output that stalls, as a stopped sound server makes
// Qt's sink do, the caller never waits, only the newest announcement is played once the output
// answers again, and one that waited too long is dropped.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/posting_wave_player.h"
#include "tests/voice/wave_builder.h"

namespace topband {
namespace {

using namespace std::chrono_literals;

// What the output was asked to do, and a gate that holds start() until opened. Shared with the
// output, which may outlive the test when the player leaves a stuck audio thread behind.
struct OutputLog {
    std::mutex mutex;
    std::condition_variable changed;
    bool gateOpen = true;
    bool refuses = false;
    std::vector<int> startedFrames;  // the frame count of each sound started
    int stops = 0;
    std::function<void()> breakOff;  // the last started sound's failure report

    void setGate(bool open) {
        const std::lock_guard lock(mutex);
        gateOpen = open;
        changed.notify_all();
    }
    void setRefuses(bool refusing) {
        const std::lock_guard lock(mutex);
        refuses = refusing;
    }
    // Waits (bounded, so that a broken player fails the test instead of hanging it) until the
    // output has been asked for `count` starts.
    bool waitForStarts(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return startedFrames.size() >= count; });
    }
    std::vector<int> started() {
        const std::lock_guard lock(mutex);
        return startedFrames;
    }
};

class StallingOutput final : public SoundOutput {
public:
    explicit StallingOutput(std::shared_ptr<OutputLog> log) : log_(std::move(log)) {}
    std::optional<int> start(const WaveSound& sound, std::function<void()> failed) override {
        std::unique_lock lock(log_->mutex);
        log_->startedFrames.push_back(static_cast<int>(sound.frames()));
        log_->breakOff = std::move(failed);
        log_->changed.notify_all();
        log_->changed.wait(lock, [this] { return log_->gateOpen; });
        return log_->refuses ? std::nullopt : std::optional(20);
    }
    void stop() override {
        const std::lock_guard lock(log_->mutex);
        ++log_->stops;
        log_->changed.notify_all();
    }

private:
    std::shared_ptr<OutputLog> log_;
};

class PostingWavePlayerTest : public ::testing::Test {
protected:
    // A file of `frames` silent frames at 8 kHz; its frame count tells the sounds apart.
    std::string waveOf(int frames) {
        const std::string path = folder_.filePath(QStringLiteral("%1.wav").arg(frames)).toStdString();
        std::ofstream(path, std::ios::binary)
            << testing::monoPcm16Wave(std::vector<std::int16_t>(static_cast<std::size_t>(frames)), 8000);
        return path;
    }
    void openAndPlay(int frames) {
        ASSERT_TRUE(player->open(waveOf(frames)));
        player->play();
    }
    bool stopsPlayingSoon() {
        for (int poll = 0; poll < 1000 && player->isPlaying(); ++poll) std::this_thread::sleep_for(10ms);
        return !player->isPlaying();
    }

    QTemporaryDir folder_;
    std::shared_ptr<OutputLog> log = std::make_shared<OutputLog>();
    std::unique_ptr<WavePlayer> player = makePostingWavePlayer(std::make_unique<StallingOutput>(log));
};

// The output never answers again: every call still returns, and so does closing the player.
TEST_F(PostingWavePlayerTest, AnOutputStuckForeverHoldsNoCallUp) {
    log->setGate(false);
    openAndPlay(800);
    ASSERT_TRUE(log->waitForStarts(1));
    for (const int frames : {1600, 2400, 3200}) {
        openAndPlay(frames);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(player->lengthMs(), frames / 8);
        player->close();
        EXPECT_FALSE(player->isPlaying());
    }
    player.reset();
    EXPECT_EQ(log->started(), std::vector<int>{800});
}

// Requests made while the output is stuck replace each other: when it answers, only the newest
// is started, and a close after it stops the sound.
TEST_F(PostingWavePlayerTest, OnlyTheNewestRequestIsCarriedOutAfterAStall) {
    log->setGate(false);
    openAndPlay(800);
    ASSERT_TRUE(log->waitForStarts(1));
    openAndPlay(1600);
    openAndPlay(2400);
    log->setGate(true);
    ASSERT_TRUE(log->waitForStarts(2));
    EXPECT_EQ(log->started(), (std::vector<int>{800, 2400}));
    const int stopsBefore = log->stops;
    player->close();
    std::unique_lock lock(log->mutex);
    EXPECT_TRUE(log->changed.wait_for(lock, 10s, [&] { return log->stops > stopsBefore; }));
}

TEST_F(PostingWavePlayerTest, ARequestThatWaitedTooLongIsDroppedNotPlayedLate) {
    log->setGate(false);
    openAndPlay(800);
    ASSERT_TRUE(log->waitForStarts(1));
    openAndPlay(1600);
    std::this_thread::sleep_for(std::chrono::milliseconds(kStaleSoundRequestMs + 200));
    log->setGate(true);
    // The dropped sound counts as ended at once, well before its length and buffer are up.
    EXPECT_TRUE(stopsPlayingSoon());
    EXPECT_EQ(log->started(), std::vector<int>{800});
}

// A sound the device refuses, or breaks off, is over for the caller.
TEST_F(PostingWavePlayerTest, ARefusedOrBrokenOffSoundIsNoLongerPlaying) {
    log->setRefuses(true);
    openAndPlay(160000);
    EXPECT_TRUE(stopsPlayingSoon());
    log->setRefuses(false);
    openAndPlay(160000);
    ASSERT_TRUE(log->waitForStarts(2));
    EXPECT_TRUE(player->isPlaying());
    const std::function<void()> breakOff = [&] {
        const std::lock_guard lock(log->mutex);
        return log->breakOff;
    }();
    breakOff();
    EXPECT_TRUE(stopsPlayingSoon());
}

}  // namespace
}  // namespace topband
