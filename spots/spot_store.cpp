#include "spots/spot_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

namespace {

// Pushed-out skimmer entries remembered between two expire calls: more than the list holds rows.
constexpr std::size_t kMaxPushedOutRemembered = 1000;

void joinEntry(Spot& entry, float freqMHz, const CivilTime& arrival, const SkimmerReport& skimmer) {
    const bool known = std::ranges::any_of(
        entry.skimmers, [&](const std::string& name) { return equalsIgnoringCase(name, skimmer.spotter); });
    if (!known && entry.skimmers.size() < kMaxSkimmersCounted) entry.skimmers.push_back(skimmer.spotter);
    if (skimmer.snrDb) entry.snrDb = entry.snrDb ? std::max(*entry.snrDb, *skimmer.snrDb) : *skimmer.snrDb;
    if (skimmer.wpm) entry.wpm = skimmer.wpm;
    entry.freqMHz = freqMHz;
    entry.arrival = arrival;
}

}  // namespace

std::optional<std::size_t> SpotStore::entryToJoin(const Slots& slots, std::string_view call, float freqMHz,
                                                  const CivilTime& arrival) const {
    for (std::size_t slot = kSpotSlots; slot-- > 0;) {
        const Spot& entry = slots[slot];
        if (!entry.fromSkimmers() || entry.freqMHz == 0 || !equalsIgnoringCase(entry.call, call)) continue;
        // Compared in whole tenths of a kHz, so that 1825.0 and 1826.0 are 1 kHz apart whatever
        // their floats round to.
        const auto tenthsApart = std::llround(std::abs(static_cast<double>(entry.freqMHz) - freqMHz) * 10000);
        const std::int64_t secondsApart = std::abs(secondsOf(arrival) - secondsOf(entry.arrival));
        if (tenthsApart <= std::llround(kSkimmerMergeMHz * 10000) && secondsApart <= kSkimmerMergeSeconds) return slot;
    }
    return std::nullopt;
}

StoredSpot SpotStore::addSpot(std::string_view call, float freqMHz, const CivilTime& arrival,
                              const std::optional<SkimmerReport>& skimmer) {
    StoredSpot stored{bandOf(freqMHz), 0, false};
    Slots& slots = bands_[static_cast<std::size_t>(stored.band)];
    const auto joined = skimmer ? entryToJoin(slots, call, freqMHz, arrival) : std::nullopt;
    if (joined) {
        std::rotate(slots.begin() + static_cast<std::ptrdiff_t>(*joined),
                    slots.begin() + static_cast<std::ptrdiff_t>(*joined) + 1, slots.end());
        joinEntry(slots.back(), freqMHz, arrival, *skimmer);
        stored.merged = true;
    } else {
        if (slots.front().fromSkimmers()) {
            if (pushedOut_.size() == kMaxPushedOutRemembered) pushedOut_.erase(pushedOut_.begin());
            pushedOut_.push_back(slots.front().id);
        }
        std::move(slots.begin() + 1, slots.end(), slots.begin());
        slots.back() = Spot{std::string(call), freqMHz, arrival, CallPrefix(call), ++lastId_};
        if (skimmer) joinEntry(slots.back(), freqMHz, arrival, *skimmer);
    }
    stored.id = slots.back().id;
    // Only the newest earlier spot of the call is hidden; one that has reached slot 0 stays.
    for (std::size_t slot = kSpotSlots - 2; slot >= 1; --slot) {
        if (equalsIgnoringCase(slots[slot].call, call)) {
            slots[slot].freqMHz = 0;
            break;
        }
    }
    return stored;
}

int SpotStore::add(std::string_view call, float freqMHz, const CivilTime& arrival) {
    return addSpot(call, freqMHz, arrival, std::nullopt).band;
}

std::vector<std::uint64_t> SpotStore::expire(const CivilTime& now) {
    std::vector<std::uint64_t> left = std::move(pushedOut_);
    pushedOut_.clear();
    const std::int64_t nowSeconds = secondsOf(now);
    for (Slots& slots : bands_) {
        // Kept entries are written from slot 49 down, in their order.
        auto kept = slots.rbegin();
        for (auto entry = slots.rbegin(); entry != slots.rend(); ++entry) {
            if (entry->fromSkimmers() && nowSeconds - secondsOf(entry->arrival) > kSkimmerEntryLifeSeconds) {
                left.push_back(entry->id);
                continue;
            }
            if (kept != entry) *kept = std::move(*entry);
            ++kept;
        }
        std::fill(kept, slots.rend(), Spot{});
    }
    return left;
}

const SpotStore::Slots& SpotStore::band(int band) const { return bands_.at(static_cast<std::size_t>(band)); }

void SpotStore::hide(int band, int slot) {
    bands_.at(static_cast<std::size_t>(band)).at(static_cast<std::size_t>(slot)).freqMHz = 0;
}

}  // namespace topband
