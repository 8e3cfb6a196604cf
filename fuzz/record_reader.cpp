// The quoted-field record reader on any bytes, asked for the kinds of field that a script at
// the front of the input names. What it reads is written back and must read back the same,
// record for record.
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/record_file.h"
#include "fuzz/fuzz_input.h"

namespace topband::fuzz {
namespace {

enum class FieldKind { Text, Number, Integer, Truth };
using Value = std::variant<std::string, double, std::int64_t, bool>;
struct Field {
    Value value;
    bool endsLine;
};

constexpr std::size_t kMaxScript = 8;
constexpr std::int64_t kLow = -100000;
constexpr std::int64_t kHigh = 100000;

std::optional<Value> readOne(RecordReader& reader, FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            if (auto v = reader.text()) return *v;
            return std::nullopt;
        case FieldKind::Number:
            if (auto v = reader.number()) return *v;
            return std::nullopt;
        case FieldKind::Integer:
            if (auto v = reader.integer(kLow, kHigh)) return *v;
            return std::nullopt;
        case FieldKind::Truth:
            if (auto v = reader.truth()) return *v;
            return std::nullopt;
    }
    return std::nullopt;
}

struct Read {
    std::vector<Field> fields;
    bool failed = false;
};

// Reads until the content ends or a field fails.
Read readAll(std::string_view content, const std::vector<FieldKind>& script) {
    RecordReader reader(content);
    Read read;
    std::vector<Field>& fields = read.fields;
    int lastLine = 0;
    while (!reader.atEnd()) {
        const auto value = readOne(reader, script[fields.size() % script.size()]);
        if (!value) {
            read.failed = true;
            require(!reader.error().empty(), "a failed read says why");
            break;
        }
        require(reader.error().empty(), "a good read leaves no error");
        require(reader.line() >= lastLine, "fields come in line order");
        lastLine = reader.line();
        if (const auto* text = std::get_if<std::string>(&*value))
            require(text->find_first_of("\r\n") == std::string::npos, "a text field holds no line end");
        fields.push_back({*value, reader.lineEnded()});
        require(fields.size() <= content.size() + 1, "at most one field per byte");
    }
    return read;
}

// The fields as the writer puts them, one record a line; nothing when one cannot be written.
std::optional<std::string> written(const std::vector<Field>& fields) {
    RecordWriter writer;
    for (const Field& field : fields) {
        if (const auto* text = std::get_if<std::string>(&field.value)) writer.text(*text);
        if (const auto* number = std::get_if<double>(&field.value)) {
            // The files store single precision; a value beyond it is no value of theirs.
            if (std::fabs(*number) > FLT_MAX) return std::nullopt;
            writer.number(static_cast<float>(*number));
        }
        if (const auto* whole = std::get_if<std::int64_t>(&field.value)) writer.integer(*whole);
        if (const auto* truth = std::get_if<bool>(&field.value)) writer.truth(*truth);
        if (field.endsLine) writer.endRecord();
    }
    if (!writer.ok()) return std::nullopt;
    return writer.content();
}

bool sameValue(const Value& first, const Value& again) {
    if (const auto* number = std::get_if<double>(&first))
        return static_cast<float>(*number) == static_cast<float>(std::get<double>(again));
    return first == again;
}

}  // namespace
}  // namespace topband::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace topband;
    using namespace topband::fuzz;
    FuzzInput input(data, size);
    std::vector<FieldKind> script;
    const std::size_t length = 1 + input.byte() % kMaxScript;
    for (std::size_t i = 0; i < length; ++i) script.push_back(static_cast<FieldKind>(input.byte() % 4));

    std::vector<Field> fields = readAll(input.rest(), script).fields;
    // The writer closes the record that a failure cut short.
    if (!fields.empty()) fields.back().endsLine = true;
    const auto content = written(fields);
    if (!content) return 0;
    const Read readAgain = readAll(*content, script);
    const std::vector<Field>& again = readAgain.fields;
    require(!readAgain.failed, "what was written reads back");
    require(again.size() == fields.size(), "as many fields read back as were written");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        require(sameValue(fields[i].value, again[i].value), "every value reads back the same");
        require(fields[i].endsLine == again[i].endsLine, "every record reads back as one line");
    }
    require(written(again) == content, "a record written again is the same");
    return 0;
}
