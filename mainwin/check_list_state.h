#pragma once
// What the main window keeps for the check list and the call history between keys.
#include <QString>
#include <future>
#include <string>

#include "core/call_history.h"
#include "core/check_file.h"
#include "core/check_list.h"

namespace topband {

// The settings-store key of Options > Call History Section: "1" on, anything else off.
inline constexpr const char* kCallHistorySetting = "CallHistorySection";

struct CheckListState {
    CheckList list;
    // Read off the user-interface thread at start; taken once ready.
    std::future<LoadedCheckFile> loading;
    std::string source;  // what the heading's tool tip says of the file
    // The counts of the text last checked, for Alt+K.
    std::string checked;
    std::size_t matches = 0;
    std::size_t nearMisses = 0;

    CallHistory history;
    bool historyOn = false;
    // The section the history put into the section field, shown as such until the operator
    // types over it or confirms it by moving on.
    bool offering = false;
    bool settingOffer = false;
};

}  // namespace topband
