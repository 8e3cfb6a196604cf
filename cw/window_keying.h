#pragma once
// The keying session as the windows hold it: its events carried from the keying thread to the
// user-interface thread, where the CW window handles them. The events object outlives the
// session, so an event posted as the session ends finds it still there; with no handler set
// (the CW window gone first) an event is dropped.
#include <QObject>
#include <functional>

#include "cw/keying_session.h"

namespace topband {

class KeyingEvents : public QObject {
public:
    // Any thread: queues `event` for the handler on this object's thread.
    void post(const KeyingEvent& event);
    // The user-interface thread.
    void setHandler(std::function<void(const KeyingEvent&)> handler) { handler_ = std::move(handler); }

private:
    std::function<void(const KeyingEvent&)> handler_;
};

struct WindowKeying {
    WindowKeying(KeyPorts& ports, ElementClock& clock)
        : session(ports, clock, [this](const KeyingEvent& event) { events.post(event); }) {}

    KeyingEvents events;  // first: it outlives the session
    KeyingSession session;
};

}  // namespace topband
