// ADIFCnt.txt, the DXCC table an operator may replace: a table that reads is written again and
// reads back the same, and every name of it finds a number.
#include <string>

#include "core/number_text.h"
#include "core/record_file.h"
#include "fuzz/fuzz_input.h"
#include "reports/dxcc_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    std::string error;
    const auto table = parseDxccTable(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!table) {
        require(!error.empty(), "a refused table says why");
        return 0;
    }
    require(table->entries().size() <= MaxDxccEntries, "a table holds at most MaxDxccEntries");
    RecordWriter writer;
    for (const DxccEntry& entry : table->entries()) {
        require(!entry.name.empty(), "no name is empty");
        table->numberOf(entry.name);
        writer.text(entry.name).integer(entry.number).endRecord();
    }
    require(writer.ok(), "a table that reads can be written");
    std::string errorAgain;
    const auto again = parseDxccTable(writer.content(), errorAgain);
    require(again && again->entries() == table->entries(), "a written table reads back the same");
    return 0;
}
