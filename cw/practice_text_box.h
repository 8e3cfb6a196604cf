#pragma once
// The practice window's text to send: a box of several lines whose text is always practice
// text (capitals, blanks for line ends and tabs, nothing that cannot be keyed, bounded in
// length), whether it is typed, pasted, dropped or set by the window.
#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace topband {

class PracticeTextBox final : public QPlainTextEdit {
public:
    explicit PracticeTextBox(QWidget* parent);

    // Replaces the text with `text` cleaned.
    void setPracticeText(std::string_view text);
    // The text as it is now, kept up to date as it changes: the sending reads it before every
    // character.
    const std::string& practiceText() const { return text_; }
    // Puts the caret after the first `count` characters and keeps it in view.
    void placeCaret(std::size_t count);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Inserts at the caret as much of the clean `text` as the length allows.
    void insertClean(const std::string& text);

    std::string text_;
};

}  // namespace topband
