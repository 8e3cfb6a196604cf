#pragma once
// A DX cluster spot announcement, "DX de SPOTTER:   1825.0  K1ABC   comment   2201Z", and the
// items the program takes from it.
#include <optional>
#include <string>
#include <string_view>

namespace topband {

// A line whose first two characters are "DX", letter case ignored.
bool isSpotLine(std::string_view line);

struct SpotLineItems {
    std::string frequencyText;  // kHz as sent, e.g. "1825.0"; may not read as a number
    std::string call;           // the spotted call
    std::string record;         // the line without its first three characters, blanks trimmed
    // The other words of a "DX de" line, read word by word wherever the layout puts them; all
    // empty when the line is no such line.
    std::string spotter;  // without its colon: "DL3DTH-#"
    std::string comment;  // the words between the call and the time, one blank apart
    std::string time;     // "2201" of the "2201Z" word that closes the line
    std::string extra;    // the words after the time: a locator, a state or a zone ("JO62")
    // A spotter whose name ends in "-#" is a skimmer of the Reverse Beacon Network; its comment
    // reads "CW 30 dB 23 WPM CQ".
    bool skimmer = false;
    std::optional<int> snrDb;  // a skimmer's "30 dB"
    std::optional<int> wpm;    // a skimmer's "23 WPM"
    std::string remark;        // a skimmer's comment without its mode, dB and WPM: "CQ"
    friend bool operator==(const SpotLineItems&, const SpotLineItems&) = default;
};

// The frequency and the call are the two words after the spotter field ("DX de SPOTTER:"),
// wherever the spotter's length puts them. A spotter without its colon ("DX de CALL 14010.0
// K1ABC") gives words 4 and 5 when word 4 is a number; any other line falls back to the fixed
// columns 16..24 and 27..39 and gives nothing else. The time is the last word of the form
// HHMMZ, followed by at most two extra words; a line without one has no time, and the comment
// runs to its end. Control characters (the BEL a cluster may append) separate words as blanks
// do. The line may end in CR LF.
SpotLineItems readSpotLine(std::string_view line);

// The longest start of `text` of at most `maxBytes` bytes that ends between UTF-8 characters.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace topband
