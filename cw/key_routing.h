#pragma once
// Keys as the key-down handlers of whole windows receive them: a key code (letters and digits
// as their capitals, F1 to F12 as 112 to 123, the arrows as 37 to 40) and the shift state
// (1 Shift, 2 Ctrl, 4 Alt, added up); and the routing that lets a window see every key before
// its controls do.
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <memory>

#include "window/event_hook.h"

namespace topband {

inline constexpr int kKeyUp = 38;
inline constexpr int kKeyDown = 40;
inline constexpr int kShiftCtrl = 2;
// The code of every key the handlers do not tell apart.
inline constexpr int kOtherKey = 255;

int keyCodeOf(const QKeyEvent& key);
int shiftStateOf(const QKeyEvent& key);

// Passes each key press of `window` to `handler` once, before the control with the focus sees
// it; the handler returns true to swallow the key. The hook watches the window and the controls
// it holds when called; keep it as long as the window.
std::unique_ptr<EventHook> routeWindowKeys(QWidget& window, std::function<bool(QKeyEvent&)> handler);

}  // namespace topband
