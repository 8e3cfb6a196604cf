// Text from a TNC's serial port (and a cluster's socket) through the spotting window's receive
// side: the traffic display stays bounded, and every spot handed on is one clean spot line.
#include <string>

#include "core/letter_case.h"
#include "fuzz/fuzz_input.h"
#include "spots/spot_receiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    fuzz::FuzzInput input(data, size);
    const std::size_t piece = 1 + input.byte() % 64;
    const std::uint8_t listDxOnly = input.byte();

    TrafficDisplay display;
    std::size_t spots = 0;
    SpotReceiver receiver(display, [&](const ReceivedSpot& spot) {
        ++spots;
        require(startsWithIgnoringCase(spot.line, "DX"), "a spot handed on is a spot line");
        require(spot.line.size() <= kMaxLineLength, "a spot line is bounded");
        require(spot.line.find_first_of("\r\n") == std::string::npos, "a spot line holds no line end");
        require(spot.call.size() <= spot.line.size() && spot.frequencyText.size() <= spot.line.size(),
                "the spot's items come from its line");
    });
    for (int round = 0; !input.empty(); ++round) {
        // The "List DX only" box may be switched between two reads.
        receiver.receiveText(input.take(piece), (listDxOnly >> (round % 8)) & 1);
        require(display.text().size() <= kTrafficMaxLength + kMaxLineLength, "the display stays bounded");
    }
    require(spots <= size, "no more spots than bytes");
    receiver.reset();
    require(display.text().size() <= kTrafficMaxLength, "a reset leaves no pending line");
    return 0;
}
