#pragma once
// The operator logging on the real main window while something else goes wrong: back to the call
// field, keys typed as a keyboard sends them, and a whole contact committed with Enter.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "mainwin/main_window.h"
#include "state/app_state.h"
#include "window/qt_text.h"

namespace topband::testing {

// Brings the main window to the front with the focus in the call field; false when the window
// did not become active.
inline bool backToCallField(Form1& form) {
    QApplication::setActiveWindow(&form);
    if (!QTest::qWaitForWindowActive(&form)) return false;
    form.txtCall->setFocus();
    return form.txtCall->hasFocus();
}

// Each key goes to whichever control has the focus, as a keyboard's do.
inline void typeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
}

// Completes the contact whose call stands in the call field (the reports and section typed after
// it) and commits it with Enter; true when the log then ends with one more contact, of that call.
inline bool commitContact(Form1& form, const AppState& state) {
    const ContactLog& log = state.logbook.log;
    const int before = log.ContactCount();
    const std::string call = stdText(form.txtCall->text());
    typeKeys("599ct599");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return !call.empty() && log.ContactCount() == before + 1 && log.record(log.ContactCount()).call == call;
}

}  // namespace topband::testing
