#pragma once
// Runs a program of the build (a converter) as a child, its standard error kept in a file of
// the test's folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace topband::testing {

struct ProgramRun {
    int exitCode = -1;  // -1 when it could not be started or did not exit by itself
    std::string errors;
};

// `arguments` begins with the program's path.
inline ProgramRun runProgram(const TempFolder& folder, std::vector<std::string> arguments) {
    const std::string errorsFile = folder.file("errors.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ProgramRun run;
    if (posix_spawn(&child, arguments[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = folder.read("errors.txt");
    return run;
}

}  // namespace topband::testing
