#pragma once
// The check list of the call being typed: the calls already in the log that contain the typed
// text, then the check file's other calls that contain it, then, when the typed call is known
// to neither, the calls one character away from it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/call_index.h"
#include "core/contact_log.h"

namespace topband {

enum class CheckKind { Worked, Partial, NearMiss };

// "worked", "partial" or "n+1".
std::string_view checkKindName(CheckKind kind);

struct CheckEntry {
    std::string_view call;  // held by the check list; valid until its next change
    CheckKind kind;
    bool worked = false;  // in the log: every Worked entry, and a near miss the log holds
};

struct CheckResult {
    // Worked first, then partial, then near misses; within each the calls that begin with the
    // text first, then in alphabetical order.
    std::vector<CheckEntry> shown;
    std::size_t matches = 0;     // every call that contains the typed text, worked or not
    std::size_t nearMisses = 0;  // every call one character away, when the typed call is unknown
};

class CheckList {
public:
    // The check file's calls; may be set later (the file is read while the window starts).
    void setKnownCalls(std::shared_ptr<const CallIndex> known);
    bool hasKnownCalls() const { return known_ && known_->size() > 0; }
    std::size_t knownCallCount() const { return known_ ? known_->size() : 0; }

    // The calls of `log`, read again only when the log has changed since the last call.
    void followLog(const ContactLog& log);

    // The list for the text typed (any letter case): nothing below two characters. At most
    // `limit` entries are listed; the counts are of all.
    CheckResult check(std::string_view typed, std::size_t limit);

private:
    std::shared_ptr<const CallIndex> known_;
    CallIndex logged_;
    std::uint64_t logRevision_ = 0;
    bool followsLog_ = false;
    // For each check-file call, whether it is in the log; for each logged call, whether the check
    // file has it.
    std::vector<bool> knownWorked_;
    std::vector<bool> loggedKnown_;
    std::vector<bool> noneSkipped_;
    void matchLogToKnown();
    // Kept from key to key so that typing allocates nothing.
    std::string upper_;
    std::vector<CallIndex::Id> knownScratch_;
    std::vector<CallIndex::Id> loggedScratch_;
    std::vector<CallIndex::Id> knownNear_;
    std::vector<CallIndex::Id> loggedNear_;
    std::vector<std::pair<std::string_view, bool>> nearCalls_;  // each with whether it is worked
};

}  // namespace topband
