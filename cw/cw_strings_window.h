#pragma once
// The message list: the function keys and their messages at a glance. A click sends a message;
// keys typed here work as on the main window. Made on first use, minimised by Done, and kept
// until the program ends.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "cw/cw_window.h"
#include "platform/services.h"
#include "window/designed_form.h"
#include "window/event_hook.h"

namespace topband {

class frmCWStrings final : public QWidget {
    Q_OBJECT

public:
    // `mainWindowKeys` is the main window's key handling; true when it swallowed the key.
    frmCWStrings(CwState& cw, CWFrm& messages, Services& services, std::function<bool(QKeyEvent&)> mainWindowKeys,
                 QWidget* parent);
    ~frmCWStrings() override;

    // Shows the messages as the CW window holds them now.
    void Form_Activate();
    // A click on a key or its message sends the message.
    void lblCWString_Click(int index);
    // Done.
    void Command1_Click();

    std::array<QLabel*, 12> Label1{};       // "F1" to "F12"
    std::array<QLabel*, 12> lblCWString{};  // the messages; the last is "Keyboard"
    QLabel Label2{QStringLiteral("Press Ctrl W to Show this form."), this};
    QPushButton Command1{QStringLiteral("Done"), this};

private:
    void layOut();
    bool listEvent(QObject* watched, const QEvent& event);

    CwState& cw_;
    CWFrm& messages_;
    DesignedForm form_;
    std::unique_ptr<EventHook> events_;
    std::unique_ptr<EventHook> keys_;
};

}  // namespace topband
