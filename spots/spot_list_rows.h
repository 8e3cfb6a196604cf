#pragma once
// The rows of the main window's spot list without the window: newest first, at most
// kSpotListMaxRows, each keyed by the id of the stored spot it shows, so that a row keeps its
// identity while rows come and go around it. A list model follows every change through an
// observer, told before and after, as Qt's models must tell their views.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "spots/spot_list.h"

namespace topband {

struct SpotListEntry {
    std::uint64_t id = 0;
    SpotListRow texts;
};

class SpotListRows {
public:
    class Observer {
    public:
        virtual void beforeInsert(int row) = 0;
        virtual void afterInsert() = 0;
        virtual void beforeRemove(int row) = 0;
        virtual void afterRemove() = 0;
        virtual void changed(int row) = 0;

    protected:
        ~Observer() = default;
    };

    explicit SpotListRows(Observer& observer, int capacity = kSpotListMaxRows);

    // The row of `id` takes `texts` where it stands; an id not listed goes on top, the oldest
    // row leaving first when the list is full.
    void upsert(std::uint64_t id, const SpotListRow& texts);
    // Removes the rows of the ids listed; ids not listed are passed over.
    void remove(std::span<const std::uint64_t> ids);

    int size() const { return static_cast<int>(entries_.size()); }
    // Row 0 is the newest; `row` must be below size().
    const SpotListEntry& at(int row) const { return entries_[static_cast<std::size_t>(row)]; }
    std::optional<int> rowOf(std::uint64_t id) const;

private:
    void removeAt(int row);

    Observer& observer_;
    const int capacity_;
    std::deque<SpotListEntry> entries_;
};

// How many spots wait above the rows in view. The list follows the newest spots while it is at
// its top and nobody holds it; once the operator scrolls away, or holds the pointer or a button
// over it, new rows go in above the rows in view and are counted here until the operator has
// seen them. They are always the top rows of the list, the newest first.
class NewerSpotsWaiting {
public:
    // `count` rows went in on top, above the first row in view.
    void arrivedAbove(int count) { waiting_ += count; }
    // Row `row` left the list: one fewer waits when it was one of them.
    void removed(int row) { waiting_ -= row < waiting_ ? 1 : 0; }
    // The list shows `firstInView` as its first row: the rows from there down are seen.
    void shownFrom(int firstInView) { waiting_ = std::min(waiting_, firstInView); }
    int waiting() const { return waiting_; }

private:
    int waiting_ = 0;
};

}  // namespace topband
