#include "platform/qt_wave_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/posting_wave_player.h"
#include "platform/wave_file.h"

namespace topband {
namespace {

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

// The default output's sink, fed by a timer from the sound's bytes ("push" mode: Qt 6.4's
// PulseAudio sink reads past its own buffer when it pulls from a source with a buffer size
// set). Qt's sound-server back ends wait on the server while a sink opens and stops, so this
// runs on the posting player's audio thread only.
class QtSoundOutput final : public SoundOutput {
public:
    ~QtSoundOutput() override { stop(); }

    std::optional<int> start(const WaveSound& sound, std::function<void()> failed) override {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return std::nullopt;
        const QAudioFormat format = formatFor(device, sound);
        if (format.sampleFormat() == QAudioFormat::Unknown || format.channelCount() < 1) return std::nullopt;
        pcm_ = deviceBytes(convertSound(sound, format.sampleRate(), format.channelCount()).samples, format);
        fed_ = 0;
        sink_ = std::make_unique<QAudioSink>(device, format);
        // Room for a busy machine to fall behind the sound for a moment without a gap in it.
        sink_->setBufferSize(format.bytesForDuration(std::int64_t{kAssumedSoundBufferMs} * 1000));
        QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this, failed = std::move(failed)] {
            const QAudio::Error error = sink_->error();
            if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError) failed();
        });
        device_ = sink_->start();
        if (!device_ || sink_->state() == QAudio::StoppedState || sink_->error() == QAudio::OpenError) {
            stop();
            return std::nullopt;
        }
        feed();
        feedTimer_ = std::make_unique<QTimer>();
        QObject::connect(feedTimer_.get(), &QTimer::timeout, feedTimer_.get(), [this] { feed(); });
        feedTimer_->start(kFeedIntervalMs);
        return static_cast<int>(format.durationForBytes(static_cast<qint32>(sink_->bufferSize())) / 1000);
    }

    void stop() override {
        feedTimer_.reset();
        if (sink_) sink_->stop();
        sink_.reset();
        device_ = nullptr;
        pcm_.clear();
    }

private:
    static constexpr int kFeedIntervalMs = 20;

    // Hands the sink as much of the rest of the sound as its buffer has room for.
    void feed() {
        const qsizetype room = std::min<qsizetype>(sink_->bytesFree(), pcm_.size() - fed_);
        const qint64 written = room > 0 ? device_->write(pcm_.constData() + fed_, room) : 0;
        if (written > 0) fed_ += static_cast<qsizetype>(written);
        if (fed_ >= pcm_.size() && feedTimer_) feedTimer_->stop();
    }

    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;  // the sink's own, valid while it plays
    std::unique_ptr<QTimer> feedTimer_;
    QByteArray pcm_;
    qsizetype fed_ = 0;
};

}  // namespace

std::unique_ptr<WavePlayer> makeQtWavePlayer() { return makePostingWavePlayer(std::make_unique<QtSoundOutput>()); }

}  // namespace topband
