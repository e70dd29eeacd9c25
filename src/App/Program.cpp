#include "App/Program.hpp"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "App/Failure.hpp"
#include "App/RunSequence.hpp"

namespace tarnwick::app {

namespace {

int fail(const char* argv0) {
    std::cout.flush();
    // Building the message may itself run out of memory; the fixed texts
    // below need none.
    try {
        const std::string line = programName(argv0) + ": " + failureMessage(std::current_exception()) + "\n";
        std::fputs(line.c_str(), stderr);
    } catch (...) {
        std::fputs("tarnwick: out of memory\n", stderr);
    }
    std::fflush(stderr);
    return 1;
}

} // namespace

int runProgram(int argc, char** argv) {
    const char* argv0 = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    // A pipe whose reader has gone (the console or an output file) fails the
    // write that meets it, which then ends the run with its message, instead
    // of killing the process without one.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.emplace_back(argv[i]);
        }
        runLevels(arguments, std::cout);
        return 0;
    } catch (...) {
        return fail(argv0);
    }
}

} // namespace tarnwick::app
