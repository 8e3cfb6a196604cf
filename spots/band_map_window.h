#pragma once
// The band-map window: one dark strip for each band from 160 m to 2 m with the stored spots
// stacked in lanes over its frequency line, filling the desktop work area. Made for one showing and then discarded.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <array>
#include <functional>
#include <string>

#include "core/logbook.h"
#include "core/preferences.h"
#include "core/prefix_table.h"
#include "platform/services.h"
#include "spots/spot_store.h"
#include "window/designed_form.h"
#include "window/refit_once_framed.h"
#include "window/event_hook.h"

namespace topband {

inline constexpr int kTicksPerBand = 5;

class SpectrumMap final : public QDialog {
    Q_OBJECT

public:
    // Takes a spotted call into the main window's entry.
    using EnterCall = std::function<void(const std::string& call)>;
    // The log and the prefix table tell what each spot is worth.
    SpectrumMap(SpotStore& store, const Preferences& prefs, const Logbook& logbook, const PrefixTable& prefixes,
                Services& services, EnterCall enterCall, QWidget* parent = nullptr);

    // Draws the stored spots of every band, showing the busy pointer meanwhile.
    void BandMapLabelDisplay();
    // Narrows each band's range to its spots and writes the tick captions.
    void HFBandScales();
    // A band's range narrowed to the spots of its slots 1..49.
    void ZoomBandRange(int band, double& upper, double& lower) const;
    // Makes the window exactly the desktop work area, its controls in proportion.
    void FitToWorkArea();
    // Right button: the spot's call goes to the main window's entry and the window closes. Any
    // other button removes the spot from the maps.
    void lblDXSpot_MouseDown(int band, int index, Qt::MouseButton button);

    std::array<QLabel*, kBandCount> lblHFSpots{};
    std::array<QLabel*, kBandCount> lblBandName{};
    std::array<QFrame*, kBandCount> lineHF{};
    // Ticks 5b..5b+4 belong to band b.
    std::array<QLabel*, kTicksPerBand * kBandCount> lblFreqSpot{};
    // Label k of band b shows slot k of that band: the store keeps fifty spots for each band.
    std::array<std::array<QLabel*, kSpotSlots>, kBandCount> lblDXSpot{};
    // "+7 more" on each band: the spots its strip has no room for.
    std::array<QLabel*, kBandCount> lblMoreSpots{};

protected:
    // Form_Activate: the spots are drawn afresh each time the window comes to the front.
    bool event(QEvent* event) override;

private:
    void createControls();
    void layOut();
    bool spotLabelEvent(QObject* watched, const QEvent& event);

    SpotStore& store_;
    const Preferences& prefs_;
    const Logbook& logbook_;
    const PrefixTable& prefixes_;
    Services& services_;
    EnterCall enterCall_;
    DesignedForm form_;
    // The spot each label was last drawn for, so that a click acts on what the operator saw.
    std::array<std::array<Spot, kSpotSlots>, kBandCount> shown_{};
    EventHook spotLabels_{[this](QObject* watched, QEvent* event) { return spotLabelEvent(watched, *event); }};
    RefitOnceFramed realFrame_{*this, [this] { FitToWorkArea(); }};
};

}  // namespace topband
