/*
 * Reads the record files field by field into typed values and writes records back as text.
 * RecordReader holds a view of the caller's content, a byte position, the current line and a flag
 * set when a comma has promised one more field; every typed read goes through nextField, which
 * notes the field's line before the value is converted. Only the first error is kept, and every
 * read after it returns nothing, so a caller may read a whole record and check error() once.
 * RecordWriter appends fields to one string with commas between them until endRecord closes the
 * record with CR LF.
 */
#include "core/record_file.h"

#include "core/letter_case.h"
#include "core/number_text.h"

namespace topband {
namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A field as the messages quote it. Built by appending: GCC 12 warns falsely (-Wrestrict) about
// a string literal added in front of a std::string in optimised builds.
std::string quoted(std::string_view field) {
    std::string text;
    text.reserve(field.size() + 2);
    text += '"';
    text += field;
    text += '"';
    return text;
}

}  // namespace

// The reader knows no escapes: a double quote would end the field early, and CR or LF would end
// the record. Any one of the three makes the value unfit.
bool fitsQuotedField(std::string_view value) { return value.find_first_of("\"\r\n") == std::string_view::npos; }

std::string_view withoutByteOrderMark(std::string_view content) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    // Only a mark at the very start is removed. substr on content shorter than the mark just
    // yields that shorter text, so empty or short content comes back whole.
    return content.substr(0, kMark.size()) == kMark ? content.substr(kMark.size()) : content;
}

void RecordReader::skipBlanks() {
    while (pos_ < content_.size() && isBlank(content_[pos_])) ++pos_;
}

// Consumes lines holding nothing but blanks and counts each one; a CR LF pair counts as one line
// end, as does a lone CR or LF. It stops after the blanks that lead the first line with text.
void RecordReader::skipEmptyLines() {
    for (;;) {
        skipBlanks();
        if (pos_ >= content_.size() || !isLineEnd(content_[pos_])) return;
        if (content_[pos_] == '\r' && pos_ + 1 < content_.size() && content_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++currentLine_;
    }
}

bool RecordReader::fail(std::string why) { return failAt(currentLine_, std::move(why)); }

bool RecordReader::failAt(int line, std::string why) {
    // The first failure is kept, so a conversion error raised after a reading error cannot hide
    // the cause. It returns false so that callers can pass the failure on.
    if (error_.empty()) error_ = "line " + std::to_string(line) + ": " + std::move(why);
    return false;
}

bool RecordReader::atEnd() {
    // After a trailing comma one more field is owed, so the content is not at its end even if
    // nothing follows. "a," therefore still yields an empty last field.
    if (fieldExpected_) return false;
    skipEmptyLines();
    return pos_ >= content_.size();
}

std::optional<std::string_view> RecordReader::nextField() {
    if (!error_.empty()) return std::nullopt;
    // Right after a comma the field sits on the same line, so only blanks are skipped and "a,,b"
    // gives an empty middle field. At the start of a record empty lines are passed over. Content
    // running out there counts as a broken record, which is why callers check atEnd() first.
    if (fieldExpected_) {
        skipBlanks();
    } else {
        skipEmptyLines();
        if (pos_ >= content_.size()) {
            fail("the file ends inside a record");
            return std::nullopt;
        }
    }
    fieldExpected_ = false;
    fieldLine_ = currentLine_;
    std::string_view field;
    // A quoted field runs to the next quote. Meeting a line end or the end of content first is an
    // error, because a field cannot span lines.
    if (pos_ < content_.size() && content_[pos_] == '"') {
        const std::size_t start = pos_ + 1;
        std::size_t end = start;
        while (end < content_.size() && content_[end] != '"' && !isLineEnd(content_[end])) ++end;
        if (end >= content_.size() || content_[end] != '"') {
            fail("a quoted field has no closing quote");
            return std::nullopt;
        }
        field = content_.substr(start, end - start);
        pos_ = end + 1;
        skipBlanks();
        // After the closing quote only blanks may come before the comma or line end, so "ab"c
        // fails rather than being joined.
        if (pos_ < content_.size() && content_[pos_] != ',' && !isLineEnd(content_[pos_])) {
            fail("unexpected text after a quoted field");
            return std::nullopt;
        }
    } else {
        const std::size_t start = pos_;
        while (pos_ < content_.size() && content_[pos_] != ',' && !isLineEnd(content_[pos_])) ++pos_;
        field = trimBlanks(content_.substr(start, pos_ - start));
    }
    // A comma owes a further field. A line end, with CR LF taken as one, closes the record and
    // moves on a line. At the end of content neither happens, so the last record needs no line
    // end.
    if (pos_ < content_.size() && content_[pos_] == ',') {
        ++pos_;
        fieldExpected_ = true;
    } else if (pos_ < content_.size()) {
        if (content_[pos_] == '\r' && pos_ + 1 < content_.size() && content_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++currentLine_;
    }
    return field;
}

std::optional<std::string> RecordReader::text() {
    const auto field = nextField();
    if (!field) return std::nullopt;
    return std::string(*field);
}

std::optional<double> RecordReader::number() {
    const auto field = nextField();
    if (!field) return std::nullopt;
    const auto value = parseNumber(*field);
    // The message names the field's own line, because currentLine_ may already have moved past
    // that field's line end.
    if (!value) failAt(fieldLine_, quoted(*field) + " is not a number");
    return value;
}

std::optional<std::int64_t> RecordReader::integer(std::int64_t low, std::int64_t high) {
    const auto field = nextField();
    if (!field) return std::nullopt;
    const auto value = parseInteger(*field, low, high);
    if (!value)
        failAt(fieldLine_,
               quoted(*field) + " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

std::optional<bool> RecordReader::truth() {
    const auto field = nextField();
    if (!field) return std::nullopt;
    // Case is ignored, so #true# reads as true. Any other text, an empty field included, is an
    // error.
    if (equalsIgnoringCase(*field, "#TRUE#")) return true;
    if (equalsIgnoringCase(*field, "#FALSE#")) return false;
    failAt(fieldLine_, quoted(*field) + " is not #TRUE# or #FALSE#");
    return std::nullopt;
}

void RecordWriter::separate() {
    if (recordStarted_) content_ += ',';
    recordStarted_ = true;
}

RecordWriter& RecordWriter::text(std::string_view value) {
    // Only the first unfit value is kept, yet it is still written out, so callers check ok()
    // before using content().
    if (!fitsQuotedField(value) && refused_.empty()) refused_ = std::string(value);
    separate();
    content_ += '"';
    content_ += value;
    content_ += '"';
    return *this;
}

RecordWriter& RecordWriter::number(float value) {
    separate();
    content_ += formatNumber(value);
    return *this;
}

RecordWriter& RecordWriter::integer(std::int64_t value) {
    separate();
    content_ += formatInteger(value);
    return *this;
}

RecordWriter& RecordWriter::truth(bool value) {
    separate();
    content_ += value ? "#TRUE#" : "#FALSE#";
    return *this;
}

RecordWriter& RecordWriter::endRecord() {
    // Resets the comma state so the next field begins a fresh record. An endRecord with no fields
    // writes an empty line, which the reader skips.
    content_ += "\r\n";
    recordStarted_ = false;
    return *this;
}

}  // namespace topband
