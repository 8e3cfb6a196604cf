#pragma once
// An index over a fixed list of calls for the two questions asked on every key typed into the
// call field: which calls contain the typed text, and which calls are one character away from
// it (one substituted, inserted or deleted). Both are answered without a pass over the calls.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace topband {

class CallIndex {
public:
    using Id = std::uint32_t;  // a call's place in alphabetical order

    CallIndex() = default;
    // `calls` upper-cased; they are sorted and made unique here.
    explicit CallIndex(std::vector<std::string> calls);

    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::string_view call(Id id) const {
        return std::string_view(text_).substr(starts_[id], starts_[id + 1] - starts_[id]);
    }
    std::optional<Id> find(std::string_view upperCall) const;

    // The calls that contain `part` (upper-cased, two characters or more), in alphabetical order.
    // The result is either held by the index or written into `scratch`; it lasts until the next
    // call with the same scratch.
    std::span<const Id> containing(std::string_view part, std::vector<Id>& scratch) const;

    // Appends to `out` the calls one substitution, insertion or deletion away from `upperCall`
    // (three characters or more), in no particular order; the call itself is not one of them.
    void oneEditFrom(std::string_view upperCall, std::vector<Id>& out) const;

    // Bytes held, for the benchmarks' memory figure.
    std::size_t bytesHeld() const;

private:
    // A list of ids per gram, all lists back to back: list g is ids[starts[g] .. starts[g + 1]).
    struct GramLists {
        std::vector<std::uint32_t> starts;
        std::vector<Id> ids;
        std::span<const Id> list(std::size_t gram) const {
            return {ids.data() + starts[gram], ids.data() + starts[gram + 1]};
        }
    };
    GramLists buildGramLists(std::size_t gramLength) const;
    // The ids ordered by length and then by their first (or last) eight characters, with those
    // packed into one key, so that the calls of one length that begin (or end) with a few given
    // characters are found by two binary searches.
    struct KeyedIds {
        std::vector<std::uint64_t> keys;
        std::vector<Id> ids;
        std::span<const Id> range(std::size_t length, std::string_view characters, bool fromEnd) const;
    };
    KeyedIds buildKeyedIds(bool fromEnd) const;

    std::string text_;                   // the calls back to back
    std::vector<std::uint32_t> starts_;  // where each call begins in text_, and one past the last
    GramLists pairs_;
    GramLists triples_;
    KeyedIds byStart_;
    KeyedIds byEnd_;
};

// True when `a` and `b` differ by exactly one substituted, inserted or deleted character.
bool oneEditApart(std::string_view a, std::string_view b);

}  // namespace topband
