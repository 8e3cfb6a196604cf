#include "platform/posting_wave_player.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>

namespace topband {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The whole file, or nothing when it is missing, unreadable or too large to be an announcement.
std::optional<std::string> readWaveFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxWaveFileBytes) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// A sound to start, or with no sound a stop.
struct SoundRequest {
    std::shared_ptr<const WaveSound> sound;
    std::uint64_t generation = 0;
    SteadyClock::time_point postedAt;
};

// What the audio thread owns, and the one slot through which the caller hands it requests.
// Only the newest request waits in the slot: while the thread is stuck, requests replace each
// other instead of piling up, and one wake-up is queued at most.
class AudioSide {
public:
    explicit AudioSide(std::unique_ptr<SoundOutput> output) : output_(std::move(output)) {
        thread_.setObjectName(QStringLiteral("audio"));
        thread_.start();
        context_.moveToThread(&thread_);
    }
    ~AudioSide() { output_.reset(); }

    // Caller's side: never waits for the audio thread.
    void post(SoundRequest request) {
        const std::lock_guard lock(slotMutex_);
        pending_ = std::move(request);
        if (wakePosted_) return;
        wakePosted_ = true;
        QMetaObject::invokeMethod(
            &context_, [this] { serve(); }, Qt::QueuedConnection);
    }
    // The output goes on the audio thread, after every request posted before; then the thread
    // ends. False when it has not ended within the time given.
    bool shutDown(int waitMs) {
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                output_.reset();
                thread_.quit();
            },
            Qt::QueuedConnection);
        return thread_.wait(QDeadlineTimer(waitMs));
    }

    bool failed(std::uint64_t generation) const { return failedGeneration_.load() == generation; }
    int bufferedMs() const { return bufferedMs_.load(); }

private:
    void serve() {
        std::optional<SoundRequest> request;
        {
            const std::lock_guard lock(slotMutex_);
            request.swap(pending_);
            wakePosted_ = false;
        }
        if (!request || !output_) return;
        const std::uint64_t generation = request->generation;
        if (!request->sound ||
            SteadyClock::now() - request->postedAt > std::chrono::milliseconds(kStaleSoundRequestMs)) {
            output_->stop();
            failedGeneration_ = generation;
            return;
        }
        const std::optional<int> buffered =
            output_->start(*request->sound, [this, generation] { failedGeneration_ = generation; });
        if (buffered)
            bufferedMs_ = *buffered;
        else
            failedGeneration_ = generation;
    }

    QThread thread_;
    QObject context_;                      // lives on the audio thread: what is queued to it runs there
    std::unique_ptr<SoundOutput> output_;  // used on the audio thread only
    std::mutex slotMutex_;                 // held only to swap the slot, never across the output's calls
    std::optional<SoundRequest> pending_;
    bool wakePosted_ = false;
    std::atomic<std::uint64_t> failedGeneration_ = 0;
    std::atomic<int> bufferedMs_ = kAssumedSoundBufferMs;
};

class PostingWavePlayer final : public WavePlayer {
public:
    explicit PostingWavePlayer(std::unique_ptr<SoundOutput> output)
        : audio_(std::make_unique<AudioSide>(std::move(output))) {}
    ~PostingWavePlayer() override { shutDown(); }

    // Its thread stuck in a stalled server, the audio side is left to the end of the process
    // rather than holding the window's closing up.
    bool shutDown() override {
        if (!audio_) return !stuck_;
        close();
        if (audio_->shutDown(kAudioThreadShutdownMs)) {
            audio_.reset();
            return true;
        }
        static_cast<void>(audio_.release());
        stuck_ = true;
        return false;
    }

    void close() override {
        if (playing_ && audio_) audio_->post({nullptr, ++generation_, SteadyClock::now()});
        playing_ = false;
        sound_.reset();
    }

    bool open(const std::string& path) override {
        close();
        const std::optional<std::string> file = readWaveFile(path);
        std::string error;
        std::optional<WaveSound> sound = file ? decodeWave(*file, error) : std::nullopt;
        if (!sound) return false;
        sound_ = std::make_shared<const WaveSound>(std::move(*sound));
        return true;
    }

    void play() override {
        if (!sound_ || !audio_) return;
        startedAt_ = SteadyClock::now();
        audio_->post({sound_, ++generation_, startedAt_});
        playing_ = true;
    }

    // Judged by the clock against the sound's length and the device's buffer, unless the audio
    // side reports that the sound never started or broke off.
    bool isPlaying() override {
        if (!playing_) return false;
        const auto endsAt = startedAt_ + std::chrono::milliseconds(lengthMs() + audio_->bufferedMs());
        if (audio_->failed(generation_) || SteadyClock::now() >= endsAt) playing_ = false;
        return playing_;
    }

    int lengthMs() const override { return sound_ ? sound_->lengthMs() : 0; }

private:
    std::unique_ptr<AudioSide> audio_;  // none once shut down
    bool stuck_ = false;                // shut down with its thread stuck in the sound server
    std::shared_ptr<const WaveSound> sound_;
    std::uint64_t generation_ = 0;
    bool playing_ = false;
    SteadyClock::time_point startedAt_;
};

}  // namespace

std::unique_ptr<WavePlayer> makePostingWavePlayer(std::unique_ptr<SoundOutput> output) {
    return std::make_unique<PostingWavePlayer>(std::move(output));
}

}  // namespace topband
