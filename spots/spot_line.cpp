#include "spots/spot_line.h"

#include <vector>

#include "core/letter_case.h"
#include "core/number_text.h"

namespace topband {
namespace {

// The most a word-made text keeps: the comment of a cluster set to a wide screen stays whole.
constexpr std::size_t kMaxSpotterBytes = 32;
constexpr std::size_t kMaxCommentBytes = 160;
constexpr std::size_t kMaxExtraBytes = 40;
// A locator and a zone, or a state and a zone, after the time.
constexpr std::size_t kMaxWordsAfterTime = 2;

// Characters `from`..`to` counted from 1, as far as the text reaches.
std::string_view columns(std::string_view text, std::size_t from, std::size_t to) {
    if (from > text.size()) return {};
    return text.substr(from - 1, to - from + 1);
}

// Blanks, tabs and the other control characters (BEL, CR) part words.
bool separatesWords(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F;
}

using Words = std::vector<std::string_view>;

// The first `count` words of the text (all of them by default).
Words words(std::string_view text, std::size_t count = std::string_view::npos) {
    Words found;
    std::size_t at = 0;
    while (found.size() < count) {
        while (at < text.size() && separatesWords(text[at])) ++at;
        if (at == text.size()) break;
        const std::size_t start = at;
        while (at < text.size() && !separatesWords(text[at])) ++at;
        found.push_back(text.substr(start, at - start));
    }
    return found;
}

std::string_view wordAt(const Words& found, std::size_t index) {
    return index < found.size() ? found[index] : std::string_view{};
}

// Words `from`..`to` (exclusive) one blank apart, cut to `maxBytes` between characters.
std::string joined(const Words& found, std::size_t from, std::size_t to, std::size_t maxBytes) {
    std::string text;
    for (std::size_t i = from; i < to && i < found.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += found[i];
        if (text.size() > maxBytes) break;
    }
    return std::string(utf8Prefix(text, maxBytes));
}

// "2201Z": hours 00..23, minutes 00..59, "Z" in either case.
bool isTimeWord(std::string_view word) {
    if (word.size() != 5 || upperAscii(word[4]) != 'Z') return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return (word[0] - '0') * 10 + (word[1] - '0') < 24 && word[2] < '6';
}

// A whole number within the limits, "-12" or "30".
std::optional<int> boundedInteger(std::string_view word, int low, int high) {
    const auto value = parseInteger(word, low, high);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// "CW 30 dB 23 WPM CQ": the number before "dB" and the one before "WPM"; the mode is the word
// before the dB figure when that opens the comment. What is left is the remark.
void readSkimmerComment(const Words& comment, SpotLineItems& items) {
    std::vector<bool> taken(comment.size(), false);
    for (std::size_t i = 0; i + 1 < comment.size(); ++i) {
        if (!items.snrDb && equalsIgnoringCase(comment[i + 1], "dB")) {
            items.snrDb = boundedInteger(comment[i], -99, 99);
            if (items.snrDb) {
                taken[i] = taken[i + 1] = true;
                if (i == 1) taken[0] = true;
            }
        }
        if (!items.wpm && equalsIgnoringCase(comment[i + 1], "WPM")) {
            items.wpm = boundedInteger(comment[i], 1, 999);
            if (items.wpm) taken[i] = taken[i + 1] = true;
        }
    }
    Words rest;
    for (std::size_t i = 0; i < comment.size(); ++i)
        if (!taken[i]) rest.push_back(comment[i]);
    items.remark = joined(rest, 0, rest.size(), kMaxCommentBytes);
}

// The words after the call: the comment, then the time and what follows it.
void readTail(const Words& tail, SpotLineItems& items) {
    std::size_t commentEnd = tail.size();
    const std::size_t earliest = tail.size() > kMaxWordsAfterTime + 1 ? tail.size() - kMaxWordsAfterTime - 1 : 0;
    for (std::size_t i = tail.size(); i > earliest; --i) {
        if (!isTimeWord(tail[i - 1])) continue;
        commentEnd = i - 1;
        items.time = tail[commentEnd].substr(0, 4);
        items.extra = joined(tail, i, tail.size(), kMaxExtraBytes);
        break;
    }
    items.comment = joined(tail, 0, commentEnd, kMaxCommentBytes);
    if (items.skimmer) readSkimmerComment(Words(tail.begin(), tail.begin() + static_cast<long>(commentEnd)), items);
}

// The spotter and what follows it: frequency, call, comment, time, extra.
void readAfterSpotter(std::string_view spotter, std::string_view rest, SpotLineItems& items) {
    items.spotter = utf8Prefix(spotter, kMaxSpotterBytes);
    items.skimmer = spotter.ends_with("-#");
    const Words found = words(rest);
    items.frequencyText = wordAt(found, 0);
    items.call = wordAt(found, 1);
    if (found.size() > 2) readTail(Words(found.begin() + 2, found.end()), items);
}

// A spot is one line: whatever follows its line end is not part of it.
std::string_view firstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

bool isSpotLine(std::string_view line) { return startsWithIgnoringCase(line, "DX"); }

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    // A byte 10xxxxxx continues the character before it: the cut moves back to its start.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

SpotLineItems readSpotLine(std::string_view line) {
    line = firstLine(line);
    SpotLineItems items;
    items.record = std::string(trimBlanks(line.substr(std::min<std::size_t>(3, line.size()))));

    if (startsWithIgnoringCase(line, "DX de ")) {
        // The spotter runs from after "DX de" to its colon; a skimmer's long name may leave no
        // blank between the colon and the frequency.
        const std::string_view afterDe = trimBlanks(line.substr(6));
        const std::size_t colon = afterDe.find_first_of(": \t");
        if (colon != std::string_view::npos && afterDe[colon] == ':') {
            readAfterSpotter(afterDe.substr(0, colon), afterDe.substr(colon + 1), items);
            return items;
        }
        // A spotter without its colon: "DX de CALL 14010.0 K1ABC".
        const auto found = words(afterDe, 2);
        if (parseNumber(wordAt(found, 1))) {
            const std::string_view spotter = wordAt(found, 0);
            const auto spotterEnd = static_cast<std::size_t>(spotter.data() - afterDe.data()) + spotter.size();
            readAfterSpotter(spotter, afterDe.substr(spotterEnd), items);
            return items;
        }
    }
    items.frequencyText = trimBlanks(columns(line, 16, 24));
    items.call = trimBlanks(columns(line, 27, 39));
    return items;
}

}  // namespace topband
