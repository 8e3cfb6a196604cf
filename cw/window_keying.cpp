/*
 * Hands keying events from any thread to this object's thread through a queued invocation.
 */
#include "cw/window_keying.h"

#include <QMetaObject>

namespace topband {

void KeyingEvents::post(const KeyingEvent& event) {
    QMetaObject::invokeMethod(
        this,
        [this, event] {
            if (handler_) handler_(event);
        },
        Qt::QueuedConnection);
}

}  // namespace topband
