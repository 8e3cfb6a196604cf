#include "core/log_file.h"

#include <algorithm>
#include <array>

#include "core/contact_frequency.h"
#include "core/record_file.h"

namespace topband {
namespace {

constexpr const char* kRefusedField =
    "A field holds a double quote, a line break or another control character and cannot be stored";
constexpr int kLogFields = 7;
// The frequency follows the seven fields when the contact has one.
constexpr int kLogFieldsWithFrequency = 8;

std::string lineFieldCount(int fields) {
    return "the line holds " + std::to_string(fields) + (fields == 1 ? " field" : " fields") + ", not " +
           std::to_string(kLogFields) + " or " + std::to_string(kLogFieldsWithFrequency);
}

// The fields in file order, for a record being read or written.
template <typename C>
auto fieldsOf(C& c) {
    return std::array{&c.call, &c.reportReceived, &c.section, &c.reportSent, &c.country, &c.date, &c.time};
}

// The first control character of a field (below 32, or 127); nothing when it holds none. The
// entry fields take none, so one in a stored record is damage: a NUL cuts the text it stands in.
std::optional<int> controlCharacter(std::string_view field) {
    for (const char c : field) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) return code;
    }
    return std::nullopt;
}

// A record the log can hold and read back: no field with a double quote or a control character,
// and a frequency, when there is one, that reads back as one.
bool storable(const Contact& c) {
    return std::ranges::all_of(fieldsOf(c),
                               [](const std::string* field) {
                                   return field->find('"') == std::string::npos && !controlCharacter(*field);
                               }) &&
           (c.frequency.empty() || frequencyTenths(c.frequency));
}

void writeRecord(RecordWriter& writer, const Contact& c) {
    for (const std::string* field : fieldsOf(c)) writer.text(*field);
    if (!c.frequency.empty()) writer.text(c.frequency);
    writer.endRecord();
}

}  // namespace

std::optional<std::vector<Contact>> parseLog(std::string_view content, std::string& error) {
    content = withoutByteOrderMark(content);
    RecordReader reader(content);
    std::vector<Contact> records;
    // One record a line at most: reserving up front spares a full log many reallocations.
    const auto lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1;
    records.reserve(std::min(lines, static_cast<std::size_t>(MaxContacts)));
    const auto refuse = [&](const std::string& why) {
        error = "record " + std::to_string(records.size() + 1) + ", " + why;
        return std::nullopt;
    };
    const auto refuseLine = [&](const std::string& why) {
        return refuse("line " + std::to_string(reader.line()) + ": " + why);
    };
    while (!reader.atEnd()) {
        Contact c;
        int fields = 0;
        for (std::string* field : fieldsOf(c)) {
            // A record is one line: a line that ends early is refused rather than completed from
            // the next line, which would shift every later record.
            if (fields > 0 && reader.lineEnded()) return refuseLine(lineFieldCount(fields));
            auto value = reader.text();
            if (!value) return refuse(reader.error());
            // A quoted field cannot hold a quote, so this one stood bare in the line.
            if (value->find('"') != std::string::npos)
                return refuseLine("field " + std::to_string(fields + 1) + " holds a double quote");
            if (const auto code = controlCharacter(*value))
                return refuseLine(
                    "field " + std::to_string(fields + 1) + " holds the control character " + std::to_string(*code));
            *field = std::move(*value);
            if (++fields == 1 && records.size() >= static_cast<std::size_t>(MaxContacts))
                return refuseLine("a log holds at most " + std::to_string(MaxContacts) + " records");
        }
        if (!reader.lineEnded()) {
            auto frequency = reader.text();
            if (!frequency) return refuse(reader.error());
            if (!frequencyTenths(*frequency)) return refuseLine("field 8 is not a frequency in kHz such as 1832.5");
            c.frequency = std::move(*frequency);
            ++fields;
        }
        while (!reader.lineEnded()) {
            if (!reader.text())
                return refuseLine("the line holds more than " + std::to_string(kLogFieldsWithFrequency) + " fields");
            ++fields;
        }
        if (fields > kLogFieldsWithFrequency) return refuseLine(lineFieldCount(fields));
        records.push_back(std::move(c));
    }
    return records;
}

std::optional<std::string> formatLogRecord(const Contact& contact) {
    if (!storable(contact)) return std::nullopt;
    RecordWriter writer;
    writeRecord(writer, contact);
    return writer.content();
}

IoResult appendToLog(Files& files, const std::string& path, const Contact& contact) {
    auto line = formatLogRecord(contact);
    if (!line) return IoResult::failure(kRefusedField);
    const auto last = files.lastByte(path);
    if (last && *last != '\n') line->insert(0, "\r\n");
    return files.appendSynced(path, *line);
}

IoResult rewriteLog(Files& files, const std::string& path, const std::vector<Contact>& records) {
    if (!std::ranges::all_of(records, storable)) return IoResult::failure(kRefusedField);
    RecordWriter writer;
    for (const Contact& c : records) writeRecord(writer, c);
    return files.replaceAtomically(path, writer.content());
}

}  // namespace topband
