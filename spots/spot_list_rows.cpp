/*
 * Holds the spot list's rows in a deque, newest at row 0, finds a row by a linear search on its
 * id, and brackets every insert and removal with the observer's before and after calls.
 */
#include "spots/spot_list_rows.h"

#include <algorithm>

namespace topband {

SpotListRows::SpotListRows(Observer& observer, int capacity) : observer_(observer), capacity_(std::max(capacity, 1)) {}

void SpotListRows::upsert(std::uint64_t id, const SpotListRow& texts) {
    if (const auto row = rowOf(id)) {
        entries_[static_cast<std::size_t>(*row)].texts = texts;
        observer_.changed(*row);
        return;
    }
    while (size() >= capacity_) removeAt(size() - 1);
    observer_.beforeInsert(0);
    entries_.push_front({id, texts});
    observer_.afterInsert();
}

void SpotListRows::remove(std::span<const std::uint64_t> ids) {
    for (const std::uint64_t id : ids)
        if (const auto row = rowOf(id)) removeAt(*row);
}

std::optional<int> SpotListRows::rowOf(std::uint64_t id) const {
    const auto found = std::ranges::find(entries_, id, &SpotListEntry::id);
    if (found == entries_.end()) return std::nullopt;
    return static_cast<int>(found - entries_.begin());
}

void SpotListRows::removeAt(int row) {
    observer_.beforeRemove(row);
    entries_.erase(entries_.begin() + row);
    observer_.afterRemove();
}

}  // namespace topband
