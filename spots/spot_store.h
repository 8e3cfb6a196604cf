#pragma once
// The spots kept for the band maps: for each amateur band the 50 newest spots, slot 49 the
// newest and slot 0 the oldest. A band of its own for each band keeps a busy 20 m from pushing
// the 160 m spots out. Spots outside every band go to one more ring that no map draws.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace topband {

inline constexpr int kSpotSlots = 50;
inline constexpr int kBandCount = 11;
// The ring of spots that lie in no band.
inline constexpr int kOutOfBand = kBandCount;

struct Spot {
    std::string call;      // as received
    float freqMHz = 0;     // 0: not drawn on any map (empty, repeated or removed by a click)
    CivilTime arrival{};   // local time of arrival
    std::string label;     // CallPrefix of the call
    std::uint64_t id = 0;  // unique for the program's run; 0 for an empty slot
    bool empty() const { return call.empty() && freqMHz == 0; }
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

    // Stores the spot as the newest of its band: the band's slots move down by one (the old slot
    // 0 is lost), slot 49 takes the spot, and the newest earlier spot of the same call in that
    // band (slots 48 down to 1, letter case ignored) is hidden by setting its frequency to 0.
    // Returns the band it went to.
    int add(std::string_view call, float freqMHz, const CivilTime& arrival);

    // Slots 0..49 of band 0..kOutOfBand.
    const Slots& band(int band) const;
    // Hides one spot from the maps (a click on its label); the list keeps its row.
    void hide(int band, int slot);

private:
    std::array<Slots, kBandCount + 1> bands_{};
    std::uint64_t nextId_ = 1;
};

}  // namespace topband
