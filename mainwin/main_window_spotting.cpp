// The main window's part in spotting: it owns the spot session for the life of the program,
// opens the stored source at start-up, hands the session's spots and news on to the spot
// area, the message line and the spotting window, and makes the spotting window on first use.
#include <QLabel>

#include "core/spot_source_mark.h"
#include "mainwin/main_window.h"
#include "spots/packet_spot_window.h"
#include "window/qt_text.h"

namespace topband {

void Form1::createSpotSession() {
    spotSession_ = std::make_unique<SpotSession>(realSpotDevices(), services_.settings, state_.spots);
    SpotSessionEvents events;
    events.spotReceived = [this](const ReceivedSpot& spot) {
        BandMapSpots(spot.call, spot.frequencyText, spot.record);
    };
    events.trafficChanged = [this] {
        if (packetSpot_) packetSpot_->trafficChanged();
    };
    events.listeningChanged = [this](bool listening) {
        if (packetSpot_) packetSpot_->showListening(listening);
    };
    events.stationChanged = [this](const std::string& call) {
        if (packetSpot_) packetSpot_->setCaption(call);
    };
    events.sourceFailed = [this](const SourceFailure& failure) { spotSourceFailed(failure); };
    // Spots in the contest make the entry an assisted one: the summary sheet and the Cabrillo
    // export read this mark beside the log.
    events.sourceOpened = [this](const std::string& source) {
        const IoResult noted =
            noteSpotSourceOpened(services_.files, state_.folders.WorkingFolder, source, services_.clock.utcNow());
        if (!noted) showMessage(qtText("The spot source's mark could not be written: " + noted.error), true);
    };
    // The message line, which the operator sees while logging, says only that the spots have
    // stopped; the spotting window's traffic says why and when the next try comes.
    events.connectionLost = [this](const std::string&) {
        showMessage(QStringLiteral("DX cluster connection lost: reconnecting."), true);
    };
    events.connectionRestored = [this] { showMessage(QStringLiteral("DX cluster connection restored."), false); };
    events.notice = [this](const std::string& title, const std::string& text) {
        services_.ui.messageBox(title, text, MessageButtons::Ok, MessageIcon::Warning);
    };
    events.alert = [this] { services_.ui.beep(); };
    events.labelsAging = [this] { DisplayBandMapLabels(); };
    spotSession_->setEvents(std::move(events));
}

SpotStation Form1::spotStation() const { return {state_.prefs.OwnCall, stdText(windowTitle())}; }

// A source that never opened needs the operator: asked in a message box when it must be, with
// the spotting window shown to mend the settings. One lost while open is said on the message
// line, so that the entry goes on.
void Form1::spotSourceFailed(const SourceFailure& failure) {
    if (!failure.opening) {
        showMessage(qtText(failure.text), true);
        return;
    }
    if (!failure.title.empty()) {
        services_.ui.messageBox(failure.title, failure.text, MessageButtons::Ok, MessageIcon::Warning);
        mnuDXSpotting_Click();
    } else {
        showMessage(qtText(failure.text), true);
    }
}

void Form1::openStoredSpotSource() {
    std::string error;
    const auto settings = loadSpotSettings(services_.files, state_.folders.WorkingFolder, error);
    if (!settings || settings->SpotSource.empty() || settings->SpotSource == "None") return;
    PacketResize({false, settings->listOption});
    spotSession_->open(*settings, spotStation());
}

void Form1::mnuDXSpotting_Click() {
    savepref();
    if (!packetSpot_) {
        SpottingLink link{
            [this] { savepref(); },
            [this](bool sourceIsNone, bool list) {
                PacketResize({sourceIsNone, list});
            },
            [this] { return spotStation(); },
        };
        packetSpot_ = std::make_unique<PacketSpotfrm>(state_, services_, *spotSession_, std::move(link));
    }
    packetSpot_->showNormal();
    packetSpot_->raise();
    packetSpot_->activateWindow();
}

}  // namespace topband
