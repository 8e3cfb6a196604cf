// Serves the WinKeyer emulator for shell tests: prints the pty to open on the first line, then
// keys what it is sent until its standard input ends, and finally prints what it keyed
// ("keyed: CQ") and every command that was not text, in hex ("command: 02 12").
//   winkeyer_emulator_main [--speedup N] [--silent]
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/fakes/winkeyer_emulator.h"

int main(int argc, char** argv) {
    topband::testing::WinKeyerEmulatorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--speedup" && i + 1 < argc) {
            options.speedup = std::stod(argv[++i]);
        } else if (word == "--silent") {
            options.answerEcho = options.answerOpen = false;
        } else {
            std::cerr << "usage: winkeyer_emulator_main [--speedup N] [--silent]\n";
            return 2;
        }
    }
    topband::testing::WinKeyerEmulator keyer(options);
    std::cout << keyer.device() << std::endl;
    while (std::cin.get() != EOF) {
    }
    keyer.waitUntil([&] { return !keyer.hostOpen(); }, std::chrono::seconds(5));  // the close may still be on its way
    std::cout << "keyed: " << keyer.keyed() << "\n";
    for (const std::string& command : keyer.commands()) {
        if (command.size() == 1 && static_cast<unsigned char>(command[0]) >= 0x20) continue;
        std::cout << "command:";
        for (const char byte : command) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
            std::cout << hex;
        }
        std::cout << "\n";
    }
    return 0;
}
