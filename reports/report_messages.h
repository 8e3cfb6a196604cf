#pragma once
// The messages every written report shares.
#include <string>

namespace topband {

inline constexpr const char* kFileWrittenTitle = "File Written Successfully.";
inline constexpr const char* kUnableToWriteTitle = "Unable to write file.";

// "The file was successfully written to the directory:", a blank line, then the path and ".".
inline std::string fileWrittenText(const std::string& path) {
    return "The file was successfully written to the directory:\r\n\r\n" + path + ".";
}

}  // namespace topband
