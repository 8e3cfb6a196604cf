#include "window/key_routing.h"

#include <QApplication>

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

std::unique_ptr<EventHook> routeWindowKeys(QWidget& window, std::function<bool(QKeyEvent&)> handler) {
    auto hook = std::make_unique<EventHook>([&window, handler = std::move(handler)](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        // A key the focused control leaves goes on to its parents; it is handled where it
        // arrived, once.
        QWidget* focus = QApplication::focusWidget();
        const QObject* arrival = focus != nullptr && focus->window() == &window ? focus : &window;
        if (watched != arrival) return false;
        return handler(static_cast<QKeyEvent&>(*event));
    });
    hook->watch(window);
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->window() == &window) hook->watch(*control);
    return hook;
}

}  // namespace topband
