/*
 * Keeps a plain-text box whose contents are always cleaned practice text. Typed keys, Enter, and
 * pasted or dropped data all go through cleanPracticeText and then insertClean, which cuts each
 * insert to fit kMaxPracticeTextLength. text_ mirrors the widget's text on every change, so
 * readers see a current copy without converting it.
 */
#include "cw/practice_text_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>

#include "cw/code_practice.h"
#include "window/qt_text.h"

namespace topband {

PracticeTextBox::PracticeTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // The mirror is refreshed on every textChanged, including changes made by setPlainText and
    // insertPlainText, so practiceText never lags the widget.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { text_ = stdText(toPlainText()); });
}

void PracticeTextBox::setPracticeText(std::string_view text) { setPlainText(qtText(cleanPracticeText(text))); }

void PracticeTextBox::placeCaret(std::size_t count) {
    QTextCursor caret = textCursor();
    // The count is clamped to the text's length, so a count past the end puts the caret at the
    // end.
    caret.setPosition(static_cast<int>(std::min(count, text_.size())));
    setTextCursor(caret);
}

void PracticeTextBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!enter && !typed) {
        QPlainTextEdit::keyPressEvent(event);  // editing keys, Tab, shortcuts
        return;
    }
    // A typed key the text cannot hold is dropped here rather than inserted by the box.
    insertClean(cleanPracticeText(enter ? std::string(1, '\n') : stdText(event->text())));
    event->accept();
}

void PracticeTextBox::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) insertClean(cleanPracticeText(stdText(source->text())));
}

void PracticeTextBox::insertClean(const std::string& text) {
    const QTextCursor caret = textCursor();
    const auto replaced = static_cast<std::size_t>(caret.selectionEnd() - caret.selectionStart());
    // The selection is about to be replaced, so it does not count toward the limit. For example,
    // 95 characters with 5 selected leaves kept at 90. The insert is then cut to the limit minus
    // 90 characters.
    const std::size_t kept = text_.size() - std::min(replaced, text_.size());
    // Nothing is inserted when cleaning removed everything or the kept text already fills the
    // limit; any selection then stays as it was.
    if (text.empty() || kept >= kMaxPracticeTextLength) return;
    insertPlainText(qtText(std::string_view(text).substr(0, kMaxPracticeTextLength - kept)));
}

}  // namespace topband
