#pragma once
// What every entry dialog does alike: Enter is Done and Esc closes without change from any of
// its fields, and one message line says why Done refused.
#include <QDialog>
#include <QLabel>
#include <functional>

#include "window/key_codes.h"

namespace topband {

// Runs `done` on Enter and rejects `dialog` on Esc, consuming the key; false for other keys.
inline bool doneOrClose(QDialog& dialog, int& keyAscii, const std::function<void()>& done) {
    if (keyAscii != kEnter && keyAscii != kEscape) return false;
    const bool isDone = keyAscii == kEnter;
    keyAscii = kNoKey;
    if (isDone)
        done();
    else
        dialog.reject();
    return true;
}

// A dialog's message line: red and bold, named for screen readers.
inline void makeMessageLine(QLabel& line) {
    line.setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    line.setAccessibleName(QStringLiteral("Message"));
}

}  // namespace topband
