#pragma once
// A message for screen readers: each text given to it is told to them as a notification that has
// just appeared, so it is spoken at once while the keyboard focus stays where it is. Orca speaks
// the object of a notification when it is shown; it drops a changed name or description of a
// label that does not hold the focus. The control takes no room and no focus.
#include <QString>
#include <QWidget>

namespace topband {

class ScreenReaderNotice final : public QWidget {
    Q_OBJECT

public:
    explicit ScreenReaderNotice(QWidget* parent);
    // Tells the screen reader `text` (blank text is not told); the same text again is told again.
    void announce(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace topband
