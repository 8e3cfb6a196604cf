#include "core/call_index.h"

#include "core/check_file.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

namespace topband {
namespace {

constexpr std::size_t kSymbols = 37;  // A to Z, 0 to 9, "/"
constexpr CallIndex::Id kNoId = std::numeric_limits<CallIndex::Id>::max();
constexpr std::size_t kKeyCharacters = sizeof(std::uint64_t);

// 1 to 37 for the characters of a call, 0 for any other.
unsigned symbolOf(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 1;
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0') + 27;
    return c == '/' ? 37 : 0;
}

bool allCallCharacters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return symbolOf(c) != 0; });
}

// The gram of `length` characters at `at`, as a number below 37^length.
std::size_t gramOf(std::string_view call, std::size_t at, std::size_t length) {
    std::size_t gram = 0;
    for (std::size_t i = at; i < at + length; ++i) gram = gram * kSymbols + (symbolOf(call[i]) - 1);
    return gram;
}

std::size_t gramCount(std::size_t length) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i) count *= kSymbols;
    return count;
}

constexpr unsigned kSymbolBits = 6;
constexpr unsigned kLengthShift = kKeyCharacters * kSymbolBits;

// The length, then the first (or last, read backwards) eight characters of `text`, packed so
// that keys sort as those do; a shorter text is padded with the lowest symbol.
std::uint64_t keyOf(std::size_t length, std::string_view text, bool fromEnd) {
    std::uint64_t key = length;
    for (std::size_t i = 0; i < kKeyCharacters; ++i) {
        const char c = i < text.size() ? text[fromEnd ? text.size() - 1 - i : i] : '\0';
        key = key << kSymbolBits | symbolOf(c);
    }
    return key;
}

}  // namespace

bool oneEditApart(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    const auto differs = std::mismatch(a.begin(), a.end(), b.begin());
    const std::size_t at = static_cast<std::size_t>(differs.first - a.begin());
    if (a.size() == b.size()) return at < a.size() && a.substr(at + 1) == b.substr(at + 1);
    return a.substr(at) == b.substr(at + 1);
}

CallIndex::CallIndex(std::vector<std::string> calls) {
    sortUniqueCalls(calls);
    std::erase_if(calls, [](const std::string& call) { return call.empty() || !allCallCharacters(call); });
    starts_.reserve(calls.size() + 1);
    for (const std::string& call : calls) {
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        text_ += call;
    }
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    pairs_ = buildGramLists(2);
    triples_ = buildGramLists(3);

    byStart_ = buildKeyedIds(false);
    byEnd_ = buildKeyedIds(true);
}

// Sorted by a radix sort: a comparison sort of the 85,000 keys would take most of the time the
// whole file may take to load.
CallIndex::KeyedIds CallIndex::buildKeyedIds(bool fromEnd) const {
    constexpr unsigned kDigitBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    constexpr unsigned kKeyBits = kLengthShift + 8;
    KeyedIds sorted, scratch;
    sorted.keys.resize(size());
    sorted.ids.resize(size());
    for (Id id = 0; id < size(); ++id) {
        sorted.keys[id] = keyOf(call(id).size(), call(id), fromEnd);
        sorted.ids[id] = id;
    }
    scratch = sorted;
    std::vector<std::size_t> counts(kBuckets);
    for (unsigned shift = 0; shift < kKeyBits; shift += kDigitBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const std::uint64_t key : sorted.keys) ++counts[(key >> shift) & (kBuckets - 1)];
        std::size_t at = 0;
        for (std::size_t& count : counts) at += std::exchange(count, at);
        for (std::size_t i = 0; i < size(); ++i) {
            const std::size_t to = counts[(sorted.keys[i] >> shift) & (kBuckets - 1)]++;
            scratch.keys[to] = sorted.keys[i];
            scratch.ids[to] = sorted.ids[i];
        }
        std::swap(sorted, scratch);
    }
    return sorted;
}

std::span<const CallIndex::Id> CallIndex::KeyedIds::range(std::size_t length, std::string_view characters,
                                                          bool fromEnd) const {
    if (characters.size() > kKeyCharacters)
        characters = fromEnd ? characters.substr(characters.size() - kKeyCharacters)
                             : characters.substr(0, kKeyCharacters);
    const std::uint64_t low = keyOf(length, characters, fromEnd);
    const unsigned freeBits = static_cast<unsigned>(kKeyCharacters - characters.size()) * kSymbolBits;
    const std::uint64_t high = low | ((std::uint64_t{1} << freeBits) - 1);
    const auto first = std::lower_bound(keys.begin(), keys.end(), low);
    const auto last = std::upper_bound(first, keys.end(), high);
    return {ids.data() + (first - keys.begin()), ids.data() + (last - keys.begin())};
}

// Two passes: the first counts each gram's list, the second fills the lists. A call with a
// gram twice is listed once.
CallIndex::GramLists CallIndex::buildGramLists(std::size_t gramLength) const {
    const std::size_t grams = gramCount(gramLength);
    GramLists lists;
    lists.starts.assign(grams + 1, 0);
    std::vector<Id> lastListed(grams, kNoId);
    const auto forEachGram = [&](auto&& take) {
        for (Id id = 0; id < size(); ++id) {
            const std::string_view c = call(id);
            for (std::size_t at = 0; at + gramLength <= c.size(); ++at) {
                const std::size_t gram = gramOf(c, at, gramLength);
                if (lastListed[gram] == id) continue;
                lastListed[gram] = id;
                take(gram, id);
            }
        }
    };
    forEachGram([&](std::size_t gram, Id) { ++lists.starts[gram + 1]; });
    std::partial_sum(lists.starts.begin(), lists.starts.end(), lists.starts.begin());
    lists.ids.resize(lists.starts.back());
    std::vector<std::uint32_t> next(lists.starts.begin(), lists.starts.end() - 1);
    std::fill(lastListed.begin(), lastListed.end(), kNoId);
    forEachGram([&](std::size_t gram, Id id) { lists.ids[next[gram]++] = id; });
    return lists;
}

std::optional<CallIndex::Id> CallIndex::find(std::string_view upperCall) const {
    Id low = 0, high = static_cast<Id>(size());
    while (low < high) {
        const Id middle = low + (high - low) / 2;
        if (call(middle) < upperCall)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < size() && call(low) == upperCall) return low;
    return std::nullopt;
}

std::span<const CallIndex::Id> CallIndex::containing(std::string_view part, std::vector<Id>& scratch) const {
    if (part.size() < 2 || size() == 0 || !allCallCharacters(part)) return {};
    if (part.size() == 2) return pairs_.list(gramOf(part, 0, 2));
    // The rarest three characters of the text narrow it down; each candidate is then read.
    std::span<const Id> rarest = triples_.list(gramOf(part, 0, 3));
    for (std::size_t at = 1; at + 3 <= part.size(); ++at) {
        const std::span<const Id> list = triples_.list(gramOf(part, at, 3));
        if (list.size() < rarest.size()) rarest = list;
    }
    if (part.size() == 3) return rarest;
    scratch.clear();
    for (const Id id : rarest)
        if (call(id).find(part) != std::string_view::npos) scratch.push_back(id);
    return scratch;
}

// A call one edit away keeps either the first half of the typed call (the edit is in the second
// half) or its second half (the edit is in the first): the calls that begin with the one and
// those that end with the other hold every candidate.
void CallIndex::oneEditFrom(std::string_view upperCall, std::vector<Id>& out) const {
    if (upperCall.size() < 3 || size() == 0 || !allCallCharacters(upperCall)) return;
    const std::size_t firstOut = out.size();
    const std::size_t half = (upperCall.size() + 1) / 2;
    const std::string_view head = upperCall.substr(0, half);
    const auto take = [&](Id id) {
        if (oneEditApart(call(id), upperCall)) out.push_back(id);
    };
    for (std::size_t length = upperCall.size() - 1; length <= upperCall.size() + 1; ++length) {
        for (const Id id : byStart_.range(length, head, false)) take(id);
        for (const Id id : byEnd_.range(length, upperCall.substr(half), true)) take(id);
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstOut), out.end());
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(firstOut), out.end()), out.end());
}

std::size_t CallIndex::bytesHeld() const {
    return text_.capacity() +
           sizeof(std::uint32_t) * (starts_.capacity() + pairs_.starts.capacity() + triples_.starts.capacity()) +
           sizeof(Id) *
               (pairs_.ids.capacity() + triples_.ids.capacity() + byStart_.ids.capacity() + byEnd_.ids.capacity()) +
           sizeof(std::uint64_t) * (byStart_.keys.capacity() + byEnd_.keys.capacity());
}

}  // namespace topband
