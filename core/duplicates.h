#pragma once
// Duplicate checks of the call field: the full check when the field is left or a contact is
// committed, the list of logged calls that begin with what is being typed, and the hold of
// the keys typed after a duplicate.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/contact_log.h"

namespace topband {

struct Duplicate {
    int recordNumber = 0;
    std::string message;  // "Duplicate K1ABC CT 2026/12/05 22:01:07  Rec#  12"
};

// The first contact logged with the call in the field, letter case aside, and the message
// line that names it; nothing when the call is new.
std::optional<Duplicate> findDuplicate(const ContactLog& log, std::string_view callField);

struct PartialDupeResult {
    std::string list;     // the calls for the partial list, newest match first; empty when none
    std::string message;  // the new text of the message line
    bool beep = false;
};

// One key typed into the call field. `fieldBeforeKey` is the field's text without the key,
// `key` the key's character code after upper-casing (0 when the key was consumed). Only
// the characters "." to "Z" build a list, and the list stops growing once it is longer
// than 100 characters.
PartialDupeResult partialDupeScan(const ContactLog& log, std::string_view fieldBeforeKey, int key, bool partialDupesOn);

// The keys typed after a duplicate. The operator is usually still typing the duplicate's
// exchange when it is found, so for three seconds every key is dropped; once a key has been
// dropped, keys go on being dropped up to and including the next Enter or Esc, however long
// that takes, so the tail of that exchange can never become a call. After that Enter or Esc,
// or a quiet hold, keys are taken at once.
class DupeTypeAhead {
public:
    static constexpr std::int64_t kHoldMs = 3000;
    static constexpr std::size_t kShownLimit = 40;  // dropped characters named on the message line

    // A duplicate of `call` was found at `nowMs` on the monotonic clock.
    void start(std::string call, std::int64_t nowMs);
    // Whether `key` (a character code) typed at `nowMs` is dropped.
    bool drops(int key, std::int64_t nowMs);
    // Whether a hold or a drop is running.
    bool active() const { return active_; }
    // "Dupe: K1ABC — dropped 599CT599", once something has been dropped.
    std::string message() const;

private:
    bool active_ = false;
    bool dropping_ = false;
    std::int64_t foundMs_ = 0;
    std::string call_;
    std::string dropped_;
};

}  // namespace topband
