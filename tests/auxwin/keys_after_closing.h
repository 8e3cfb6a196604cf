#pragma once
// Typing on at once after a window of the main window closes: the keys arrive for the main
// window, as the window system sends them, before the application has made it active again.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string_view>

namespace topband::testing {

// Types `keys` into whatever has the focus inside `window`; true once the application's focus
// is back there too.
inline bool typeIntoWindow(QWidget& window, std::string_view keys) {
    for (const char key : keys) QTest::keyClick(window.windowHandle(), key);
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == window.focusWidget(); });
}

}  // namespace topband::testing
