/*
 * Builds the hardening tests' descriptions of the four settings files. Each file has a draw and a
 * read. The draw makes random values, formats them with the program's own formatter, and pairs
 * that text with a call to the program's own writer. The read loads the file with the program's
 * reader and formats the values again. A test can then compare the drawn content with what reads
 * back. Values stay within what each format holds (quote-free text, bounded lengths, hundredths),
 * so a faithful round trip gives the same text.
 */
#include "tests/hardening/settings_files.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "core/file_names.h"
#include "cw/cw_settings_file.h"
#include "cw/winkey_settings_file.h"
#include "core/preferences_file.h"
#include "spots/spot_settings_file.h"

namespace topband::testing {
namespace {

using Random = std::mt19937_64;

// Both ends are included: between(r, 0, 1) gives 0 or 1 with equal odds.
int between(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

template <typename Item, std::size_t N>
const Item& oneOf(Random& random, const std::array<Item, N>& items) {
    // The index runs from 0 to N-1, so an empty array cannot be used; every array here has at
    // least three items.
    return items[static_cast<std::size_t>(between(random, 0, static_cast<int>(N) - 1))];
}

// Printable text a quoted field can hold, of `low` to `high` characters.
std::string text(Random& random, int low, int high) {
    // A length of zero gives an empty field, which every caller here allows.
    std::string value(static_cast<std::size_t>(between(random, low, high)), ' ');
    for (char& c : value) {
        // A double quote is drawn again because it would end the quoted field.
        do c = static_cast<char>(between(random, ' ', '~'));
        while (c == '"');
    }
    return value;
}

// A number in low..high as decimal text; digits(r, 5, 60) gives "5" to "60".
std::string digits(Random& random, int low, int high) { return std::to_string(between(random, low, high)); }

std::string call(Random& random) {
    static constexpr std::array<const char*, 6> kPrefixes = {"K", "W", "N", "AA", "VE", "KP4"};
    // A prefix, one digit and one to three letters; for example "KP4", then "7", then "QX" gives
    // KP47QX.
    std::string value = std::string(oneOf(random, kPrefixes)) + digits(random, 0, 9);
    for (int i = between(random, 1, 3); i > 0; --i) value += static_cast<char>(between(random, 'A', 'Z'));
    return value;
}

// Hundredths, which the file's number format keeps exactly.
float hundredths(Random& random, int largest) {
    // For 180, an integer from -18000 to 18000 divided by 100 gives -180.00 to 180.00 in steps of
    // 0.01.
    return static_cast<float>(between(random, -largest * 100, largest * 100)) / 100.0f;
}

// The file of `folder` whatever the letter case of its name, as the program finds it.
std::optional<std::string> readFile(const Files& files, const std::string& folder, const char* name,
                                    std::string& error) {
    // The existence check comes first so that a missing file gets its own message rather than
    // whatever readAll reports.
    const std::string path = pathInFolder(files, folder, name);
    if (!files.exists(path)) {
        error = "there is no " + std::string(name);
        return std::nullopt;
    }
    return files.readAll(path, error);
}

// The read-back of a file: the values in the file formatted anew, or nothing.
template <typename Values, typename Format>
std::optional<std::string> formatted(const std::optional<Values>& values, Format format) {
    // The reader's refusal passes through as nothing, with its message already in the caller's
    // `error`.
    if (!values) return std::nullopt;
    return format(*values);
}

SettingsFile preferencesFile() {
    // The draw and read functions are left empty here and filled in below.
    SettingsFile file{kPreferencesFileName, false, {}, {}};
    file.draw = [](Random& random) {
        static constexpr std::array<const char*, 5> kCountries = {"USA", "Canada", "Puerto Rico", "Alaska", "Hawaii"};
        static constexpr std::array<const char*, 6> kSections = {"CT", "EMA", "WWA", "ON", "PR", "STX"};
        Preferences p;
        p.OwnCall = call(random);
        p.OwnSection = oneOf(random, kSections);
        // Half-hour steps: -24 to 28 halved gives -12.0 to 14.0.
        p.UtcOffset = static_cast<float>(between(random, -24, 28)) / 2.0f;
        p.OwnCountry = oneOf(random, kCountries);
        p.OwnLongitude = hundredths(random, 180);
        p.OwnLatitude = hundredths(random, 90);
        p.FormSizePercent = static_cast<std::uint8_t>(between(random, 50, 100));
        // WorkedColor keeps whatever 32 bits the narrowing leaves, negatives included, while
        // UnworkedColor is masked to the low 24 bits.
        p.WorkedColor = static_cast<std::int32_t>(random());
        p.UnworkedColor = static_cast<std::int32_t>(random() & 0xFFFFFF);
        p.VoiceNavLevel = static_cast<std::uint8_t>(between(random, 0, 2));
        p.TaskbarSetting = static_cast<std::uint8_t>(between(random, 0, 1));
        // value() throws if the formatter refuses the drawn values. The writer captures p by
        // value, so it can run after the draw has returned.
        return SettingsRewrite{
            formatPreferences(p).value(), [p](Files& files, const Folders& folders) {
                // As the main window saves: into the file of whatever letter case is there.
                return writePreferences(files, pathInFolder(files, folders.WorkingFolder, kPreferencesFileName), p);
            }};
    };
    file.read = [](const Files& files, const Folders& folders, std::string& error) -> std::optional<std::string> {
        const auto content = readFile(files, folders.WorkingFolder, kPreferencesFileName, error);
        if (!content) return std::nullopt;
        // A parse failure leaves nothing, with its message in `error`; otherwise the parsed values
        // are formatted again.
        return formatted(parsePreferences(*content, error), formatPreferences);
    };
    return file;
}

SettingsFile cwFile() {
    SettingsFile file{kCwSettingsFileName, false, {}, {}};
    file.draw = [](Random& random) {
        static constexpr std::array<std::uint8_t, 5> kInterfaces = {0, 1, 2, 3, 5};
        CwSettings s;
        // Each of the messages gets its own length, from empty up to the field's largest.
        for (std::string& message : s.messages) message = text(random, 0, static_cast<int>(kCwFieldMaxLength));
        // An empty F9 message reads back as the test message.
        if (s.messages[8].empty()) s.messages[8] = kEmptyF9Message;
        s.port = digits(random, 0, 10);
        s.speed = digits(random, 5, 60);
        s.wordSpace = digits(random, 0, 9);
        s.interface = oneOf(random, kInterfaces);
        s.parallelAddress = between(random, 0, 1) ? "&H378" : "&H278";
        s.displayText = between(random, 0, 1) == 1;
        s.repeatPause = digits(random, 0, 30);
        return SettingsRewrite{formatCwSettings(s).value(), [s](Files& files, const Folders& folders) {
                                   return writeCwSettings(files, folders.WorkingFolder, s);
                               }};
    };
    file.read = [](const Files& files, const Folders& folders, std::string& error) -> std::optional<std::string> {
        CwSettings s;
        // The loader fills s and reports refusal through its result and `error`.
        if (!loadCwSettings(files, folders.WorkingFolder, s, error)) return std::nullopt;
        return formatCwSettings(s);
    };
    return file;
}

SettingsFile spotFile() {
    SettingsFile file{kSpotSettingsFileName, false, {}, {}};
    file.draw = [](Random& random) {
        static constexpr std::array<const char*, 6> kBauds = {"1200", "2400", "4800", "9600", "14400", "19200"};
        static constexpr std::array<const char*, 3> kParities = {"O", "N", "E"};
        static constexpr std::array<const char*, 3> kPowerLines = {"N", "R", "D"};
        SpotSettings s;
        s.BaudText = oneOf(random, kBauds);
        s.ParityText = oneOf(random, kParities);
        // Seven and eight data bits are equally likely, as are one and two stop bits.
        s.DataBitsText = between(random, 7, 8) == 7 ? "7" : "8";
        s.StopBitsText = between(random, 1, 2) == 1 ? "1" : "2";
        s.CommPortNumber = static_cast<std::uint8_t>(between(random, 1, 10));
        s.PowerLine = oneOf(random, kPowerLines);
        // The whole kSpotSources array is in reach, from its first entry to its last.
        s.SpotSource = kSpotSources[between(random, 0, static_cast<int>(std::size(kSpotSources)) - 1)];
        s.convertToHex = between(random, 0, 1) == 1;
        s.HandshakeMode = static_cast<std::uint8_t>(between(random, 1, 4));
        s.listDxOnly = between(random, 0, 1) == 1;
        s.listOption = between(random, 0, 1) == 1;
        s.hexText = digits(random, 0, 99);
        // Any port number from 1 to 65535, as text.
        s.telnetPort = digits(random, 1, 65535);
        s.telnetHost = text(random, 0, static_cast<int>(kSpotFieldMaxLength));
        return SettingsRewrite{formatSpotSettings(s).value(), [s](Files& files, const Folders& folders) {
                                   return writeSpotSettings(files, folders.WorkingFolder, s);
                               }};
    };
    file.read = [](const Files& files, const Folders& folders, std::string& error) {
        return formatted(loadSpotSettings(files, folders.WorkingFolder, error), formatSpotSettings);
    };
    return file;
}

SettingsFile winKeyFile() {
    // True, so this file's writer and reader both work in DataFolder, not WorkingFolder.
    SettingsFile file{kWinKeySettingsFileName, true, {}, {}};
    file.draw = [](Random& random) {
        static constexpr std::array<std::uint8_t, 4> kPins = {kPinTone, kPinPtt, kPinKey5Off3Out, kPinKey5Out3Off};
        static constexpr std::array<std::uint8_t, 4> kModes = {kModeIambicB, kModeIambicA, kModeUltimatic, kModeBug};
        WinKeySettings s;
        // The whole range of the single byte the field holds.
        s.port = static_cast<std::uint8_t>(between(random, 0, 255));
        // The five text fields each get a length of their own.
        for (std::string* field : {&s.speed, &s.weight, &s.leadIn, &s.tail, &s.ratio})
            *field = text(random, 0, static_cast<int>(kWinKeyFieldMaxLength));
        s.pinConfig = oneOf(random, kPins);
        s.mode = oneOf(random, kModes);
        return SettingsRewrite{formatWinKeySettings(s).value(), [s](Files& files, const Folders& folders) {
                                   return writeWinKeySettings(files, folders.DataFolder, s);
                               }};
    };
    file.read = [](const Files& files, const Folders& folders, std::string& error) -> std::optional<std::string> {
        WinKeySettings s;
        if (!loadWinKeySettings(files, folders.DataFolder, s, error)) return std::nullopt;
        return formatWinKeySettings(s);
    };
    return file;
}

}  // namespace

// Preferences, CW, spot and WinKey, in that order. Each call builds new descriptions, so callers
// share no state through them.
std::vector<SettingsFile> settingsFiles() { return {preferencesFile(), cwFile(), spotFile(), winKeyFile()}; }

}  // namespace topband::testing
