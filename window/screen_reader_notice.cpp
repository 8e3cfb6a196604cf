#include "window/screen_reader_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace topband {
namespace {

// The notice as a screen reader sees it: a notification named by its text.
class AccessibleNotice final : public QAccessibleWidget {
public:
    explicit AccessibleNotice(ScreenReaderNotice& notice)
        : QAccessibleWidget(&notice, QAccessible::Notification), notice_(notice) {}
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? notice_.text() : QString();
    }

private:
    ScreenReaderNotice& notice_;
};

QAccessibleInterface* accessibleNotice(const QString& className, QObject* object) {
    auto* notice = qobject_cast<ScreenReaderNotice*>(object);
    if (notice == nullptr || className != QLatin1String(ScreenReaderNotice::staticMetaObject.className()))
        return nullptr;
    return new AccessibleNotice(*notice);
}

}  // namespace

ScreenReaderNotice::ScreenReaderNotice(QWidget* parent) : QWidget(parent) {
    // Qt keeps its accessibility factories for the life of the program: this one is added once.
    static const bool factoryInstalled = (QAccessible::installFactory(&accessibleNotice), true);
    (void)factoryInstalled;
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
}

void ScreenReaderNotice::announce(const QString& text) {
    const QString spoken = text.simplified();
    if (spoken.isEmpty()) return;
    text_ = spoken;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace topband
