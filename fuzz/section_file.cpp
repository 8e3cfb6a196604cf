// sections.txt, the section table an operator may edit: a table that reads is written again
// and reads back the same, and every section of it is found by its abbreviation.
#include <string>

#include "core/letter_case.h"
#include "core/record_file.h"
#include "core/section_file.h"
#include "fuzz/fuzz_input.h"

// A table that fails to parse is checked only for giving no sections; one that parses is checked
// section by section, written out and parsed again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using fuzz::require;
    const SectionFileRecords read = parseSectionFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.error.empty()) {
        require(read.sections.empty(), "a damaged table gives no sections");
        return 0;
    }
    require(!read.sections.empty() && read.sections.size() <= static_cast<std::size_t>(MaxSections),
            "a table holds 1 to MaxSections sections");
    // Built once from every section read, so each lookup below searches the whole table rather
    // than only the sections before it.
    const SectionTable table(read.sections);
    RecordWriter writer;
    for (std::size_t i = 0; i < read.sections.size(); ++i) {
        const Section& s = read.sections[i];
        require(!s.abbreviation.empty() && s.abbreviation.size() <= MaxSectionAbbrLength, "abbreviations fit");
        require(s.name.size() <= MaxSectionNameLength, "names fit");
        require(canonicalSectionGroup(s.group) == s.group, "groups are spelled as in the table");
        // find counts from 1, so the section at index 0 must come back as 1. It is asked with the
        // abbreviation upper-cased, and two sections sharing an abbreviation cannot both pass,
        // since find returns one position.
        require(table.find(upperCased(s.abbreviation)) == static_cast<int>(i) + 1, "each abbreviation finds its own");
        // One record per section, in file order: abbreviation, name, then group.
        writer.text(s.abbreviation).text(s.name).text(s.group).endRecord();
    }
    require(writer.ok(), "a table that reads can be written");
    const SectionFileRecords again = parseSectionFile(writer.content());
    // The error and the sections are both compared, so the written text must parse without
    // complaint and give equal sections in the same order.
    require(again.error.empty() && again.sections == read.sections, "a written table reads back the same");
    return 0;
}
