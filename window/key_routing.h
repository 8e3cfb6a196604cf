#pragma once
// Keys as the key-down handlers of whole windows receive them (the codes of window/key_codes.h),
// and the routing that lets a window see every key before its controls do.
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <memory>

#include "window/event_hook.h"
#include "window/key_codes.h"

namespace topband {

int keyCodeOf(const QKeyEvent& key);
int shiftStateOf(const QKeyEvent& key);

// Passes each key press of `window` to `handler` once, before the control with the focus sees
// it; the handler returns true to swallow the key. A press that repeats a held key reaches the
// handler with isAutoRepeat() set, whether or not the system flagged it (see KeyRepeatDetector);
// the control still receives the event as it came. The hook watches the window and the
// controls it holds when called; keep it as long as the window.
std::unique_ptr<EventHook> routeWindowKeys(QWidget& window, std::function<bool(QKeyEvent&)> handler);

}  // namespace topband
