/*
 * Runs the keying thread and the state callers share with it under one priority-inheriting lock.
 * Callers change the queue, the loop, the interface or the flags and notify `changed_`; run() then
 * opens a changed interface, tells a character's end, waits out a loop's pause, tells Idle, or
 * takes one character and keys it with the lock let go. Events also go out unlocked, and
 * `telling_` keeps waitUntilIdle from reporting idle before the listener has them. `cutShort_` is
 * atomic because keyCharacter and the pause read it unlocked.
 */
#include "cw/keying_session.h"

#include <utility>

namespace topband {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// Typed text may run this far ahead of the keying: a held key must not queue an hour of Morse.
constexpr std::size_t kMaxWaiting = 4096;

// WinKey characters wait for takeForKeyer and None sends nothing, so only these kinds are keyed by
// the thread itself.
bool keyedByTheThread(CwInterfaceKind kind) {
    return kind == CwInterfaceKind::Rts || kind == CwInterfaceKind::Dtr || kind == CwInterfaceKind::Printer;
}

}  // namespace

PriorityInheritingMutex::PriorityInheritingMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

PriorityInheritingMutex::~PriorityInheritingMutex() { pthread_mutex_destroy(&mutex_); }

void PriorityInheritingMutex::lock() { pthread_mutex_lock(&mutex_); }

void PriorityInheritingMutex::unlock() { pthread_mutex_unlock(&mutex_); }

bool PriorityInheritingMutex::try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }

KeyingSession::KeyingSession(KeyPorts& ports, ElementClock& clock, std::function<void(const KeyingEvent&)> onEvent)
    : clock_(clock), onEvent_(std::move(onEvent)), output_(ports), thread_([this] { run(); }) {}

// The flags are set under the lock so run returns at its next check and a character or pause in
// progress ends at once; the join precedes close because output_ belongs to the keying thread.
KeyingSession::~KeyingSession() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        waiting_.clear();
        loopText_.clear();
        cutShort_ = true;
    }
    changed_.notify_all();
    thread_.join();
    output_.close();
}

void KeyingSession::useInterface(KeyInterface keyInterface) {
    {
        std::lock_guard lock(mutex_);
        // Text queued for another kind of interface is dropped; a new device or address of the
        // same kind keeps it.
        if (keyInterface.kind != interface_.kind) waiting_.clear();
        interface_ = std::move(keyInterface);
        interfaceChanged_ = true;
    }
    changed_.notify_all();
}

void KeyingSession::useSettings(const KeyingSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

KeyingSettings KeyingSession::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void KeyingSession::send(std::string_view text, const std::optional<KeyInterface>& through) {
    sendRepeating(text, 0, through);
}

void KeyingSession::takeInterface(const std::optional<KeyInterface>& through) {
    // Called with the lock held; the caller notifies. An equal interface leaves interfaceChanged_
    // alone, so the port is not reopened.
    if (!through || *through == interface_) return;
    interface_ = *through;
    interfaceChanged_ = true;
}

void KeyingSession::sendRepeating(std::string_view text, std::int64_t pauseMs,
                                  const std::optional<KeyInterface>& through) {
    {
        std::lock_guard lock(mutex_);
        takeInterface(through);
        if (interface_.kind == CwInterfaceKind::None) return;
        // A 5000-character message keeps its first 4096; the loop copies the cut queue, so each
        // repeat is that same text, and a running pause is cut short.
        waiting_.assign(text.substr(0, kMaxWaiting));
        loopText_ = pauseMs > 0 ? waiting_ : std::string();
        loopPauseNs_ = pauseMs * kNsPerMs;
        if (pausing_) cutShort_ = true;
    }
    changed_.notify_all();
}

void KeyingSession::append(std::string_view text, const std::optional<KeyInterface>& through) {
    {
        std::lock_guard lock(mutex_);
        if (through && through->kind != interface_.kind) waiting_.clear();
        takeInterface(through);
        if (interface_.kind == CwInterfaceKind::None) return;
        // Only the room left is taken: with 4090 waiting, 6 characters join; min keeps the
        // unsigned subtraction from wrapping.
        waiting_.append(text.substr(0, kMaxWaiting - std::min(kMaxWaiting, waiting_.size())));
    }
    changed_.notify_all();
}

bool KeyingSession::takeBackLast() {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    waiting_.pop_back();
    return true;
}

void KeyingSession::stop() {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        loopText_.clear();
        // A first Esc during a character only marks stoppedOnAir_, which run clears as each
        // character starts; a second one during the same character sets cutShort_. A pause ends at
        // the first Esc.
        if (pausing_ || (onAir_ && stoppedOnAir_)) cutShort_ = true;
        if (onAir_) stoppedOnAir_ = true;
    }
    changed_.notify_all();
}

void KeyingSession::endLoop() {
    {
        std::lock_guard lock(mutex_);
        if (loopText_.empty()) return;
        waiting_.clear();
        loopText_.clear();
        if (pausing_) cutShort_ = true;
    }
    changed_.notify_all();
}

void KeyingSession::abandon() {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        loopText_.clear();
        if (pausing_ || onAir_) cutShort_ = true;
    }
    changed_.notify_all();
}

bool KeyingSession::looping() const {
    std::lock_guard lock(mutex_);
    return !loopText_.empty();
}

bool KeyingSession::sending() const {
    std::lock_guard lock(mutex_);
    return onAir_ || pausing_ || !waiting_.empty() || !loopText_.empty();
}

std::string KeyingSession::waitingText() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

std::optional<char> KeyingSession::takeForKeyer() {
    std::optional<char> taken;
    {
        std::lock_guard lock(mutex_);
        // Markers are dropped as they come: a queue of "!!A" returns 'A', and "!!" returns nothing
        // with the queue emptied.
        while (!taken && !waiting_.empty()) {
            const char character = waiting_.front();
            waiting_.erase(0, 1);
            if (character != '!') taken = character;
        }
    }
    changed_.notify_all();  // an empty queue starts the loop's pause
    return taken;
}

bool KeyingSession::waitUntilIdle(std::int64_t timeoutMs) {
    std::unique_lock lock(mutex_);
    // Idle also needs idleTold_, so the Idle event has reached the listener; under WinKey text may
    // still wait, as it belongs to the keyer's feed.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return !onAir_ && !pausing_ && !interfaceChanged_ && !opening_ && telling_ == 0 && idleTold_ &&
               loopText_.empty() && (waiting_.empty() || !keyedByTheThread(interface_.kind));
    });
}

void KeyingSession::dropEverything() {
    waiting_.clear();
    loopText_.clear();
}

// The lock is let go during the callback so the listener may call session methods that lock; the
// notify wakes waiters held by telling_.
void KeyingSession::tell(std::unique_lock<PriorityInheritingMutex>& lock, KeyingEvent::Kind kind, char character,
                         std::string waiting, std::string error) {
    ++telling_;  // idle only once the listener has it
    lock.unlock();
    if (onEvent_) onEvent_(KeyingEvent{kind, character, std::move(waiting), std::move(error)});
    lock.lock();
    --telling_;
    changed_.notify_all();
}

bool KeyingSession::openInterface(std::unique_lock<PriorityInheritingMutex>& lock) {
    // interfaceChanged_ is cleared before unlocking, so a choice arriving during the open sets it
    // again and is seen; opening_ holds waitUntilIdle and letGoOfPorts meanwhile.
    interfaceChanged_ = false;
    opening_ = true;
    const KeyInterface wanted = interface_;
    // A parallel port's claim may take a while: callers must not wait for it on the lock.
    lock.unlock();
    std::string error;
    bool opened = true;
    switch (wanted.kind) {
        case CwInterfaceKind::Rts:
        case CwInterfaceKind::Dtr: opened = output_.useSerial(wanted.serialDevice, error); break;
        case CwInterfaceKind::Printer: opened = output_.useParallel(wanted.parallelAddress, error); break;
        case CwInterfaceKind::None:
        case CwInterfaceKind::WinKey: output_.close(); break;
    }
    lock.lock();
    opening_ = false;
    changed_.notify_all();
    // Another choice came meanwhile: the loop opens that one.
    if (opened || interfaceChanged_) return opened;
    // A failure of the current choice drops the message and the loop, and PortFailed is told once.
    dropEverything();
    tell(lock, KeyingEvent::Kind::PortFailed, 0, {}, std::move(error));
    return false;
}

void KeyingSession::letGoOfPorts() {
    std::unique_lock lock(mutex_);
    // WinKey makes openInterface close both ports, and waiting_ is not cleared here. The wait ends
    // once that open is done and no character is keyed, or the session is ending.
    interface_ = {CwInterfaceKind::WinKey, {}, 0};
    interfaceChanged_ = true;
    if (onAir_ || pausing_) cutShort_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return ending_ || (!interfaceChanged_ && !opening_ && !onAir_); });
}

bool KeyingSession::waitForTheLoop(std::unique_lock<PriorityInheritingMutex>& lock) {
    pausing_ = true;
    // Cleared first so a cut meant for an earlier character does not end this pause; a 2000 ms
    // pause waits until now plus 2,000,000,000 ns.
    cutShort_ = false;
    const std::int64_t deadline = clock_.nowNs() + loopPauseNs_;
    lock.unlock();
    const bool waited = clock_.waitUntil(deadline, WaitMethod::Sleep, 0, cutShort_);
    lock.lock();
    pausing_ = false;
    cutShort_ = false;
    changed_.notify_all();
    // The loop's text comes back only when the pause ran in full, the loop still stands and
    // nothing else was queued meanwhile.
    if (!waited || ending_ || loopText_.empty() || !waiting_.empty()) return false;
    waiting_ = loopText_;
    return true;
}

void KeyingSession::run() {
    const bool realTime = clock_.keyOnTime();
    // refusalTold starts false only when real-time priority was refused, so RealTimeRefused is
    // told once, just before the first character keyed.
    bool refusalTold = realTime;
    // Where the next character starts when it follows the last one at once: its gap is then
    // timed from the last edge like every other element.
    // Negative: none, the next character starts when it is taken.
    std::int64_t followOn = -1;
    char endedUntold = 0;  // the last character keyed, its end not yet told
    std::unique_lock lock(mutex_);
    for (;;) {
        if (ending_) return;
        if (interfaceChanged_ && !openInterface(lock)) continue;
        const CwInterfaceKind kind = interface_.kind;
        // A character's end is held back while more waits for this thread, to go out with the next
        // character's first edge; it is told here when the queue ran dry, the interface is not
        // keyed by the thread, or a change is pending.
        if (endedUntold != 0 && (waiting_.empty() || !keyedByTheThread(kind) || interfaceChanged_)) {
            const char ended = std::exchange(endedUntold, 0);
            tell(lock, KeyingEvent::Kind::CharacterEnded, ended);
            continue;
        }
        if (waiting_.empty() && !loopText_.empty()) {
            // Under WinKey the repeat waits for takeForKeyer, so KeyerFeed asks the window side to
            // feed it; after a pause the next character starts when taken.
            if (waitForTheLoop(lock) && kind == CwInterfaceKind::WinKey) {
                tell(lock, KeyingEvent::Kind::KeyerFeed);
            }
            followOn = -1;
            continue;
        }
        if (waiting_.empty() || !keyedByTheThread(kind)) {
            if (!idleTold_ && waiting_.empty()) {
                idleTold_ = true;
                tell(lock, KeyingEvent::Kind::Idle);
                continue;
            }
            changed_.wait(lock);
            followOn = -1;
            continue;
        }
        const char character = waiting_.front();
        waiting_.erase(0, 1);
        idleTold_ = false;
        if (character == '!') {
            if (endedUntold != 0) tell(lock, KeyingEvent::Kind::CharacterEnded, std::exchange(endedUntold, 0));
            tell(lock, KeyingEvent::Kind::Marker, character);
            continue;
        }
        const std::string bits = elementBits(character, settings_.wordSpace);
        if (bits.empty()) continue;
        // A port that failed mid-message was closed; the next character opens it again.
        const bool needsPort = kind == CwInterfaceKind::Printer || !interface_.serialDevice.empty();
        if (needsPort && output_.line(kind) == nullptr && !openInterface(lock)) continue;
        KeyLine* const line = output_.line(kind);
        const KeyTiming timing = settings_.timing;
        onAir_ = true;
        stoppedOnAir_ = false;
        cutShort_ = false;
        if (!refusalTold) {
            refusalTold = true;
            tell(lock, KeyingEvent::Kind::RealTimeRefused);
        }
        std::string behind = waiting_;
        lock.unlock();
        // The end of the last character and the start of this one are told once this one's first
        // edge is out: telling takes time the edge must not wait for.
        const auto tellBoundary = [&] {
            if (!onEvent_) return;
            if (endedUntold != 0) onEvent_(KeyingEvent{KeyingEvent::Kind::CharacterEnded, endedUntold, {}, {}});
            onEvent_(KeyingEvent{KeyingEvent::Kind::CharacterStarted, character, std::move(behind), {}});
        };
        // If the last character ended at T and this one was queued in time, followOn is T and its
        // first element starts at T, so the gap is timed from the last edge; otherwise it starts
        // now.
        const KeyedCharacter keyed = keyCharacter(bits, timing, line, clock_, followOn >= 0 ? followOn : clock_.nowNs(),
                                                  cutShort_, tellBoundary);
        lock.lock();
        endedUntold = character;
        onAir_ = false;
        // A cut-short character ended before endNs, so the next one starts when taken.
        followOn = cutShort_.exchange(false) ? -1 : keyed.endNs;
        changed_.notify_all();
        if (!keyed.result) {
            // The ports are closed so the next character opens them again; endedUntold is cleared
            // because KeyingFailed reports this character.
            dropEverything();
            output_.close();
            followOn = -1;
            endedUntold = 0;
            tell(lock, KeyingEvent::Kind::KeyingFailed, character, {}, keyed.result.error);
            continue;
        }
    }
}

}  // namespace topband
