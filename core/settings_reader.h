#pragma once
// Reads a settings file of quoted-field records (160pref.txt, CW.txt, WK.txt, PackSpot.txt) value
// by value in file order, straight into the places the values belong. After the first value that
// is missing or refused nothing more is read, and error() says where and why.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/record_file.h"

namespace topband {

class SettingsReader {
public:
    // How values are laid out: as comma-separated records, or each alone on its line (a value
    // followed by a comma is then refused, so "-71,25" never fills two settings).
    enum class Layout { Records, OneValuePerLine };

    // A leading byte-order mark, as some editors write, is passed over.
    explicit SettingsReader(std::string_view content, Layout layout = Layout::Records);

    // A quoted text of at most `maxLength` characters that `valid` (when given) accepts.
    void text(std::string& into, std::size_t maxLength, const std::function<bool(std::string_view)>& valid = nullptr);
    // A whole number from `low` to `high`.
    template <typename Whole>
    void whole(Whole& into, std::int64_t low, std::int64_t high) {
        if (const auto value = readWhole(low, high)) into = static_cast<Whole>(*value);
    }
    // 0 or 1.
    void flag(bool& into);
    // #TRUE# or #FALSE#.
    void truth(bool& into);
    // A number no further from 0 than `largest`; `beyond` says what a larger one would mean.
    void real(float& into, double largest, const std::string& beyond);

    // True when nothing but blanks and line ends remains.
    bool atEnd() { return reader_.atEnd(); }
    // Refuses the value read last for a reason of the caller's own.
    void refuse(const std::string& why);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::optional<std::int64_t> readWhole(std::int64_t low, std::int64_t high);
    // False, after refusing it, when the value just read shares its line though it must not.
    bool valueAloneOnLine();
    void fail(std::string why);
    std::string lineText() const { return "line " + std::to_string(reader_.line()) + ": "; }

    RecordReader reader_;
    Layout layout_;
    std::string error_;
};

}  // namespace topband
