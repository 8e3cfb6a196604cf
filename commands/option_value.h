#pragma once
// Options of the program's commands.
#include <optional>
#include <string>
#include <vector>

namespace topband {

// "--name VALUE" or "--name=VALUE" at words[i]: the value, advancing `i` past it; nothing when
// the word is another option. A missing value sets `error` and gives an empty value.
inline std::optional<std::string> optionValue(const std::vector<std::string>& words, std::size_t& i,
                                              const std::string& name, std::string& error) {
    const std::string& word = words[i];
    if (word.rfind(name + "=", 0) == 0) return word.substr(name.size() + 1);
    if (word != name) return std::nullopt;
    if (i + 1 >= words.size()) {
        error = name + " needs a value";
        return std::string();
    }
    return words[++i];
}

}  // namespace topband
