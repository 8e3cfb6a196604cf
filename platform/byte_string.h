#pragma once
// Bytes of a serial or file protocol written as numbers, for the protocol code and its tests.
#include <initializer_list>
#include <string>

namespace topband {

// Each value from 0 to 255 as one byte.
inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace topband
