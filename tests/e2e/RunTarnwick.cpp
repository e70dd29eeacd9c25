#include "e2e/RunTarnwick.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tarnwick::e2e {

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

RunResult runTarnwick(const fs::path& directory, const std::vector<std::string>& arguments, const RunOptions& options) {
    const fs::path outPath = directory.parent_path() / "stdout.txt";
    const fs::path errPath = directory.parent_path() / "stderr.txt";
    std::vector<std::string> argvText{TARNWICK_EXECUTABLE};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argvText) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const std::string out = options.stdoutPath.value_or(outPath.string());
    const std::string err = errPath.string();

    int brokenPipe[2] = {-1, -1};
    if (options.stdoutBrokenPipe && ::pipe(brokenPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
            ::chdir(directory.c_str()) != 0) {
            ::_exit(127);
        }
        if (options.stdoutBrokenPipe) {
            if (::close(brokenPipe[0]) != 0 || ::dup2(brokenPipe[1], 1) < 0) {
                ::_exit(127);
            }
        }
        if (options.addressSpace) {
            const rlimit limit{*options.addressSpace, *options.addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) {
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
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    RunResult result;
    result.out = options.stdoutPath || options.stdoutBrokenPipe ? std::string() : readAll(outPath);
    result.err = readAll(errPath);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

Scratch::Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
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
    if (!out.good()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string Scratch::bytes(const std::string& relative) const { return readAll(dir_ / relative); }

std::vector<std::string> Scratch::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
        std::string name = fs::relative(entry.path(), dir_).generic_string();
        if (entry.is_directory()) {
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
        if (entry.is_regular_file()) {
            found.emplace(fs::relative(entry.path(), dir_).generic_string(), readAll(entry.path()));
        }
    }
    return found;
}

std::string lastLine(const std::string& text) {
    std::string body = text;
    if (!body.empty() && body.back() == '\n') {
        body.pop_back();
    }
    const std::size_t newline = body.rfind('\n');
    return newline == std::string::npos ? body : body.substr(newline + 1);
}

} // namespace tarnwick::e2e
