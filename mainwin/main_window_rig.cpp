// The main window's part in rig control: it owns the rigctld client (and the rigctld it starts
// for an operator who runs none) for the life of the program, shows the radio's frequency beside
// the clocks and on the 160 m band map, stores it with each contact, and tunes the radio to the
// spots chosen.
#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "auxwin/rig_control_window.h"
#include "core/contact_frequency.h"
#include "core/number_text.h"
#include "core/rig_settings.h"
#include "mainwin/main_window.h"
#include "spots/band_map.h"
#include "window/qt_text.h"

namespace topband {
namespace {

constexpr double kEntryFont = 12;
// The band of the main window's strip: the first of the store's bands.
constexpr int kBand160 = 0;
// The band map's mark reaches from the top of the labels' room to the frequency line.
constexpr double kLineRigOverhang = 58;
// A spot's frequency is given to 100 Hz at best; the float it is kept in is rounded back to that.
constexpr double kSpotStepHz = 100;

QString khzText(std::int64_t hz) { return qtText(storedFrequencyText(hz).value_or("?")); }

}  // namespace

void Form1::createRigControl() {
    QWidget* panel = centralWidget();
    lblRig = new QLabel(QStringLiteral("no rig"), panel);
    lblRig->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRig->setAccessibleName(QStringLiteral("Radio frequency"));
    layout_->place(*lblRig, 3300, 60, 2300, 380, kEntryFont);
    LineRig = new QFrame(panel);
    LineRig->setFrameShape(QFrame::VLine);
    LineRig->setStyleSheet(QStringLiteral("color: #D00000;"));
    LineRig->setLineWidth(2);
    LineRig->setAccessibleName(QStringLiteral("Radio frequency on the band map"));
    LineRig->hide();
    rig_ = makeRigctldClient();
    connectRig();
}

void Form1::setRigControl(std::unique_ptr<RigControl> rig) {
    rig_ = std::move(rig);
    connectRig();
}

void Form1::connectRig() {
    rig_->frequencyChanged = [this](std::optional<std::int64_t>) {
        showRigFrequency();
        markRigFrequency();
    };
    rig_->answeringChanged = [this](bool answering, const std::string& why) {
        showRigFrequency();
        if (!answering) showMessage(qtText(why), true);
    };
    rig_->radioError = [this](const std::string& text) { showMessage(qtText(text), true); };
}

void Form1::applyRigSettings() {
    RigSettings settings = loadRigSettings(services_.settings);
    // An address given for this run is a wish to use the rig in it, whatever the stored switch says.
    settings.on = settings.on || !rigAddressOverride_.empty();
    rigControlOn_ = settings.on;
    rig_->stop();
    rigctld_.reset();
    std::string error;
    const std::string addressText = rigAddressOverride_.empty() ? settings.address : rigAddressOverride_;
    const auto address = parseRigAddress(addressText, error);
    if (settings.on && address) {
        if (const auto launch = rigctldLaunch(settings, *address)) {
            rigctld_ = std::make_unique<RigctldProcess>();
            if (!rigctld_->start(*launch, error)) showMessage(qtText(error), true);
        }
        rig_->start(*address);
    } else if (settings.on) {
        showMessage(qtText("Rig control is off: " + error + "."), true);
        rigControlOn_ = false;
    }
    showRigFrequency();
    markRigFrequency();
}

void Form1::showRigFrequency() {
    const auto hz = rigControlOn_ ? rig_->frequencyHz() : std::nullopt;
    lblRig->setText(hz ? khzText(*hz) + QStringLiteral(" kHz") : QStringLiteral("no rig"));
}

void Form1::markRigFrequency() {
    const std::int64_t hz = rigControlOn_ ? rig_->frequencyHz().value_or(0) : 0;
    const auto captions = tickCaptions(narrowedRange(state_.spots.store.band(kBand160), nominalRange(kBand160)));
    const auto low = parseNumber(captions.front());
    const auto high = parseNumber(captions.back());
    const double mhz = static_cast<double>(hz) / 1e6;
    if (spotArea_ != SpotArea::BandMap || hz <= 0 || !low || !high || *high <= *low || mhz < *low || mhz > *high) {
        LineRig->hide();
        return;
    }
    const double x = strip_.x1 + (mhz - *low) / (*high - *low) * (strip_.x2 - strip_.x1);
    layout_->placeLine(*LineRig, x, strip_.labels.top, x, strip_.labels.bottom + kLineRigOverhang);
    LineRig->setToolTip(QStringLiteral("Radio: ") + khzText(hz) + QStringLiteral(" kHz"));
    LineRig->show();
    LineRig->raise();
}

void Form1::mnuRigControl_Click() {
    const auto chosen = askRigSettings(this, loadRigSettings(services_.settings), services_, rigWindow_);
    if (chosen) {
        saveRigSettings(services_.settings, *chosen);
        applyRigSettings();
    }
    txtCall->setFocus();
}

void Form1::sayRigFrequency() {
    if (!rigControlOn_) {
        showMessage(QStringLiteral("No rig: rig control is off (Options > Rig Control)."));
        return;
    }
    const auto hz = rig_->frequencyHz();
    showMessage(hz ? QStringLiteral("Radio on ") + khzText(*hz) + QStringLiteral(" kHz")
                   : QStringLiteral("Rig not answering: no frequency known."),
                !hz);
}

bool Form1::routeRigKey(const QKeyEvent& key) {
    if (key.modifiers() != Qt::AltModifier || key.key() != Qt::Key_Q) return false;
    sayRigFrequency();
    return true;
}

std::string Form1::contactFrequency() const {
    if (!rigControlOn_ || postContestMode()) return {};
    const auto hz = rig_->frequencyHz();
    return hz ? storedFrequencyText(*hz).value_or("") : "";
}

QString Form1::rigNoteAfterCommit(const Contact& contact) const {
    if (!rigControlOn_ || postContestMode()) return {};
    if (contact.frequency.empty()) return QStringLiteral("Stored without a frequency: the rig is not answering.");
    const auto tenths = frequencyTenths(contact.frequency);
    if (tenths && !inContestBand(*tenths))
        return QStringLiteral("Stored at %1 kHz, outside %2-%3 kHz: is the radio on 160 m?")
            .arg(qtText(contact.frequency))
            .arg(kBandLowKhz)
            .arg(kBandHighKhz);
    return {};
}

void Form1::tuneToSpot(double mhz) {
    if (!rigControlOn_ || !(mhz > 0)) return;
    const double hz = std::round(mhz * 1e6 / kSpotStepHz) * kSpotStepHz;
    rig_->tune(static_cast<std::int64_t>(hz));
}

}  // namespace topband
