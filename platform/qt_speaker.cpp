#include "platform/qt_speaker.h"

#include <QMetaObject>
#include <QObject>
#include <QTextToSpeech>
#include <QThread>
#include <atomic>
#include <mutex>
#include <optional>

namespace topband {
namespace {

// How long a closing speaker waits for its thread; one stuck in a speech service that stopped
// answering is left to the end of the process.
constexpr int kSpeechThreadShutdownMs = 1000;
// Texts said are short: a longer one is cut here.
constexpr qsizetype kMaxSpokenChars = 400;

// Qt's speech engines talk to their service synchronously (speech-dispatcher over a socket), so
// the engine lives on a thread of its own and is handed only the newest text: the window never
// waits for speech, and texts asked for while the service is slow replace each other.
class SpeechSide {
public:
    SpeechSide() {
        thread_.setObjectName(QStringLiteral("speech"));
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context_, [this] { startEngine(); }, Qt::QueuedConnection);
    }
    // The engine goes on its thread, then the thread ends; false when it has not within the time.
    bool shutDown() {
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                engine_.reset();
                thread_.quit();
            },
            Qt::QueuedConnection);
        return thread_.wait(QDeadlineTimer(kSpeechThreadShutdownMs));
    }

    void say(const std::string& text) {
        const std::lock_guard lock(mutex_);
        pending_ = QString::fromStdString(text).left(kMaxSpokenChars);
        if (wakePosted_) return;
        wakePosted_ = true;
        QMetaObject::invokeMethod(
            &context_, [this] { sayPending(); }, Qt::QueuedConnection);
    }

    bool available() const { return available_.load(); }

    std::string unavailableReason() const {
        const std::lock_guard lock(mutex_);
        return reason_;
    }

private:
    void startEngine() {
        if (QTextToSpeech::availableEngines().isEmpty()) return setUnavailable("no speech engine is installed");
        engine_ = std::make_unique<QTextToSpeech>();
        QObject::connect(
            engine_.get(), &QTextToSpeech::errorOccurred, engine_.get(),
            [this](QTextToSpeech::ErrorReason, const QString& error) { setUnavailable(error.toStdString()); });
        if (engine_->state() == QTextToSpeech::Error)
            return setUnavailable("the speech service does not answer: " + engine_->errorString().toStdString());
        const std::lock_guard lock(mutex_);
        reason_.clear();
        available_ = true;
    }
    void setUnavailable(const std::string& reason) {
        available_ = false;
        const std::lock_guard lock(mutex_);
        reason_ = reason;
    }
    void sayPending() {
        std::optional<QString> text;
        {
            const std::lock_guard lock(mutex_);
            text.swap(pending_);
            wakePosted_ = false;
        }
        if (!text || !engine_ || !available_) return;
        engine_->stop();
        if (!text->trimmed().isEmpty()) engine_->say(*text);
    }

    QThread thread_;
    QObject context_;                        // lives on the speech thread
    std::unique_ptr<QTextToSpeech> engine_;  // used on the speech thread only
    mutable std::mutex mutex_;               // held only to swap the slot or the reason
    std::optional<QString> pending_;
    bool wakePosted_ = false;
    std::string reason_ = "the speech service is starting";
    std::atomic<bool> available_ = false;
};

class QtSpeaker final : public Speaker {
public:
    // A speech thread stuck in a service that stopped answering is left to the end of the process.
    ~QtSpeaker() override {
        if (!side_->shutDown()) static_cast<void>(side_.release());
    }
    void say(const std::string& text) override { side_->say(text); }
    bool available() const override { return side_->available(); }
    std::string unavailableReason() const override { return side_->unavailableReason(); }

private:
    std::unique_ptr<SpeechSide> side_ = std::make_unique<SpeechSide>();
};

}  // namespace

std::unique_ptr<Speaker> makeQtSpeaker() { return std::make_unique<QtSpeaker>(); }

}  // namespace topband
