#include "App/Program.hpp"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <string>
#include <vector>

#include "App/Console.hpp"
#include "App/Failure.hpp"
#include "App/RunSequence.hpp"
#include "Common/FileDescriptor.hpp"
#include "Common/FileWriter.hpp"

namespace tarnwick::app {

namespace {

// A signal that ends the run still ends it, with the status it gives, but
// takes the temporary file of the level being written with it.
void endBySignal(int number) {
    common::removeUnfinishedFiles();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void setUpSignals() {
    // A pipe whose reader has gone (the console or an output file) or a file
    // that reaches the size limit fails the write that meets it, which then
    // ends the run with its message, instead of killing the process without
    // one.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal that the run was started ignoring (nohup) stays ignored.
    const int ending[] = {SIGHUP, SIGINT, SIGTERM};
    for (const int number : ending) {
        struct sigaction action {};
        if (::sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) {
            continue;
        }
        action.sa_handler = endBySignal;
        action.sa_flags = 0;
        ::sigemptyset(&action.sa_mask);
        for (const int other : ending) {
            ::sigaddset(&action.sa_mask, other);
        }
        ::sigaction(number, &action, nullptr);
    }
}

// The console is written unbuffered, so it is flushed already when this
// line follows it.
int fail(const char* argv0) {
    // Building the message may itself run out of memory; the fixed texts
    // below need none.
    try {
        const std::string line =
            printableLine(programName(argv0) + ": " + failureMessage(std::current_exception())) + "\n";
        (void)common::writeWhole(STDERR_FILENO, line);
    } catch (...) {
        (void)common::writeWhole(STDERR_FILENO, "tarnwick: out of memory\n");
    }
    return 1;
}

} // namespace

int runProgram(int argc, char** argv) {
    const char* argv0 = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    setUpSignals();
    try {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.emplace_back(argv[i]);
        }
        DescriptorConsole console(STDOUT_FILENO);
        runLevels(arguments, console);
        return 0;
    } catch (...) {
        return fail(argv0);
    }
}

} // namespace tarnwick::app
