// Log.txt as read at start: a log that reads is written again record by record, and the
// written log reads back to the same contacts and writes the same bytes.
#include <string>
#include <vector>

#include "core/log_file.h"
#include "fuzz/fuzz_input.h"

namespace {

std::string written(const std::vector<topband::Contact>& records) {
    std::string content;
    for (const topband::Contact& contact : records) {
        const auto line = topband::formatLogRecord(contact);
        topband::fuzz::require(line.has_value(), "every contact read can be written");
        content += *line;
    }
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using topband::fuzz::require;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto records = topband::parseLog(content, error);
    if (!records) {
        require(!error.empty(), "a refused log says why");
        return 0;
    }
    require(records->size() <= static_cast<std::size_t>(topband::MaxContacts), "a log holds at most MaxContacts");
    const std::string once = written(*records);
    std::string errorAgain;
    const auto again = topband::parseLog(once, errorAgain);
    require(again.has_value(), "a written log reads back");
    require(*again == *records, "a written log reads back to the same contacts");
    require(written(*again) == once, "a log written again is the same");
    return 0;
}
