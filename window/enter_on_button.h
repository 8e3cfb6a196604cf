#pragma once
// Windows whose buttons are no default buttons (so that Enter in a field presses nothing) still
// let Enter press the button that has the focus, as Space does.
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace topband {

// True when the key was Enter on a focused button of `window`, which has then been pressed.
inline bool pressFocusedButtonOnEnter(QWidget& window, const QKeyEvent& event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return false;
    auto* button = qobject_cast<QPushButton*>(window.focusWidget());
    if (button == nullptr) return false;
    button->click();
    return true;
}

}  // namespace topband
