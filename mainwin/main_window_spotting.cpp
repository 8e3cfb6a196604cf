// The main window's part in spotting: it makes the spotting window on first use and links it
// to the spot area, the message line and the preferences.
#include <QLabel>

#include "mainwin/main_window.h"
#include "spots/packet_spot_window.h"
#include "window/qt_text.h"

namespace topband {

void Form1::mnuDXSpotting_Click() {
    savepref();
    if (!packetSpot_) {
        SpottingLink link{
            [this] { savepref(); },
            [this](bool sourceIsNone, bool list) {
                PacketResize({sourceIsNone, list});
            },
            [this](const std::string& call, const std::string& frequencyText, const std::string& record) {
                BandMapSpots(call, frequencyText, record);
            },
            [this] { DisplayBandMapLabels(); },
            [this](const std::string& text, bool alarm) { showMessage(qtText(text), alarm); },
            [this] { return stdText(windowTitle()); },
        };
        packetSpot_ = std::make_unique<PacketSpotfrm>(state_, services_, spotDevices_, std::move(link), this);
    }
    packetSpot_->showNormal();
    packetSpot_->raise();
    packetSpot_->activateWindow();
}

}  // namespace topband
