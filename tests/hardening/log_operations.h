#pragma once
// The log operations of the main window without the window: the commit is the program's own
// storeContact; the edit and the delete store the changed records as the main window does.
#include <random>
#include <vector>

#include "core/contact_log.h"
#include "core/folders.h"
#include "core/logbook.h"
#include "platform/files.h"

namespace topband::testing {

// The changed records as the edit window and the delete button store them: written to the file
// first, kept in memory only when that worked, then the whole log loaded again.
IoResult storeRecords(Logbook& logbook, const Folders& folders, Files& files, std::vector<Contact> records);

// A contact as an operator might log it: a W/VE station with a section of the table, or now and
// then a DX station without one.
Contact randomContact(std::mt19937_64& random, const SectionTable& sections);

}  // namespace topband::testing
