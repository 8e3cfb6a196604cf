#pragma once
// How many accessible interfaces Qt keeps alive at the moment. Qt gives each registered
// interface an id, counting up from INT_MAX + 1, and forgets the id when the interface is
// deleted: the live ones are the ids up to the newest that still name an interface.
#include <QAccessible>
#include <QAccessibleInterface>
#include <climits>

namespace topband::testing {

// Registered and deleted at once: the id it gets is above every id in use.
class ProbeInterface final : public QAccessibleInterface {
public:
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return {}; }
};

inline int liveAccessibleInterfaces() {
    const QAccessible::Id newest = QAccessible::registerAccessibleInterface(new ProbeInterface);
    QAccessible::deleteAccessibleInterface(newest);
    int live = 0;
    for (QAccessible::Id id = QAccessible::Id(INT_MAX) + 1; id < newest; ++id)
        if (QAccessible::accessibleInterface(id) != nullptr) ++live;
    return live;
}

}  // namespace topband::testing
