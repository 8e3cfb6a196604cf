#include "window/key_routing.h"

#include <QApplication>
#include <cstdint>

#include "window/key_repeat.h"

namespace topband {

int keyCodeOf(const QKeyEvent& key) {
    const int qtKey = key.key();
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    switch (qtKey) {
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return kKeyUp;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return kKeyDown;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Space: return 32;
        default: return kOtherKey;
    }
}

int shiftStateOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    return (held & Qt::ShiftModifier ? 1 : 0) + (held & Qt::ControlModifier ? kShiftCtrl : 0) +
           (held & Qt::AltModifier ? 4 : 0);
}

namespace {

// The physical key where the system names it, so that a Shift pressed during the hold (which
// changes the key's symbol) cannot leave it held for ever; else the key as Qt names it.
std::uint64_t physicalKey(const QKeyEvent& key) {
    constexpr std::uint64_t kScanCodeTag = std::uint64_t{1} << 32;
    if (key.nativeScanCode() != 0) return kScanCodeTag | key.nativeScanCode();
    return static_cast<std::uint32_t>(key.key());
}

}  // namespace

std::unique_ptr<EventHook> routeWindowKeys(QWidget& window, std::function<bool(QKeyEvent&)> handler) {
    auto hook = std::make_unique<EventHook>([&window, handler = std::move(handler),
                                             repeats = KeyRepeatDetector{}](QObject* watched, QEvent* event) mutable {
        if (event->type() == QEvent::WindowDeactivate && watched == &window) repeats.forgetHeld();
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        // A key the focused control leaves goes on to its parents; it is handled where it
        // arrived, once.
        QWidget* focus = QApplication::focusWidget();
        const QObject* arrival = focus != nullptr && focus->window() == &window ? focus : &window;
        if (watched != arrival) return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        if (event->type() == QEvent::KeyRelease) {
            repeats.release(physicalKey(key), key.timestamp(), key.isAutoRepeat());
            return false;
        }
        if (!repeats.press(physicalKey(key), key.timestamp(), key.isAutoRepeat()) || key.isAutoRepeat())
            return handler(key);
        // A repeat the system did not flag reaches the handler flagged as what it is.
        QKeyEvent repeat(QEvent::KeyPress, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                         key.nativeModifiers(), key.text(), true, static_cast<quint16>(key.count()), key.device());
        repeat.setTimestamp(key.timestamp());
        return handler(repeat);
    });
    hook->watch(window);
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->window() == &window) hook->watch(*control);
    return hook;
}

}  // namespace topband
