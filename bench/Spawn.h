#pragma once
// Starts a program without a shell, for the benchmarks that time other
// programs: in a folder, with some variables of the environment replaced,
// its standard output to a file (or this one's) and its errors to /dev/null.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

struct SpawnOptions {
    std::string folder;                        // the working folder; empty: this one
    std::vector<std::string> environment;      // "NAME=value", each replacing NAME
    std::string standardOutput = "/dev/null";  // empty: this process's own
};

// The child's id, or -1 when it could not be started; a program that
// cannot be run exits with 127.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options = {}) {
    std::vector<std::string> environment = options.environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const char* equals = std::strchr(*variable, '=');
        const std::size_t nameLength = equals ? static_cast<std::size_t>(equals - *variable) : std::strlen(*variable);
        bool replaced = false;
        for (const std::string& own : options.environment)
            replaced = replaced || (own.size() > nameLength && own[nameLength] == '=' &&
                                    own.compare(0, nameLength, *variable, nameLength) == 0);
        if (!replaced) environment.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // fork, not posix_spawn: a child that shares this process's memory until
    // it runs the program would count all of it in its own peak.
    const pid_t child = fork();
    if (child != 0) return child;
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(127);
    if (!options.standardOutput.empty()) {
        const int output = open(options.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output < 0 || dup2(output, 1) < 0) _exit(127);
    }
    const int errors = open("/dev/null", O_WRONLY);
    if (errors < 0 || dup2(errors, 2) < 0) _exit(127);
    execvpe(program.c_str(), argv.data(), envp.data());
    _exit(127);
}
