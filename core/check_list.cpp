/*
 * Builds the check list for typed text from two call indexes: the logged calls, which followLog
 * rebuilds when the log's revision moves, and the check-file calls, set by setKnownCalls. Both
 * setters rerun matchLogToKnown, which flags the calls found in both indexes. With those flags,
 * check lists such a call only once, as worked. check lists worked matches, then partial matches
 * from the check file, then near misses one edit away when the typed text is in neither index. The
 * entries view calls held by the indexes.
 */
#include "core/check_list.h"

#include <algorithm>

#include "core/letter_case.h"

namespace topband {

std::string_view checkKindName(CheckKind kind) {
    switch (kind) {
        case CheckKind::Worked: return "worked";
        case CheckKind::Partial: return "partial";
        case CheckKind::NearMiss: return "n+1";
    }
    return "";
}

void CheckList::setKnownCalls(std::shared_ptr<const CallIndex> known) {
    known_ = std::move(known);
    matchLogToKnown();
}

void CheckList::followLog(const ContactLog& log) {
    // The first call always rebuilds, even at revision 0, because followsLog_ is still false.
    if (followsLog_ && log.revision() == logRevision_) return;
    std::vector<std::string> calls;
    calls.reserve(log.records().size());
    for (const Contact& contact : log.records()) calls.push_back(upperCased(contact.call));
    logged_ = CallIndex(std::move(calls));
    logRevision_ = log.revision();
    followsLog_ = true;
    matchLogToKnown();
}

void CheckList::matchLogToKnown() {
    // The flags are sized even without a check file, so check can index loggedKnown_ and
    // noneSkipped_ by any logged id.
    knownWorked_.assign(knownCallCount(), false);
    loggedKnown_.assign(logged_.size(), false);
    noneSkipped_.assign(logged_.size(), false);
    if (!known_) return;
    for (CallIndex::Id id = 0; id < logged_.size(); ++id) {
        if (const auto known = known_->find(logged_.call(id))) {
            knownWorked_[*known] = true;
            loggedKnown_[id] = true;
        }
    }
}

CheckResult CheckList::check(std::string_view typed, std::size_t limit) {
    CheckResult result;
    upper_.assign(typed);
    std::transform(upper_.begin(), upper_.end(), upper_.begin(), upperAscii);
    // One character or none gives an empty list with both counts 0.
    if (upper_.size() < 2) return result;
    const auto list = [&](std::string_view call, CheckKind kind) {
        if (result.shown.size() < limit) result.shown.push_back({call, kind, kind == CheckKind::Worked});
    };

    // Within each kind the calls that begin with the text come first: the operator usually
    // copies a call from its start.
    const auto listBeginningFirst = [&](const CallIndex& index, std::span<const CallIndex::Id> ids,
                                        const std::vector<bool>& skipped, CheckKind kind) {
        // Two passes over the same ids, each in index order: first the calls that begin with the
        // text, then the rest. For "K1", "K1AB" comes before "WK1X".
        for (const bool beginning : {true, false})
            for (const CallIndex::Id id : ids) {
                if (result.shown.size() >= limit) return;
                if (!skipped[id] && index.call(id).starts_with(upper_) == beginning) list(index.call(id), kind);
            }
    };
    const std::span<const CallIndex::Id> worked = logged_.containing(upper_, loggedScratch_);
    for (const CallIndex::Id id : worked)
        if (!loggedKnown_[id]) ++result.matches;
    listBeginningFirst(logged_, worked, noneSkipped_, CheckKind::Worked);
    if (known_) {
        const std::span<const CallIndex::Id> partial = known_->containing(upper_, knownScratch_);
        result.matches += partial.size();
        // knownWorked_ used as skip flags drops check-file calls already listed as worked.
        listBeginningFirst(*known_, partial, knownWorked_, CheckKind::Partial);
    }

    const bool typedIsKnown = (known_ && known_->find(upper_)) || logged_.find(upper_);
    // An exact hit in either index ends the list, so nearMisses stays 0.
    if (typedIsKnown) return result;
    // Near misses that contain the typed text are listed above already.
    const auto near = [&](std::string_view call) { return call.find(upper_) == std::string_view::npos; };
    knownNear_.clear();
    loggedNear_.clear();
    if (known_) known_->oneEditFrom(upper_, knownNear_);
    logged_.oneEditFrom(upper_, loggedNear_);
    auto& calls = nearCalls_;
    calls.clear();
    for (const CallIndex::Id id : knownNear_)
        if (near(known_->call(id))) calls.emplace_back(known_->call(id), knownWorked_[id]);
    for (const CallIndex::Id id : loggedNear_)
        if (!loggedKnown_[id] && near(logged_.call(id))) calls.emplace_back(logged_.call(id), true);
    // Pairs sort by call text first, so near misses are listed alphabetically.
    std::sort(calls.begin(), calls.end());
    // The count is taken before the limit trims the listing.
    result.nearMisses = calls.size();
    for (const auto& [call, inLog] : calls)
        if (result.shown.size() < limit) result.shown.push_back({call, CheckKind::NearMiss, inLog});
    return result;
}

}  // namespace topband
