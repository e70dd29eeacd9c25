/*
 * Starts the built program in a forked child. The child's standard output and error go to capture
 * files in the parent of the run directory, its signals are reset, resource limits are optional,
 * and an optional gate holds it until a callback has seen its pid. RunningTarnwick then follows
 * that child: ended polls it, pause stops it, resume continues it, and wait reaps it and reads the
 * captures. A status can be reaped only once, so whichever reaps it first keeps it in status_ for
 * the others.
 */
#include "e2e/RunTarnwick.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tarnwick::e2e {

namespace fs = std::filesystem;

namespace {

// The bytes of a file, or nothing when it cannot be opened (it may have
// gone since it was listed).
std::optional<std::string> readFile(const fs::path& path) {
    // Binary mode keeps CRLF line ends as they are, and the map checks compare those bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A missing file reads as empty, so bytes cannot tell an absent file from an empty one.
std::string readAll(const fs::path& path) { return readFile(path).value_or(std::string()); }

} // namespace

RunningTarnwick startTarnwick(const fs::path& directory, const std::vector<std::string>& arguments,
                              const RunOptions& options) {
    // The captures go to the scratch root, next to the run directory, so entries and files of the
    // run directory never include them.
    const fs::path outPath = directory.parent_path() / "stdout.txt";
    const fs::path errPath = directory.parent_path() / "stderr.txt";
    std::vector<std::string> argvText{TARNWICK_EXECUTABLE};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    // argv points into argvText, which is built before fork so that the child allocates nothing;
    // argvText must stay alive until execv.
    std::vector<char*> argv;
    for (std::string& text : argvText) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const std::string out = options.stdoutPath.value_or(outPath.string());
    const std::string err = errPath.string();

    int brokenPipe[2] = {-1, -1};
    // The child writes to this pipe's writing end. Once the parent closes both ends below, nothing
    // holds the reading end.
    if (options.stdoutBrokenPipe && ::pipe(brokenPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The child waits at this gate until the parent has closed its end.
    int gate[2] = {-1, -1};
    // O_CLOEXEC keeps the gate's ends out of the executed program.
    if (options.beforeStart && ::pipe2(gate, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on. The alarm is kept
        // across exec, and SIGALRM ends the program, which leaves it as it is.
        ::alarm(options.timeLimit);
        // The child first closes its own copy of the writing end, since otherwise read would never
        // see end of file. Read returns 0 once the parent's end closes, and only an interrupted
        // read is retried.
        if (gate[0] >= 0) {
            char byte = 0;
            ::close(gate[1]);
            while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
        }
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Any setup failure ends the child with 127, which wait reports as the exit status.
        if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
            ::chdir(directory.c_str()) != 0) {
            ::_exit(127);
        }
        if (options.stdoutBrokenPipe) {
            if (::close(brokenPipe[0]) != 0 || ::dup2(brokenPipe[1], 1) < 0) {
                ::_exit(127);
            }
        }
        // Given descriptors are applied last, so they override both captures; for {1, fd} the
        // child's standard output is fd, and wait reads no stdout capture.
        for (const auto& [number, given] : options.descriptors) {
            if (::dup2(given, number) < 0) {
                ::_exit(127);
            }
        }
        // The signals as a shell gives them to a command in the foreground,
        // whatever the test runner ignores or blocks.
        for (int number = 1; number < NSIG; ++number) {
            ::signal(number, number == options.ignoredSignal ? SIG_IGN : SIG_DFL);
        }
        sigset_t none;
        if (::sigemptyset(&none) != 0 || ::sigprocmask(SIG_SETMASK, &none, nullptr) != 0) {
            ::_exit(127);
        }
        const std::pair<int, std::optional<rlim_t>> limits[] = {{RLIMIT_AS, options.addressSpace},
                                                                 {RLIMIT_FSIZE, options.fileSize}};
        for (const auto& [resource, value] : limits) {
            // The soft and hard limits are equal, so the program cannot raise them; value_or(0)
            // only takes effect when a value is set.
            const rlimit limit{value.value_or(0), value.value_or(0)};
            if (value && ::setrlimit(resource, &limit) != 0) {
                ::_exit(127);
            }
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (options.stdoutBrokenPipe) {
        ::close(brokenPipe[0]);
        ::close(brokenPipe[1]);
    }
    // The Gate destructor closes the writing end even when beforeStart throws, so the child is
    // never left waiting.
    if (gate[0] >= 0) {
        ::close(gate[0]);
        // The gate opens when its writing end closes, whatever beforeStart does.
        const struct Gate {
            int end;
            ~Gate() { ::close(end); }
        } opens{gate[1]};
        options.beforeStart(child);
    }
    const auto given = [&](int number) {
        return std::any_of(options.descriptors.begin(), options.descriptors.end(),
                           [&](const std::pair<int, int>& d) { return d.first == number; });
    };
    // Standard output is read back only when no stdoutPath, broken pipe or given descriptor 1 took
    // its place.
    return RunningTarnwick(child, directory.parent_path(),
                           !options.stdoutPath && !options.stdoutBrokenPipe && !given(1), !given(2));
}

bool RunningTarnwick::ended() {
    int status = 0;
    // WNOHANG returns 0 while the child runs. A reaped status is kept, because waitpid cannot
    // report it again.
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
    }
    return status_.has_value();
}

bool RunningTarnwick::pause() {
    // Checking ended first keeps a pid that has already been reaped from being signalled.
    if (ended() || ::kill(pid_, SIGSTOP) != 0) {
        return false;
    }
    for (;;) {
        int status = 0;
        // Any return other than the child's pid, such as an interrupted wait, is retried.
        if (::waitpid(pid_, &status, WUNTRACED) != pid_) {
            continue;
        }
        if (WIFSTOPPED(status)) {
            return true;
        }
        // The child ended before it stopped, so its status is kept for wait.
        status_ = status;
        return false;
    }
}

void RunningTarnwick::resume() { ::kill(pid_, SIGCONT); }

RunResult RunningTarnwick::wait() {
    int status = 0;
    // A status already reaped by ended or pause is used as it is.
    if (status_) {
        status = *status_;
    } else {
        while (::waitpid(pid_, &status, 0) < 0) {
        }
    }
    RunResult result;
    result.out = captureOut_ ? readAll(capture_ / "stdout.txt") : std::string();
    result.err = captureErr_ ? readAll(capture_ / "stderr.txt") : std::string();
    // A run ended by a signal has exitStatus -1 and its signal number; a normal exit has signal 0.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // SIGALRM comes from the alarm set in the child, so here the time limit ran out.
    if (result.signal == SIGALRM) {
        ADD_FAILURE() << "tarnwick was still running after its time limit";
    }
    return result;
}

RunResult runTarnwick(const fs::path& directory, const std::vector<std::string>& arguments, const RunOptions& options) {
    return startTarnwick(directory, arguments, options).wait();
}

Scratch::Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // mkdtemp replaces the trailing XXXXXX; the suite and test names make a leftover directory
    // easy to trace.
    std::string pattern = (fs::temp_directory_path() / ("tarnwick-e2e-" + std::string(info->test_suite_name()) +
                                                        "-" + info->name() + "-XXXXXX"))
                              .string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a directory from " + pattern);
    }
    root_ = pattern;
    dir_ = root_ / "run";
    fs::create_directories(dir_);
}

Scratch::~Scratch() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void Scratch::put(const std::string& relative, const std::string& bytes) const {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream state is checked after the write, so a failed write throws instead of leaving a
    // short file unnoticed.
    if (!out.good()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string Scratch::bytes(const std::string& relative) const { return readAll(dir_ / relative); }

// The listings below may run while a program writes into the directory:
// each name is made relative lexically, and an entry's type is the one the
// listing gave, so an entry that is renamed or removed meanwhile is still
// listed as it was, never fails the listing.
std::vector<std::string> Scratch::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
        std::string name = entry.path().lexically_relative(dir_).generic_string();
        std::error_code ec;
        if (entry.is_directory(ec)) {
            name += '/';
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> Scratch::files() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
        std::error_code ec;
        // Directories and other non-regular entries are skipped; a failed status check counts as
        // not regular.
        if (!entry.is_regular_file(ec)) {
            continue;
        }
        if (std::optional<std::string> bytes = readFile(entry.path())) {
            found.emplace(entry.path().lexically_relative(dir_).generic_string(), std::move(*bytes));
        }
    }
    return found;
}

std::string lastLine(const std::string& text) {
    std::string body = text;
    // One trailing newline is dropped first, so a console ending in Done. and a newline gives
    // Done. rather than an empty line; text with no newline comes back whole.
    if (!body.empty() && body.back() == '\n') {
        body.pop_back();
    }
    const std::size_t newline = body.rfind('\n');
    return newline == std::string::npos ? body : body.substr(newline + 1);
}

} // namespace tarnwick::e2e
