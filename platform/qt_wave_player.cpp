#include "platform/qt_wave_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>

#include "platform/wave_file.h"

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

// The file's own rate and channels when the device takes them, otherwise the device's own;
// 16-bit samples when it takes them.
QAudioFormat formatFor(const QAudioDevice& device, const WaveSound& sound) {
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(sound.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format)) return format;
    format = device.preferredFormat();
    QAudioFormat sixteenBit = format;
    sixteenBit.setSampleFormat(QAudioFormat::Int16);
    return device.isFormatSupported(sixteenBit) ? sixteenBit : format;
}

QByteArray deviceBytes(const std::vector<std::int16_t>& samples, const QAudioFormat& format) {
    QByteArray bytes(static_cast<qsizetype>(samples.size()) * format.bytesPerSample(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto put = [&out](auto value) {
        std::memcpy(out, &value, sizeof value);
        out += sizeof value;
    };
    for (const std::int16_t sample : samples) {
        switch (format.sampleFormat()) {
            case QAudioFormat::UInt8: put(static_cast<std::uint8_t>((sample >> 8) + 128)); break;
            case QAudioFormat::Int32: put(static_cast<std::int32_t>(sample) * 65536); break;
            case QAudioFormat::Float: put(static_cast<float>(sample) / 32768.0f); break;
            default: put(sample); break;
        }
    }
    return bytes;
}

// The sink lives on a thread of its own: it is fed from that thread's event loop, so the sound
// goes on while the window waits for its end without processing events.
class QtWavePlayer final : public WavePlayer {
public:
    QtWavePlayer() {
        audioThread_.start();
        audioContext_.moveToThread(&audioThread_);
    }
    ~QtWavePlayer() override {
        close();
        audioThread_.quit();
        audioThread_.wait();
    }

    void close() override {
        onAudioThread([this] { stopSink(); });
        playing_ = false;
        pcm_.clear();
        lengthMs_ = 0;
    }

    bool open(const std::string& path) override {
        close();
        const std::optional<std::string> file = readWaveFile(path);
        std::string error;
        const std::optional<WaveSound> sound = file ? decodeWave(*file, error) : std::nullopt;
        if (!sound) return false;
        lengthMs_ = sound->lengthMs();
        device_ = QMediaDevices::defaultAudioOutput();
        if (device_.isNull()) return true;
        format_ = formatFor(device_, *sound);
        if (format_.sampleFormat() == QAudioFormat::Unknown || format_.channelCount() < 1) return true;
        pcm_ = deviceBytes(convertSound(*sound, format_.sampleRate(), format_.channelCount()).samples, format_);
        return true;
    }

    void play() override {
        if (pcm_.isEmpty()) return;
        std::int64_t bufferedMs = 0;
        bool started = false;
        onAudioThread([&] {
            stopSink();
            source_ = std::make_unique<QBuffer>();
            source_->setData(pcm_);
            source_->open(QIODevice::ReadOnly);
            sink_ = std::make_unique<QAudioSink>(device_, format_);
            failed_ = false;
            QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this] {
                const QAudio::Error error = sink_->error();
                if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError)
                    failed_ = true;
            });
            sink_->start(source_.get());
            started = sink_->state() != QAudio::StoppedState && sink_->error() != QAudio::OpenError;
            bufferedMs = format_.durationForBytes(static_cast<qint32>(sink_->bufferSize())) / 1000;
        });
        playing_ = started;
        endsAt_ = SteadyClock::now() + std::chrono::milliseconds(lengthMs_ + bufferedMs);
    }

    // Judged by the clock against the sound's length and the device's buffer: the sink's state
    // belongs to the audio thread, and it goes idle when the last bytes are handed over, before
    // they are heard.
    bool isPlaying() override {
        if (playing_ && (failed_ || SteadyClock::now() >= endsAt_)) playing_ = false;
        return playing_;
    }

    int lengthMs() const override { return lengthMs_; }

private:
    void onAudioThread(const std::function<void()>& work) {
        QMetaObject::invokeMethod(&audioContext_, work, Qt::BlockingQueuedConnection);
    }
    void stopSink() {
        if (sink_) sink_->stop();
        sink_.reset();
        source_.reset();
    }

    QThread audioThread_;
    QObject audioContext_;  // lives on the audio thread: what runs there is queued to it
    // Used on the audio thread only.
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> source_;
    std::atomic<bool> failed_ = false;
    // The open sound, ready for the device.
    QAudioDevice device_;
    QAudioFormat format_;
    QByteArray pcm_;
    int lengthMs_ = 0;
    bool playing_ = false;
    SteadyClock::time_point endsAt_;
};

}  // namespace

std::unique_ptr<WavePlayer> makeQtWavePlayer() { return std::make_unique<QtWavePlayer>(); }

}  // namespace topband
