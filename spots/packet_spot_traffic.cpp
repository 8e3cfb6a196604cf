// The spotting window's part in the session: opening and closing the source with the settings
// shown, the text typed to it, and the traffic display.
#include <QTextCursor>

#include "spots/packet_spot_window.h"
#include "window/key_codes.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// Copies the bytes one for one as Latin-1, with the size taken from the string, so a NUL byte in
// the traffic is kept and does not end the text.
QString latin1(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// For a TNC, the ticked serial options are copied into the window's values first, because
// shownSettings reads those values and not the buttons.
void PacketSpotfrm::Command1_Click() {
    if (SpotSource == "TNC") ReadSerialOptions();
    if (isVisible() && SpotSource != "None" && !SpotSource.empty()) txtSent.setFocus();
    session_.open(shownSettings(), link_.station());
}

void PacketSpotfrm::Command2_Click() { session_.close(); }

void PacketSpotfrm::showListening(bool listening) { Label4.setVisible(listening); }

// keyAscii is changed in place, and kNoKey keeps the key out of the box. For AGW, Esc becomes ':',
// which the prompt uses to start engine commands. Enter opens the source if none is listening,
// then sends the whole box.
void PacketSpotfrm::txtSent_KeyPress(int& keyAscii) {
    if (keyAscii == kEscape && SpotSource == "AGW Packet Engine") {
        keyAscii = ':';
        return;
    }
    if (keyAscii == kEscape) {
        keyAscii = kNoKey;
        return;
    }
    if (keyAscii != kEnter) return;
    keyAscii = kNoKey;
    if (!listening()) Command1_Click();
    session_.send(textOf(txtSent));
    txtSent.clear();
}

void PacketSpotfrm::txtSent_Change() {
    if (SpotSource != "AGW Packet Engine" || !session_.polling()) return;
    const std::string text = textOf(txtSent);
    // Long typed lines are sent at a word end.
    if (text.size() <= 70 || text.back() != ' ') return;
    session_.send(text.substr(0, text.size() - 1));
    txtSent.clear();
}

void PacketSpotfrm::setCaption(const std::string& connectedTo) {
    setWindowTitle(connectedTo.empty() ? QStringLiteral("DX Spotting Setup")
                                       : qtText("DX Spotting Setup - Connected to " + connectedTo));
}

void PacketSpotfrm::replaceTraffic(const std::string& text) {
    session_.replaceTraffic(text);
    showTrafficStart_ = false;
}

void PacketSpotfrm::trafficChanged() {
    showTrafficStart_ = false;
    scheduleTrafficRefresh();
}

void PacketSpotfrm::scheduleTrafficRefresh() {
    // The timer is single-shot at 100 ms and is started only when it is idle, so a burst of
    // changes gives one refresh.
    if (session_.traffic().changed() && !trafficRefresh_.isActive()) trafficRefresh_.start();
}

void PacketSpotfrm::refreshTraffic() {
    // The timer is stopped so that a direct call is not followed by a second, redundant refresh.
    trafficRefresh_.stop();
    TrafficDisplay& traffic = session_.traffic();
    if (traffic.changed()) {
        txtUnProcessed.setPlainText(latin1(traffic.text()));
        traffic.markShown();
    }
    QTextCursor caret = txtUnProcessed.textCursor();
    // Help texts are shown from their top; live traffic scrolls to its newest end.
    caret.movePosition(showTrafficStart_ ? QTextCursor::Start : QTextCursor::End);
    txtUnProcessed.setTextCursor(caret);
    txtUnProcessed.ensureCursorVisible();
}

}  // namespace topband
