#include "spots/spot_line.h"

#include <vector>

#include "core/letter_case.h"
#include "core/number_text.h"

namespace topband {
namespace {

// Characters `from`..`to` counted from 1, as far as the text reaches.
std::string_view columns(std::string_view text, std::size_t from, std::size_t to) {
    if (from > text.size()) return {};
    return text.substr(from - 1, to - from + 1);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first `count` blank-separated words of the text.
std::vector<std::string_view> words(std::string_view text, std::size_t count) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (found.size() < count) {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) break;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        found.push_back(text.substr(start, at - start));
    }
    return found;
}

std::string_view wordAt(const std::vector<std::string_view>& found, std::size_t index) {
    return index < found.size() ? found[index] : std::string_view{};
}

// A spot is one line: whatever follows its line end is not part of it.
std::string_view firstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

bool isSpotLine(std::string_view line) { return startsWithIgnoringCase(line, "DX"); }

SpotLineItems readSpotLine(std::string_view line) {
    line = firstLine(line);
    SpotLineItems items;
    items.record = std::string(trimBlanks(line.substr(std::min<std::size_t>(3, line.size()))));

    if (startsWithIgnoringCase(line, "DX de ")) {
        // The spotter runs from after "DX de" to its colon; a skimmer's long name may leave no
        // blank between the colon and the frequency.
        const std::string_view afterDe = trimBlanks(line.substr(6));
        const std::size_t spotterEnd = afterDe.find_first_of(": \t");
        if (spotterEnd != std::string_view::npos && afterDe[spotterEnd] == ':') {
            const auto found = words(afterDe.substr(spotterEnd + 1), 2);
            items.frequencyText = wordAt(found, 0);
            items.call = wordAt(found, 1);
            return items;
        }
        // A spotter without its colon: "DX de CALL 14010.0 K1ABC".
        const auto found = words(line, 5);
        if (parseNumber(wordAt(found, 3))) {
            items.frequencyText = wordAt(found, 3);
            items.call = wordAt(found, 4);
            return items;
        }
    }
    items.frequencyText = trimBlanks(columns(line, 16, 24));
    items.call = trimBlanks(columns(line, 27, 39));
    return items;
}

}  // namespace topband
