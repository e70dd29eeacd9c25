#pragma once

// Running the built `tarnwick` on a scratch directory and reading back what
// it printed and what it left on disk.

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::e2e {

struct RunResult {
    std::string out; // empty when standard output was not captured
    std::string err; // likewise standard error
    int exitStatus; // -1 when the process did not exit normally
    int signal;     // the signal that ended it, or 0
};

struct RunOptions {
    // An address-space limit for the child, to make allocations fail.
    std::optional<rlim_t> addressSpace;
    // A file-size limit for the child, to make writes fail with EFBIG.
    std::optional<rlim_t> fileSize;
    // A signal that the child starts ignoring, as under nohup; every other
    // signal starts with its default action.
    int ignoredSignal = 0;
    // Where standard output goes instead of a capture file.
    std::optional<std::string> stdoutPath;
    // Standard output a pipe whose reading end is already closed.
    bool stdoutBrokenPipe = false;
    // Descriptors of the test that the child gets as a shell's redirections
    // give them: {child's number, test's descriptor}, the same open file,
    // its offset and flags. Standard output or error given so is not
    // captured.
    std::vector<std::pair<int, int>> descriptors = {};
    // Seconds the child may run before SIGALRM ends it, so that a run that
    // hangs fails its test instead of holding up the suite.
    unsigned timeLimit = 120;
    // Called with the child's pid before the child starts the program, for
    // a configuration that names the child's own /proc entries.
    std::function<void(pid_t)> beforeStart = {};
};

// A run that has been started and not yet waited for.
class RunningTarnwick {
public:
    RunningTarnwick(pid_t pid, std::filesystem::path capture, bool captureOut, bool captureErr)
        : pid_(pid), capture_(std::move(capture)), captureOut_(captureOut), captureErr_(captureErr) {}

    pid_t pid() const { return pid_; }
    // Whether the run has ended, without waiting for it.
    bool ended();
    // Stops the run where it is (SIGSTOP) and waits until it has stopped;
    // false when it had ended first.
    bool pause();
    // Lets a paused run go on; a signal sent meanwhile reaches it now.
    void resume();
    // Waits for the run to end and reads back what it printed. A run that
    // its time limit ended fails the test.
    RunResult wait();

private:
    pid_t pid_;
    std::filesystem::path capture_; // the directory of stdout.txt and stderr.txt
    bool captureOut_;
    bool captureErr_;
    std::optional<int> status_; // once the run has been seen to end
};

// Starts the executable with the arguments in `directory`.
RunningTarnwick startTarnwick(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                              const RunOptions& options = {});

// Runs the executable with the arguments in `directory`.
RunResult runTarnwick(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                      const RunOptions& options = {});

// A fresh scratch directory, removed afterwards.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // Writes bytes to a path relative to the directory, creating parents.
    void put(const std::string& relative, const std::string& bytes) const;
    std::string bytes(const std::string& relative) const;
    // Every entry below the directory, relative, directories ending in "/".
    // Safe while a program writes into it: an entry renamed or removed
    // meanwhile is listed as it was.
    std::vector<std::string> entries() const;
    // The files below the directory with their bytes; one that goes before
    // it is read is left out.
    std::map<std::string, std::string> files() const;

private:
    std::filesystem::path root_;
    std::filesystem::path dir_;
};

// The last line of a console text (without its line end).
std::string lastLine(const std::string& text);

} // namespace tarnwick::e2e
