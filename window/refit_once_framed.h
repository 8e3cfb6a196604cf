#pragma once
// A window is scaled before it is shown, with a frame estimated from the style; the platform's
// real frame is known once it is shown. This fits the window once more then, and only once.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace topband {

class RefitOnceFramed final : public QObject {
public:
    RefitOnceFramed(QWidget& window, std::function<void()> refit) : window_(window), refit_(std::move(refit)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool mayShowFrame = type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
                                  type == QEvent::WindowActivate;
        if (!mayShowFrame || !window_.isVisible() || window_.frameGeometry() == window_.geometry()) return false;
        // Once is enough: no later event passes.
        window_.removeEventFilter(this);
        QTimer::singleShot(0, &window_, refit_);
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> refit_;
};

}  // namespace topband
