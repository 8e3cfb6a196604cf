#include "spots/spot_store.h"

#include <algorithm>

#include "core/letter_case.h"
#include "spots/call_prefix.h"

namespace topband {

int bandOf(double mhz) {
    // The store keeps floats: the limits are compared at the same precision, so that a spot at
    // exactly a band edge stays outside the band.
    const auto frequency = static_cast<float>(mhz);
    for (std::size_t b = 0; b < kBands.size(); ++b)
        if (static_cast<float>(kBands[b].lower) < frequency && frequency < static_cast<float>(kBands[b].upper))
            return static_cast<int>(b);
    return kOutOfBand;
}

SpotStore::SpotStore() = default;

int SpotStore::add(std::string_view call, float freqMHz, const CivilTime& arrival) {
    const int band = bandOf(freqMHz);
    Slots& slots = bands_[static_cast<std::size_t>(band)];
    std::move(slots.begin() + 1, slots.end(), slots.begin());
    slots.back() = Spot{std::string(call), freqMHz, arrival, CallPrefix(call), nextId_++};
    // Only the newest earlier spot of the call is hidden; one that has reached slot 0 stays.
    for (std::size_t slot = kSpotSlots - 2; slot >= 1; --slot) {
        if (equalsIgnoringCase(slots[slot].call, call)) {
            slots[slot].freqMHz = 0;
            break;
        }
    }
    return band;
}

const SpotStore::Slots& SpotStore::band(int band) const { return bands_.at(static_cast<std::size_t>(band)); }

void SpotStore::hide(int band, int slot) {
    bands_.at(static_cast<std::size_t>(band)).at(static_cast<std::size_t>(slot)).freqMHz = 0;
}

}  // namespace topband
