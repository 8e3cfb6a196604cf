#pragma once
// A key held on X, sent to the widget with the focus: a press, then after the keyboard's delay a
// release and a press stamped with the same server time every 40 ms, none of them flagged as a
// repeat (as a busy machine delivers them), and the final release.
#include <QApplication>
#include <QKeyEvent>
#include <cstdint>

namespace topband::testing {

inline void holdAsX(Qt::Key key, std::uint64_t pressedAtMs, int repeats,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const auto send = [key, modifiers](QEvent::Type type, std::uint64_t atMs) {
        QKeyEvent event(type, key, modifiers);
        event.setTimestamp(atMs);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    send(QEvent::KeyPress, pressedAtMs);
    std::uint64_t at = pressedAtMs + 660;
    for (int i = 0; i < repeats; ++i, at += 40) {
        send(QEvent::KeyRelease, at);
        send(QEvent::KeyPress, at);
    }
    send(QEvent::KeyRelease, at);
}

}  // namespace topband::testing
