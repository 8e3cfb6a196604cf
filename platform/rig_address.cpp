/*
 * Turns rigctld address text into a RigAddress and back. parseRigAddress splits host from port,
 * checks both, and leaves the default port when none is given. rigAddressText brackets any host
 * holding a colon, so its result parses again.
 */
#include <algorithm>
#include <charconv>

#include "platform/rig_control.h"

namespace topband {
namespace {

constexpr std::size_t kMaxHostLength = 253;

}  // namespace

std::optional<RigAddress> parseRigAddress(std::string_view text, std::string& error) {
    RigAddress address;
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            error = "the address \"" + std::string(text) + "\" has no closing \"]\"";
            return std::nullopt;
        }
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            error = "the address \"" + std::string(text) + "\" has text after \"]\"";
            return std::nullopt;
        }
        if (!rest.empty()) port = rest.substr(1);
        // ":" marks a port that was present but empty, so from_chars fails on it. "[::1]:" and
        // "host:" are refused, while "[::1]" keeps port 4532.
        if (rest == ":") port = ":";  // an empty port after the colon is refused below
    } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) port = ":";
    }
    // Spaces, control characters and DEL anywhere in the host make it refused.
    const bool blank = std::ranges::any_of(host, [](char c) { return c <= ' ' || c == 127; });
    if (host.empty() || host.size() > kMaxHostLength || blank) {
        // The text is quoted cut to its first 64 characters, so a long input cannot swell the
        // message.
        error = "\"" + std::string(text.substr(0, 64)) + "\" names no host (HOST:PORT, such as 127.0.0.1:4532)";
        return std::nullopt;
    }
    address.host = std::string(host);
    if (!port.empty()) {
        int value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            error = "the port of \"" + std::string(text.substr(0, 64)) + "\" is not a number from 1 to 65535";
            return std::nullopt;
        }
        address.port = value;
    }
    return address;
}

std::string rigAddressText(const RigAddress& address) {
    // Example: host ::1 with port 4532 gives "[::1]:4532".
    const bool ipv6 = address.host.find(':') != std::string::npos;
    return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

}  // namespace topband
