#pragma once
// What every target shares: the fuzzer's bytes taken piece by piece, and the check of an
// invariant, which stops the run as a crash so that libFuzzer keeps the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace topband::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

    // One byte from the front; 0 once the input is used up.
    std::uint8_t byte() {
        if (bytes_.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }
    // Up to `count` bytes from the front.
    std::string_view take(std::size_t count) {
        const std::string_view piece = bytes_.substr(0, count);
        bytes_.remove_prefix(piece.size());
        return piece;
    }
    // The bytes up to the first `separator` (which is dropped), or all that is left.
    std::string_view takeUntil(char separator) {
        const std::size_t end = std::min(bytes_.find(separator), bytes_.size());
        const std::string_view piece = bytes_.substr(0, end);
        bytes_.remove_prefix(std::min(end + 1, bytes_.size()));
        return piece;
    }
    std::string_view rest() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

inline void require(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

}  // namespace topband::fuzz
