#pragma once
// The accessibility events Qt sends while a log lives, caught in place of the platform's bridge:
// what a screen reader would be told, and about which object.
#include <QAccessible>
#include <QObject>
#include <QString>
#include <vector>

namespace topband::testing {

class AccessibleEventLog {
public:
    struct Event {
        QAccessible::Event type;
        QObject* object;
        QString name;  // the object's accessible name when the event was sent
    };

    AccessibleEventLog() {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&record);
    }
    ~AccessibleEventLog() {
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    std::vector<Event> of(QAccessible::Event type) const {
        std::vector<Event> found;
        for (const Event& event : events_)
            if (event.type == type) found.push_back(event);
        return found;
    }
    void clear() { events_.clear(); }

private:
    // Qt takes a plain function, so the log in use is found through the one pointer it sets.
    static void record(QAccessibleEvent* event) {
        QAccessibleInterface* object = event->accessibleInterface();
        current_->events_.push_back(
            {event->type(), event->object(), object != nullptr ? object->text(QAccessible::Name) : QString()});
    }
    static inline AccessibleEventLog* current_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<Event> events_;
};

}  // namespace topband::testing
