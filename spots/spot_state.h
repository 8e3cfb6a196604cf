#pragma once
// The spotting subsystem's part of the shared state: the spot store and the poll count the
// band-map refresh goes by. Read and written on the user-interface thread only.
#include "spots/spot_store.h"

namespace topband {

struct SpotState {
    SpotStore store;
    // Poll ticks since the last spot; every 361st tick without one the band map is redrawn so
    // that the labels age.
    float LabelUpdateTimeCounter = 0;
};

}  // namespace topband
