/*
 * Pure rules for the entry fields, with no widgets: a character filter and a length for each
 * field, the test of when a call is complete, where each typed key goes, the commit's
 * required-field checks and country completion from the prefix table. completeCall drives two
 * things: entryKeyDecision passes a digit on once the call is complete, and typeableCall refuses
 * calls that this passing would have split. fieldCharacter is the one filter behind fieldKey and
 * behind the final Type decision.
 */
#include "mainwin/entry_rules.h"

#include "core/letter_case.h"
#include "core/prefix_file.h"
#include "core/prefix_lookup.h"
#include "core/worked_countries.h"
#include "window/key_codes.h"

namespace topband {
namespace {

constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool isCapital(char16_t c) { return c >= u'A' && c <= u'Z'; }
// What a quoted record can hold: printable ASCII but the double quote.
constexpr bool isPrintableAscii(char16_t c) { return c >= u' ' && c < 0x7F && c != u'"'; }
constexpr char16_t capital(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

KeyDecision type(int key) { return {KeyAction::Type, key, kToNone}; }
KeyDecision passOn(int key, std::uint8_t target) { return {KeyAction::PassOn, key, target}; }
KeyDecision action(KeyAction what) { return {what, kNoKey, kToNone}; }

// Compares the cursor with the byte length of the text; the two agree because the fields admit
// only ASCII characters.
bool atEndWithoutSelection(const FieldView& view) {
    return !view.hasSelection && view.cursor == static_cast<int>(view.text.size());
}

}  // namespace

char16_t fieldCharacter(EntryField field, char16_t c) {
    switch (field) {
        case EntryField::Call: {
            const char16_t upper = capital(c);
            return isCapital(upper) || isDigit(upper) || upper == u'/' ? upper : 0;
        }
        case EntryField::ReportReceived:
        case EntryField::ReportSent: return isDigit(c) ? c : 0;
        case EntryField::Section: {
            const char16_t upper = capital(c);
            return isCapital(upper) || isDigit(upper) ? upper : 0;
        }
        case EntryField::Country: return isPrintableAscii(c) ? c : 0;
        case EntryField::PostContestTime: return isDigit(c) || c == u':' ? c : 0;
        case EntryField::PostContestDate: return isDigit(c) || c == u'/' ? c : 0;
    }
    return 0;
}

int fieldKey(EntryField field, int keyAscii) {
    // Backspace is let through ahead of the field's character rule; zero, negative codes and codes
    // beyond one UTF-16 unit cannot be narrowed to char16_t and are dropped.
    if (keyAscii == kBackspace) return keyAscii;
    if (keyAscii <= 0 || keyAscii > 0xFFFF) return kNoKey;
    return fieldCharacter(field, static_cast<char16_t>(keyAscii));
}

void Capital(int& keyAscii) { keyAscii = capitalKey(keyAscii); }

// Scanning starts at the second character, so a leading digit never counts. Any character below
// '0', the slash among them, makes the call incomplete. Example: K1A gives lastDigit 1 with size
// 3, so it is complete; K1 is too short and K1AB2 ends in its digit, so neither is.
bool completeCall(std::string_view call) {
    int lastDigit = -1;
    for (std::size_t i = 1; i < call.size(); ++i) {
        const char c = call[i];
        if (c < '0') return false;
        if (c <= '9') lastDigit = static_cast<int>(i);
    }
    return call.size() > 2 && lastDigit >= 1 && lastDigit < static_cast<int>(call.size()) - 1;
}

KeyDecision entryKeyDecision(EntryField field, int keyAscii, const FieldView& view) {
    if (keyAscii == kEnter) return action(KeyAction::Commit);
    if (keyAscii == kEscape) return action(KeyAction::ClearEntry);
    switch (field) {
        case EntryField::Call:
            // A digit passes on only when typed at the end with nothing selected; typed inside the
            // call or over a selection it stays in the call, so W1AW then 5 sends the 5 to the
            // report received.
            if (isDigitKey(keyAscii) && atEndWithoutSelection(view) && completeCall(view.text))
                return passOn(keyAscii, kToReportReceived);
            break;
        case EntryField::ReportReceived:
            if (keyAscii > '9') return passOn(keyAscii, kToSection);
            break;
        case EntryField::Section:
            // Digits and the printable signs below '9' go on to the report sent, the double quote
            // excepted, so a typed digit never stays in the section.
            if (keyAscii > kBlank && keyAscii <= '9' && keyAscii != kQuote) return passOn(keyAscii, kToReportSent);
            break;
        case EntryField::ReportSent:
            // The passed-on letter is upper-cased here because the country's character rule keeps
            // case as typed.
            if (keyAscii > '9') return passOn(capitalKey(keyAscii), kToCountry);
            break;
        case EntryField::Country:
            // Inside a country name a blank is part of it.
            if (keyAscii == kBlank && view.cursor != 0) return type(keyAscii);
            break;
        case EntryField::PostContestTime:
        case EntryField::PostContestDate: break;
    }
    if (keyAscii == kBlank) return action(KeyAction::MoveOn);
    // Everything else goes through the field's character filter; a dropped key comes out as Type
    // with no character.
    return type(fieldKey(field, keyAscii));
}

int fieldLength(EntryField field) {
    switch (field) {
        case EntryField::Call: return 12;
        case EntryField::ReportReceived:
        case EntryField::ReportSent: return 3;
        case EntryField::Section: return 6;
        case EntryField::Country: return static_cast<int>(MaxCountryLength);
        case EntryField::PostContestTime: return 5;
        case EntryField::PostContestDate: return 10;
    }
    return 0;
}

// Each prefix that ends just before a digit is tried: if that prefix is already complete, the
// entry would have sent the digit to the report. Example: in W1AW5 the prefix W1AW before the 5 is
// complete, so the result is false; W1AW alone passes.
bool typeableCall(std::string_view call) {
    if (call.size() > static_cast<std::size_t>(fieldLength(EntryField::Call))) return false;
    for (std::size_t end = 1; end < call.size(); ++end)
        if (call[end] >= '0' && call[end] <= '9' && completeCall(call.substr(0, end))) return false;
    return true;
}

bool needsCountry(std::string_view call) { return !isMobileAtSeaOrInAir(call); }

std::string storedCountry(std::string_view call, std::string_view country) {
    return needsCountry(call) ? std::string(country) : std::string();
}

std::optional<MissingField> missingEntryField(const EntryFields& fields, const PrefixTable& table) {
    const bool needsSection = isWVeCountry(fields.country) && fields.section.empty();
    // "Not Found" is what the lookup shows for an unknown prefix, and text the table does not
    // know as a country ("559" typed on past the report) would count as a multiplier.
    const bool unknownCountry = table.PrefixCount() > 0 && table.countryRow(fields.country) == nullptr;
    const bool countryMissing =
        needsCountry(fields.call) &&
        (fields.country.empty() || equalsIgnoringCase(fields.country, kNotFound) || unknownCountry);
    // The last failing check wins, so the report sent outranks the country, the country the call,
    // the call the report received, and that the section. Example: a two-letter call with no
    // report sent is reported as Need Report Sent!.
    const struct {
        bool fails;
        MissingField missing;
    } checks[] = {
        {needsSection, {"Need Section!", EntryField::Section}},
        {fields.reportReceived.empty(), {"Report Received!", EntryField::ReportReceived}},
        {fields.call.size() < 3, {"Need Call Sign!", EntryField::Call}},
        {countryMissing, {"Need Country!", EntryField::Country}},
        {fields.reportSent.empty(), {"Need Report Sent!", EntryField::ReportSent}},
    };
    std::optional<MissingField> last;
    for (const auto& check : checks)
        if (check.fails) last = check.missing;
    return last;
}

std::optional<CountryCompletion> completeCountry(const PrefixTable& table, std::string_view typed) {
    if (typed.empty()) return std::nullopt;
    // Rows are numbered from 1; walking down from PrefixCount makes the last matching row the one
    // found.
    for (int rowNumber = table.PrefixCount(); rowNumber >= 1; --rowNumber) {
        const PrefixRow& row = table.row(rowNumber);
        if (startsWithIgnoringCase(row.country, typed))
            return CountryCompletion{row.country, typed.size(), table.countryRow(row.country)};
    }
    return std::nullopt;
}

bool countryStartsAfresh(const FieldView& view) { return view.text.empty() || view.cursor == 0; }

}  // namespace topband
