// SharedUserPreferences.xml, which other programs write too: one key of the program's set on
// whatever text the file held. The key reads back with its value and every line that does not
// hold the key's tag stays as it was.
#include <string>
#include <vector>

#include "core/letter_case.h"
#include "fuzz/fuzz_input.h"
#include "core/shared_preferences.h"

namespace {

constexpr const char* kKeys[] = {"OWN_CALL",          "OWN_ARRL_SECTION", "OWN_UTC",          "OWN_COUNTRY",
                                 "OWN_LONGITUDE",     "OWN_LATITUDE",     "OWN_ADDRESS_NAME", "OWN_ADDRESS_Line1",
                                 "OWN_ADDRESS_Line2", "OWN_EMAIL",        "OWN_CLUB_NAME"};

// The lines of the text without their line ends and the CRs before them: a CR that stands last in
// the text becomes part of a line end when a key is appended after it.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        while (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == text.size()) return lines;
        start = end + 1;
    }
}

// True when `kept` holds, in order, every line of `lines` that does not hold `tag`.
bool keepsLinesWithout(const std::vector<std::string_view>& lines, std::string_view tag,
                       const std::vector<std::string_view>& kept) {
    std::size_t at = 0;
    for (std::string_view line : lines) {
        if (line.find(tag) != std::string_view::npos) continue;
        while (at < kept.size() && kept[at] != line) ++at;
        if (at == kept.size()) return false;
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    fuzz::FuzzInput input(data, size);
    const std::string key = upperCased(kKeys[input.byte() % std::size(kKeys)]);
    const std::string value(input.takeUntil('\n'));
    SharedPreferencesFile shared;
    shared.SharedPrefsText = std::string(input.rest());
    const std::string before = shared.SharedPrefsText;
    RealFiles files;  // nothing is saved: the path stays empty and saveNow is off
    require(SetSharedPreference(shared, files, key, value, false).ok, "setting in memory succeeds");

    const std::string& after = shared.SharedPrefsText;
    const std::string opening = "<" + key + ">";
    const std::string closing = "</" + key + ">";
    require(after.size() <= before.size() + 2 + opening.size() + value.size() + closing.size(),
            "a key grows the text by its own line at most");
    // A value holding a line end or the closing tag cannot stand as one line in this format.
    if (value.find('\r') != std::string::npos || value.find(closing) != std::string::npos) return 0;
    const std::size_t found = after.find(opening);
    require(found != std::string::npos && after.compare(found + opening.size(), value.size(), value) == 0 &&
                after.compare(found + opening.size() + value.size(), closing.size(), closing) == 0,
            "the key reads back with its value");
    require(keepsLinesWithout(linesOf(before), opening, linesOf(after)), "lines without the key stay as they were");
    return 0;
}
