#pragma once
// The spots kept for the band maps: for each amateur band the 50 newest entries, slot 49 the
// newest and slot 0 the oldest. A band of its own for each band keeps a busy 20 m from pushing
// the 160 m spots out. Spots outside every band go to one more ring that no map draws.
// A human spot is an entry of its own. Skimmers of the Reverse Beacon Network report a running
// station every few minutes, each of them: their spots of one call join one entry, which counts
// the skimmers and leaves the store once no skimmer has heard the call for 20 minutes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace topband {

inline constexpr int kSpotSlots = 50;
inline constexpr int kBandCount = 11;
// The ring of spots that lie in no band.
inline constexpr int kOutOfBand = kBandCount;

// A skimmer spot of a call joins the call's entry when it is within 1 kHz of the entry's
// frequency and 10 minutes of its latest spot.
inline constexpr double kSkimmerMergeMHz = 0.001;
inline constexpr std::int64_t kSkimmerMergeSeconds = 10 * 60;
// A skimmer entry whose latest spot is older than this leaves the store.
inline constexpr std::int64_t kSkimmerEntryLifeSeconds = 20 * 60;
// The skimmers an entry names and counts; further ones leave the count as it is.
inline constexpr std::size_t kMaxSkimmersCounted = 99;

// What a skimmer reported with its spot.
struct SkimmerReport {
    std::string spotter;         // the skimmer's name, "DL3DTH-#"
    std::optional<int> snrDb{};  // signal-to-noise ratio, when its comment gave one
    std::optional<int> wpm{};    // the speed, when its comment gave one
};

struct Spot {
    std::string call;      // as received
    float freqMHz = 0;     // 0: not drawn on any map (empty, repeated or removed by a click)
    CivilTime arrival{};   // local time of arrival; a skimmer entry's latest spot
    std::string label;     // CallPrefix of the call
    std::uint64_t id = 0;  // unique for the program's run; 0 for an empty slot
    // A skimmer entry: the distinct skimmers that heard the call (empty for a human spot), the
    // best signal-to-noise ratio any of them gave and the latest speed.
    std::vector<std::string> skimmers{};
    std::optional<int> snrDb{};
    std::optional<int> wpm{};
    bool empty() const { return call.empty() && freqMHz == 0; }
    bool fromSkimmers() const { return !skimmers.empty(); }
};

// Where addSpot put a spot.
struct StoredSpot {
    int band = kOutOfBand;
    std::uint64_t id = 0;  // the entry's
    bool merged = false;   // true when the spot joined an entry that was already stored
};

struct BandLimits {
    double lower;  // MHz; a spot belongs to the band when strictly between the limits
    double upper;
    const char* name;  // "160m", "80m", ...
};

// 160 m to 2 m, in the order of the band-map window's strips.
inline constexpr std::array<BandLimits, kBandCount> kBands{{
    {1.8, 2, "160m"},
    {3.5, 4, "80m"},
    {7, 7.3, "40m"},
    {10.1, 10.15, "30m"},
    {14, 14.35, "20m"},
    {18.068, 18.168, "17m"},
    {21, 21.45, "15m"},
    {24.89, 24.99, "12m"},
    {28, 29.7, "10m"},
    {50, 54, "6m"},
    {144, 148, "2m"},
}};

// The band holding `mhz` strictly inside its limits; kOutOfBand when none does.
int bandOf(double mhz);

class SpotStore {
public:
    using Slots = std::array<Spot, kSpotSlots>;

    // Out of line: clang 14 overflows its own stack when it tries to evaluate the 600 empty
    // spots of a store as a constant.
    SpotStore();

    // Stores the spot as the newest entry of its band, with the next id (from 1 up). A skimmer
    // spot joins the newest entry of the call (letter case ignored) that skimmers made, that is
    // not hidden, and that lies within kSkimmerMergeMHz and kSkimmerMergeSeconds: the entry
    // counts the skimmer once, keeps the best SNR and the latest speed, frequency and arrival,
    // and moves up to slot 49 with the entries above it moving down one. Any other spot is a
    // new entry: the band's slots move down by one (the old slot 0 is lost) and slot 49 takes
    // it. Either way the newest earlier entry of the same call in that band (slots 48 down to 1)
    // is then hidden by setting its frequency to 0.
    StoredSpot addSpot(std::string_view call, float freqMHz, const CivilTime& arrival,
                       const std::optional<SkimmerReport>& skimmer);
    // A human spot: addSpot without a skimmer's report. Returns the band it went to.
    int add(std::string_view call, float freqMHz, const CivilTime& arrival);

    // Removes the skimmer spots older than 20 minutes; the ids of the entries that left.
    // `now` is local time, as the arrivals are. The skimmer entries pushed out of slot 0 since
    // the last call are among the ids too, so that the list can drop their rows. Each band's
    // remaining entries close up towards slot 49 in the order they had; empty slots are left
    // below them.
    std::vector<std::uint64_t> expire(const CivilTime& now);

    // Slots 0..49 of band 0..kOutOfBand.
    const Slots& band(int band) const;
    // Hides one spot from the maps (a click on its label); the list keeps its row.
    void hide(int band, int slot);

private:
    // The newest not hidden skimmer entry of the call near `freqMHz` and `arrival`.
    std::optional<std::size_t> entryToJoin(const Slots& slots, std::string_view call, float freqMHz,
                                           const CivilTime& arrival) const;

    std::array<Slots, kBandCount + 1> bands_{};
    std::uint64_t lastId_ = 0;
    // Skimmer entries pushed out of a band, for the next expire; bounded in case expire is
    // never called.
    std::vector<std::uint64_t> pushedOut_;
};

}  // namespace topband
