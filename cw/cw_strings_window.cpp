/*
 * Builds the message list as twelve rows, each a key label and a message label; the last row shows
 * "Keyboard" instead of a message. One event hook watches the window and every label. Showing or
 * activating the window copies the messages from the CW window. A left-button release on either
 * label of a row sends that row's message through CWFrm::FKeyCW. Key presses reach the main
 * window's handling through a second hook.
 */
#include "cw/cw_strings_window.h"

#include <QMouseEvent>

#include "cw/cw_messages.h"
#include "window/key_routing.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Form_Activate fills only the first kCwMessageCount rows, so this row keeps its caption.
constexpr int kKeyboardRow = 11;

}  // namespace

frmCWStrings::frmCWStrings(CwState& cw, CWFrm& messages, Services& services,
                           std::function<bool(QKeyEvent&)> mainWindowKeys, QWidget* parent)
    : QWidget(parent, Qt::Window), cw_(cw), messages_(messages), form_(*this, 4800, 4680) {
    setWindowTitle(QStringLiteral("CW Strings"));
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(QStringLiteral("F%1").arg(i + 1), this);
        lblCWString[i] = new QLabel(this);
        lblCWString[i]->setTextFormat(Qt::PlainText);  // a message is never markup
        for (QLabel* label : {Label1[i], lblCWString[i]}) label->setCursor(Qt::PointingHandCursor);
    }
    lblCWString[kKeyboardRow]->setText(QStringLiteral("Keyboard"));
    // Keys here work as on the main window, Esc among them: Done is the way to close by keyboard.
    Command1.setAccessibleDescription(
        QStringLiteral("Minimises the list. Keys here work as on the main window: Esc stops the sending."));
    layOut();
    connect(&Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    events_ =
        std::make_unique<EventHook>([this](QObject* watched, QEvent* event) { return listEvent(watched, *event); });
    events_->watch(*this);
    // Each row's key label and message label are both watched, so a click on either one sends the
    // same message.
    for (std::size_t i = 0; i < Label1.size(); ++i) events_->watch(*Label1[i]).watch(*lblCWString[i]);
    keys_ = routeWindowKeys(*this, std::move(mainWindowKeys));
    ResizeForm(form_, services.screen, services.ui);
}

frmCWStrings::~frmCWStrings() {
    // Both hooks are released, the key routing first, while every label they watch still exists.
    // The labels are children, which QWidget deletes afterwards.
    keys_.reset();
    events_.reset();
}

void frmCWStrings::layOut() {
    constexpr double top = 120, pitch = 300;
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        // Rows start 300 apart. The twelfth row's top is 120 + 11 × 300 = 3420, and it ends at
        // 3675, above Label2 at 3840.
        const double rowTop = top + static_cast<double>(i) * pitch;
        form_.place(*Label1[i], 120, rowTop, 520, 255);
        form_.place(*lblCWString[i], 700, rowTop, 3980, 255);
    }
    form_.place(Label2, 120, 3840, 4560, 255);
    form_.place(Command1, 1800, 4170, 1200, 360);
}

bool frmCWStrings::listEvent(QObject* watched, const QEvent& event) {
    // Showing and activating both refresh the list, so it never shows messages from before an edit
    // in the CW window.
    if (watched == this && (event.type() == QEvent::WindowActivate || event.type() == QEvent::Show)) Form_Activate();
    if (event.type() != QEvent::MouseButtonRelease || static_cast<const QMouseEvent&>(event).button() != Qt::LeftButton)
        return false;
    for (std::size_t i = 0; i < Label1.size(); ++i)
        if (watched == Label1[i] || watched == lblCWString[i]) lblCWString_Click(static_cast<int>(i));
    // The event is never consumed, so the window and labels still handle it as usual.
    return false;
}

void frmCWStrings::Form_Activate() {
    for (std::size_t i = 0; i < kCwMessageCount; ++i) lblCWString[i]->setText(qtText(messages_.message(i)));
}

void frmCWStrings::lblCWString_Click(int index) {
    // CWInterface 0 means no keying interface, so a click sends nothing.
    if (cw_.CWInterface == 0) return;
    // Index 9 gives F10, which messageKeyCode turns into the code F10's message is sent with. The
    // Keyboard row gives F12, which sends nothing.
    const int keyCode = messageKeyCode(kKeyF1 + index);
    if (keyCode != kKeyF12) messages_.FKeyCW(keyCode);
}

// Minimising instead of closing keeps the window and its labels for the next Ctrl W.
void frmCWStrings::Command1_Click() { showMinimized(); }

}  // namespace topband
