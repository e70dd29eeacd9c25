/*
 * Tests the file layer. writeUtf8File runs a content callback on a TextSink and, as the tests
 * show, leaves an existing target as it was unless the callback finishes, while pipes, devices and
 * names of the process's own descriptors are written in place. readUtf8File opens at once and
 * returns a LazyText that decodes strict UTF-8 block by block. A lock keeps a writer apart from
 * every other open of the same file. Helpers give each test a fresh directory, drop root's
 * privileges where permissions must apply, and build folders whose paths pass PATH_MAX; later
 * tests cover unpacking UTF-16 pieces, byte counts and pattern listings.
 */
#include "Common/FileIO.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/FinalTarget.hpp"
#include "Common/TextSink.hpp"
#include "Support/FailingDirectorySync.hpp"
#include "TestSupport.hpp"

namespace tarnwick::common {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class FileIOTest : public ::testing::Test {
protected:
    // The name joins suite, test and process id, so concurrent processes never share a directory,
    // and anything left by an earlier run with the same name is removed first.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("tarnwick-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // Owner permissions on the directory are added back before removal, and every error goes into
    // ec, so a failed cleanup never throws out of TearDown.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Truncates and writes the bytes unchanged, with no line-end translation. An ASSERT in a void
    // helper returns only from the helper, not from the calling test.
    static void putFile(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    static std::string fileBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // directory_iterator skips . and .., so the set holds only real entries, including hidden
    // temporary files whose names start with a dot.
    std::set<std::string> namesInDir() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path dir_;
};

// Takes the characters one at a time until the text ends or fails, keeping
// what was delivered before a failure.
struct Drained {
    // Characters handed out before the text ended or failed.
    std::u32string delivered;
    // The FatalError message, left empty when the text ended normally.
    std::string failure;
};

// Stops at the first nullopt from next() or at a FatalError; any other exception passes through to
// the test.
Drained drain(LazyText& text) {
    Drained result;
    try {
        while (std::optional<char32_t> c = text.next()) {
            result.delivered.push_back(*c);
        }
    } catch (const FatalError& e) {
        result.failure = e.what();
    }
    return result;
}

// Drops root's privileges for a scope, so that file permissions apply.
class Unprivileged {
public:
    // Only root switches its effective user. Anyone else already meets file permissions, so
    // usable_ stays true. Root that cannot switch gets usable_ false, and callers skip.
    Unprivileged() {
        if (::geteuid() == 0) {
            // seteuid changes only the effective id, so the real and saved ids stay 0 and the
            // destructor may switch back.
            dropped_ = ::seteuid(65534) == 0;
            usable_ = dropped_;
        }
    }
    // Switches back only after a successful drop; EXPECT records a failed switch without throwing
    // from a destructor.
    ~Unprivileged() {
        if (dropped_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool usable() const { return usable_; }

private:
    bool dropped_ = false;
    bool usable_ = true;
};

// The failure text of `run` done without root's privileges; nothing when
// they cannot be given up.
std::optional<std::string> unprivilegedFailure(const std::function<void()>& run) {
    // The privileges are given up only while run executes, since unprivileged is destroyed on
    // return.
    Unprivileged unprivileged;
    if (!unprivileged.usable()) {
        return std::nullopt;
    }
    // fatalText gives the FatalError message of run, or "(no error)" when run finishes, as the
    // comparisons below show.
    return fatalText(run);
}

// The bytes of a name in an open folder.
std::string bytesAt(int folder, const std::string& name) {
    std::string bytes;
    // A failed open leaves fd negative, so the loop never reads and the result is empty.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return bytes;
}

// The names in an open folder.
std::set<std::string> namesAt(int folder) {
    std::set<std::string> names;
    // closedir closes the descriptor that fdopendir was given, so a duplicate is passed and the
    // caller's folder stays open.
    DIR* stream = ::fdopendir(::dup(folder));
    // A null stream, from a failed dup or fdopendir, ends the loop at once with an empty set.
    while (const dirent* entry = stream != nullptr ? ::readdir(stream) : nullptr) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.insert(name);
        }
    }
    if (stream != nullptr) {
        ::closedir(stream);
    }
    return names;
}

// A folder whose path is just short enough to be opened whole, so that the
// path of a name of 250 bytes in it is longer than the system takes whole
// (PATH_MAX). Everyone may enter and write it. What it holds is removed
// through its descriptor when it goes, since no path reaches it.
class DeepFolder {
public:
    // Each step adds a slash and 200 bytes while the sum stays below PATH_MAX - 1, so the result
    // still opens whole, yet adding a slash and a 250-byte name passes PATH_MAX. With a PATH_MAX
    // of 4096 and a 30-byte base, 20 steps give 4050 bytes, and a name makes it 4301.
    explicit DeepFolder(const fs::path& below) : path_(below.string()) {
        fs::create_directories(below);
        const std::string part(200, 'd');
        while (path_.size() + 1 + part.size() < PATH_MAX - 1) {
            path_ += "/" + part;
            fs::create_directory(path_);
            // Everyone may enter and write each level, so a user without root's privileges can
            // still reach and write the deepest folder.
            fs::permissions(path_, fs::perms::all);
        }
        fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;
    // Entries are removed through fd_, since no path to them fits; a name that unlinkat refuses as
    // a file is tried again as an empty folder.
    ~DeepFolder() {
        for (const std::string& name : namesAt(fd_)) {
            if (::unlinkat(fd_, name.c_str(), 0) != 0) {
                ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR);
            }
        }
        ::close(fd_);
    }

    // Pads the stem with '-' to exactly 250 bytes, so every name built here has the same length
    // whatever its stem.
    static std::string name(const std::string& stem) { return stem + std::string(250 - stem.size(), '-'); }
    const std::string& path() const { return path_; }
    std::string pathTo(const std::string& stem) const { return path_ + "/" + name(stem); }
    int fd() const { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

// ---------------------------------------------------------------------------
// Writing

TEST_F(FileIOTest, WritesContentAsUtf8WithoutTranslation) {
    struct Case {
        const char* name;
        std::u32string text;
        std::string bytes;
    };
    // A lone surrogate still comes out as a three-byte sequence instead of failing, and a leading
    // byte-order mark is written like any other character, with nothing added or taken away.
    const Case cases[] = {
        {"empty", U"", ""},
        {"line ends kept", U"A\r\nB\n", "\x41\x0D\x0A\x42\x0A"},
        {"lone surrogate", std::u32string(1, char32_t{0xD800}), "\xEF\xBF\xBD"},
        {"four bytes", U"\U0001F600", "\xF0\x9F\x98\x80"},
        {"two bytes", U"\u00E9", "\xC3\xA9"},
        {"byte-order mark is plain text", U"\uFEFFx", "\xEF\xBB\xBFx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own file, named after the case, so no case sees an earlier case's
        // output.
        const std::string file = path(c.name);
        writeUtf8File(file, [&](TextSink& sink) { putText(sink, c.text); });
        EXPECT_EQ(fileBytes(file), c.bytes);
    }
}

TEST_F(FileIOTest, EmptyContentTruncatesAnExistingFile) {
    const std::string file = path("out.vmf");
    putFile(file, "old content");
    // The callback puts nothing, yet the old content is gone: even an empty result replaces the
    // target.
    writeUtf8File(file, [](TextSink&) {});
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(FileIOTest, StreamsLongContentInAnySizeOfPiece) {
    const std::string file = path("long.vmf");
    std::string expected;
    writeUtf8File(file, [&](TextSink& sink) {
        // Small puts, puts that straddle the buffer and one larger than it.
        for (int i = 0; i < 20000; ++i) {
            // Each line mixes ASCII, a two-byte character and CRLF, and its length varies with i,
            // so the puts land at shifting offsets within the writer's buffer.
            const std::string line = "side " + std::to_string(i) + " \xC3\xA9\r\n";
            sink.put(line);
            expected += line;
        }
        const std::string big(300000, 'x');
        sink.put(big);
        expected += big;
        sink.put("end");
        expected += "end";
    });
    EXPECT_EQ(fileBytes(file), expected);
    // Only the target is left, so no temporary file outlived the finished write.
    EXPECT_EQ(namesInDir(), std::set<std::string>{"long.vmf"});
}

TEST_F(FileIOTest, FailingContentLeavesTheTargetAsItWasAndNoStrayFile) {
    struct Case {
        const char* name;
        std::size_t charactersBeforeFailure;
        bool targetExists;
    };
    // Both starting states meet a failure after 10 characters and after 500000; the large count is
    // the case the names call one after bytes reached the disk.
    const Case cases[] = {
        {"early failure, existing target", 10, true},
        {"failure after bytes reached the disk", 500000, true},
        {"early failure, no target", 10, false},
        {"late failure, no target", 500000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("level.vmf");
        // Removed first so each case starts from its own state, whatever the previous case left
        // behind.
        fs::remove(file);
        if (c.targetExists) {
            putFile(file, "the good old map");
        }
        const std::string message = fatalText([&] {
            writeUtf8File(file, [&](TextSink& sink) {
                for (std::size_t i = 0; i < c.charactersBeforeFailure; ++i) {
                    sink.put("a");
                }
                throw FatalError("Invalid level type \"x\"");
            });
        });
        // The content's FatalError comes out of writeUtf8File with its message unchanged.
        EXPECT_EQ(message, "Invalid level type \"x\"");
        if (c.targetExists) {
            EXPECT_EQ(fileBytes(file), "the good old map");
            EXPECT_EQ(namesInDir(), std::set<std::string>{"level.vmf"});
        } else {
            // With no target before, not even an empty target may be left behind.
            EXPECT_TRUE(namesInDir().empty());
        }
    }
}

TEST_F(FileIOTest, OpenFailuresNameThePathAndProduceNothing) {
    fs::create_directory(dir_ / "adir");
    struct Case {
        const char* name;
        std::string target;
        std::string message;
    };
    // Messages take the form path, operation, a class of error, and the system's text in
    // parentheses; an empty path leaves nothing before the first colon.
    const Case cases[] = {
        {"missing directory", path("missing/out.vmf"),
         path("missing/out.vmf") + ": openFile: does not exist (No such file or directory)"},
        {"target is a directory", path("adir"), path("adir") + ": openFile: inappropriate type (Is a directory)"},
        {"empty path", "", ": openFile: does not exist (No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool produced = false;
        EXPECT_EQ(fatalText([&] { writeUtf8File(c.target, [&](TextSink&) { produced = true; }); }), c.message);
        // The open fails before the content callback is ever run.
        EXPECT_FALSE(produced);
    }
    EXPECT_EQ(namesInDir(), std::set<std::string>{"adir"});
}

TEST_F(FileIOTest, UnwritableDirectoryFailsAtOpen) {
    fs::create_directory(dir_ / "locked");
    // Read and search but no write, so the folder can be entered and listed while nothing, not
    // even a temporary file, can be created in it.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Everyone may enter the test directory, which the dropped user needs in order to reach the
    // locked folder.
    fs::permissions(dir_, fs::perms::all);
    const std::string file = path("locked/out.vmf");
    bool produced = false;
    const std::optional<std::string> message =
        unprivilegedFailure([&] { writeUtf8File(file, [&](TextSink&) { produced = true; }); });
    // nullopt means root could not give up its privileges, so the permissions would not apply and
    // the test is skipped.
    if (!message) {
        GTEST_SKIP() << "cannot give up root's privileges";
    }
    EXPECT_EQ(*message, file + ": openFile: permission denied (Permission denied)");
    EXPECT_FALSE(produced);
    // No temporary file was left in the locked folder.
    EXPECT_TRUE(fs::is_empty(dir_ / "locked"));
}

TEST_F(FileIOTest, ReadOnlyTargetIsNotReplaced) {
    // The test directory and short are open to everyone, so the only thing that stops a
    // replacement is the target's own mode.
    fs::permissions(dir_, fs::perms::all);
    fs::create_directory(dir_ / "short");
    fs::permissions(dir_ / "short", fs::perms::all);
    const DeepFolder deep(dir_ / "deep");
    struct Case {
        const char* name;
        std::string folder;
    };
    // The same checks run at a short path and at one past PATH_MAX.
    const Case cases[] = {{"short path", path("short")}, {"path longer than PATH_MAX", deep.path()}};
    // One 250-byte name is used in both folders, so the short case also has a long file name.
    const std::string name = DeepFolder::name("kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int folder = ::open(c.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        // Created through the open folder, since the deep path cannot be passed whole; O_EXCL
        // makes sure the file is new.
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "keep me", 7), 7);
        ::close(fd);
        // fchmodat sets 0444 exactly, whatever bits the umask took away at creation.
        ASSERT_EQ(::fchmodat(folder, name.c_str(), 0444, 0), 0);
        const std::string file = c.folder + "/" + name;
        const std::optional<std::string> message =
            unprivilegedFailure([&] { writeUtf8File(file, [](TextSink& sink) { sink.put("new"); }); });
        // Read through the folder's descriptor, after privileges are back, so the check works at
        // either path length.
        const std::string kept = bytesAt(folder, name);
        const std::set<std::string> names = namesAt(folder);
        ::close(folder);
        // The skip comes only after the folder is closed, so its descriptor does not outlive the
        // test.
        if (!message) {
            GTEST_SKIP() << "cannot give up root's privileges";
        }
        EXPECT_EQ(*message, file + ": openFile: permission denied (Permission denied)");
        EXPECT_EQ(kept, "keep me");
        // Only the target is in the folder, so no temporary file was left beside the file that was
        // kept.
        EXPECT_EQ(names, std::set<std::string>{name});
    }
}

TEST_F(FileIOTest, WriteErrorFailsAndKeepsTheTarget) {
    const std::string file = path("big.vmf");
    putFile(file, "small");
    // A file size limit makes the system refuse the write with EFBIG.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ keeps the process alive when a write crosses the limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // A soft limit of 100000 bytes against content of 1000 puts of 1000 bytes, a million in all,
    // so the write passes the limit well before the content ends.
    limited.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string message = fatalText([&] {
        writeUtf8File(file, [](TextSink& sink) {
            for (int i = 0; i < 1000; ++i) {
                sink.put(std::string(1000, 'x'));
            }
        });
    });
    // The limit and the handler are restored before any check, so the following tests and the
    // cleanup write without the limit.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, file + ": writeFile: resource exhausted (File too large)");
    EXPECT_EQ(fileBytes(file), "small");
    EXPECT_EQ(namesInDir(), std::set<std::string>{"big.vmf"});
}

TEST_F(FileIOTest, ReplacedFileKeepsItsPermissionsAndNewFileFollowsTheUmask) {
    const std::string old = path("old.vmf");
    putFile(old, "x");
    // Mode 0640; the replacement must end with exactly this mode.
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeUtf8File(old, [](TextSink& sink) { sink.put("y"); });
    EXPECT_EQ(fs::status(old).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // umask can only be read by setting it, so 022 is set and the old mask is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const std::string fresh = path("new.vmf");
    writeUtf8File(fresh, [](TextSink& sink) { sink.put("y"); });
    // A new file gets 0666 minus the umask; under a umask of 022 that is 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(fresh).permissions()), 0666 & ~mask);
}

TEST_F(FileIOTest, WritesThroughSymbolicLinksAndKeepsThem) {
    fs::create_directories(dir_ / "maps");
    fs::create_directories(dir_ / "shared");
    putFile(path("shared/a.vmf"), "old a");
    putFile(path("shared/b.vmf"), "old b");
    fs::permissions(path("shared/b.vmf"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct Case {
        const char* name;
        // Each link as it is spelled, from the written path onwards.
        std::vector<std::pair<std::string, std::string>> links;
        std::string reached;
    };
    // Relative targets resolve from the link's own folder. The dangling case goes through
    // shared/new/.. to a file that does not exist yet, so the write must create shared/d.vmf.
    const Case cases[] = {
        {"relative link", {{"maps/a.vmf", "../shared/a.vmf"}}, "shared/a.vmf"},
        {"link to a link", {{"maps/b.vmf", "c.vmf"}, {"maps/c.vmf", path("shared/b.vmf")}}, "shared/b.vmf"},
        {"dangling link", {{"maps/d.vmf", "../shared/new/../d.vmf"}}, "shared/d.vmf"},
    };
    // shared/new must exist for the path through new/.. to resolve; it must still be empty at the
    // end.
    fs::create_directories(dir_ / "shared/new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [link, target] : c.links) {
            // Each link is made with its target spelled as given and compared byte for byte
            // afterwards, so any rewrite of a link itself shows up.
            fs::create_symlink(target, dir_ / link);
        }
        const std::string written = c.links.front().first;
        writeUtf8File(path(written), [&](TextSink& sink) { sink.put(std::string("new ") + c.name); });
        EXPECT_EQ(fileBytes(path(c.reached)), std::string("new ") + c.name);
        for (const auto& [link, target] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir_ / link));
            EXPECT_EQ(fs::read_symlink(dir_ / link).string(), target);
        }
    }
    // b.vmf was reached through two links and still has its 0640 mode.
    EXPECT_EQ(fs::status(path("shared/b.vmf")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::set<std::string> shared;
    for (const auto& entry : fs::directory_iterator(dir_ / "shared")) {
        shared.insert(entry.path().filename().string());
    }
    // Only the reached files and the new folder are in shared, so no temporary file was left
    // beside them.
    EXPECT_EQ(shared, (std::set<std::string>{"a.vmf", "b.vmf", "d.vmf", "new"}));
    EXPECT_TRUE(fs::is_empty(dir_ / "shared/new"));
}

TEST_F(FileIOTest, LinkCycleFailsAndChangesNothing) {
    fs::create_symlink("two", dir_ / "one");
    fs::create_symlink("one", dir_ / "two");
    bool produced = false;
    // The cycle makes resolution fail with ELOOP, which the message classes as an invalid
    // argument.
    EXPECT_EQ(fatalText([&] { writeUtf8File(path("one"), [&](TextSink&) { produced = true; }); }),
              path("one") + ": openFile: invalid argument (Too many levels of symbolic links)");
    EXPECT_FALSE(produced);
    // Neither link was replaced by a regular file.
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"one", "two"}));
}

TEST_F(FileIOTest, PipesAndDevicesAreWrittenInPlace) {
    const std::string fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("pipe", dir_ / "to-pipe");
    for (const std::string& target : {fifo, path("to-pipe")}) {
        SCOPED_TRACE(target);
        // A reader that does not wait lets the writer open the pipe at once.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        // The bytes must be found in the pipe itself, which a write to a temporary file that is
        // then renamed into place could not deliver.
        writeUtf8File(target, [](TextSink& sink) { sink.put("through the pipe\r\n"); });
        char buffer[64] = {};
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe\r\n");
        // The name still denotes a FIFO, not a regular file put in its place.
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"pipe", "to-pipe"}));

    // A name for a descriptor, like /dev/stdout, leads to a pipe that has no
    // path of its own.
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    // The content is short, well within the pipe's capacity, since nothing reads the pipe until
    // writeUtf8File has returned.
    const std::string descriptorName = "/dev/fd/" + std::to_string(ends[1]);
    writeUtf8File(descriptorName, [](TextSink& sink) { sink.put("to the descriptor"); });
    ::close(ends[1]);
    char buffer[64] = {};
    const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    ::close(ends[0]);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "to the descriptor");

    writeUtf8File("/dev/null", [](TextSink& sink) { sink.put("discarded"); });
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Reading /dev/null gives no bytes at all, so this only confirms that it still reads as a
    // device.
    EXPECT_EQ(fileBytes("/dev/null"), "");
    // A failing content leaves the device as it is.
    EXPECT_EQ(fatalText([] { writeUtf8File("/dev/null", [](TextSink&) { throw FatalError("stop"); }); }), "stop");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A second thread of this process, alive until it goes: its /proc folders
// name the process's descriptors too.
class SecondThread {
public:
    // The thread reports its kernel thread id through id_ and then waits on done_, so it stays
    // alive, and its /proc folders exist, until the destructor lets it go.
    SecondThread() : thread_([this] {
        id_.set_value(::gettid());
        done_.get_future().wait();
    }) {
        // Blocks until the thread has started and reported its id.
        tid_ = id_.get_future().get();
    }
    SecondThread(const SecondThread&) = delete;
    SecondThread& operator=(const SecondThread&) = delete;
    ~SecondThread() {
        // done_ must be set before join, or join would wait forever.
        done_.set_value();
        thread_.join();
    }
    pid_t tid() const { return tid_; }

private:
    std::promise<pid_t> id_;
    std::promise<void> done_;
    // Declared after both promises, so they are constructed before the thread that uses them
    // starts in the initializer list.
    std::thread thread_;
    pid_t tid_ = 0;
};

// A name of one of the process's own descriptors writes that descriptor as
// it stands: at its offset, with its append flag, without a lock (its open
// file is the caller's), and leaves it open; the file it leads to is never
// replaced.
TEST_F(FileIOTest, DescriptorNamesWriteTheDescriptorItself) {
    const std::string log = path("log.txt");
    putFile(log, "earlier\n");
    // O_APPEND puts each write at the end, so the expected text just grows with each name.
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string number = std::to_string(fd);
    // A link to the descriptor's name, and a link to that link, must both reach the same
    // descriptor.
    fs::create_symlink("/dev/fd/" + number, dir_ / "to-fd");
    fs::create_symlink("to-fd", dir_ / "to-link");
    struct stat before {};
    // The inode is kept so that, after all the writes, the log can be shown to be the same file
    // and not a replacement.
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    // A second open of the file, which a lock taken by the write would keep out.
    const int other = ::open(log.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // Gives a thread id distinct from the process id, for the tid and task spellings below.
    const SecondThread thread;
    const std::string pid = std::to_string(::getpid());
    const std::string tid = std::to_string(thread.tid());
    // Every spelling reaches fd: /dev/fd, /proc/self, the process id, thread-self, task folders
    // under self and under the process id, the thread id used as a process folder, and the two
    // links.
    const std::string names[] = {"/dev/fd/" + number,
                                 "/proc/self/fd/" + number,
                                 "/proc/" + pid + "/fd/" + number,
                                 "/proc/thread-self/fd/" + number,
                                 "/proc/self/task/" + pid + "/fd/" + number,
                                 "/proc/self/task/" + tid + "/fd/" + number,
                                 "/proc/" + pid + "/task/" + tid + "/fd/" + number,
                                 "/proc/" + tid + "/fd/" + number,
                                 "/proc/" + tid + "/task/" + tid + "/fd/" + number,
                                 path("to-fd"),
                                 path("to-link")};
    std::string expected = "earlier\n";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(namedDescriptor(name), fd);
        bool unlocked = false;
        writeUtf8File(name, [&](TextSink& sink) {
            // An exclusive flock through the second open succeeds, and is at once released, only
            // if the writer holds no lock on the file while the content runs.
            unlocked = ::flock(other, LOCK_EX | LOCK_NB) == 0 && ::flock(other, LOCK_UN) == 0;
            sink.put("line for " + name + "\n");
        });
        expected += "line for " + name + "\n";
        EXPECT_TRUE(unlocked);
        // The descriptor is still open after the write.
        EXPECT_GE(::fcntl(fd, F_GETFD), 0);
        EXPECT_EQ(fileBytes(log), expected);
    }
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"log.txt", "to-fd", "to-link"}));
    ::close(other);
    ::close(fd);
}

// As under `flock log -c '... >> log'`: another open file of the log holds an
// exclusive lock on it, which the write neither waits for nor takes. In a
// child, so that a write that waits fails the test at the child's time limit
// instead of hanging it.
TEST_F(FileIOTest, DescriptorIsWrittenWhileAnotherOpenOfItsFileHoldsALock) {
    const std::string log = path("log.txt");
    putFile(log, "earlier\n");
    const int holder = ::open(log.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // holder's open of the file takes an exclusive flock, so any flock through another open of the
    // same file would wait.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child, alarm(60) lets SIGALRM end a write that waits on the lock, which the parent
    // then sees as an end by signal.
    if (child == 0) {
        ::alarm(60);
        // _exit leaves the child without running the parent's exit handlers or test teardown;
        // status 1 marks a write that threw.
        try {
            writeUtf8File("/dev/fd/" + std::to_string(fd), [](TextSink& sink) { sink.put("written\n"); });
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    // waitpid is tried again whenever a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(fd);
    ::close(holder);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileBytes(log), "earlier\nwritten\n");
}

TEST_F(FileIOTest, DescriptorNamesThatAreNoDescriptorOfOurs) {
    struct Case {
        std::string name;
        std::optional<int> number;
    };
    // Only a plain decimal with no leading zero that fits an int names a descriptor, and only
    // inside an fd folder of this process or one of its threads. /proc/1 counts as ours only when
    // this process has id 1, and a name that goes on past the number names none.
    const Case cases[] = {
        {"/dev/fd/1", 1},
        {"/dev/fd/01", std::nullopt},
        {"/dev/fd/-1", std::nullopt},
        {"/dev/fd/1x", std::nullopt},
        {"/dev/fd/99999999999", std::nullopt},
        {"/dev/fd", std::nullopt},
        {"/proc/1/fd/1", ::getpid() == 1 ? std::optional<int>(1) : std::nullopt},
        {"/proc/thread-self/fd/1", 1},
        // Another process's folders, and folders of ours that are no fd folder.
        {"/proc/" + std::to_string(::getppid()) + "/fd/1", std::nullopt},
        {"/proc/" + std::to_string(::getppid()) + "/task/" + std::to_string(::getppid()) + "/fd/1", std::nullopt},
        {"/proc/self/fdinfo/1", std::nullopt},
        {"/proc/thread-self/fdinfo/1", std::nullopt},
        {"/dev/fd/1/x", std::nullopt},
        {path("1"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namedDescriptor(c.name), c.number);
    }
}

TEST_F(FileIOTest, DescriptorNotOpenForWritingFailsAtOpen) {
    const std::string input = path("input.txt");
    putFile(input, "kept");
    const int readOnly = ::open(input.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    // A number that was free a moment ago and still is.
    const int closed = ::dup(readOnly);
    // The duplicate is closed at once, so its number is free.
    ASSERT_GE(closed, 0);
    ::close(closed);
    // Both a read-only descriptor and a closed number fail at open with EBADF, before any content
    // runs.
    for (const int fd : {readOnly, closed}) {
        const std::string name = "/dev/fd/" + std::to_string(fd);
        SCOPED_TRACE(name);
        bool produced = false;
        EXPECT_EQ(fatalText([&] { writeUtf8File(name, [&](TextSink&) { produced = true; }); }),
                  name + ": openFile: invalid argument (Bad file descriptor)");
        EXPECT_FALSE(produced);
    }
    ::close(readOnly);
    EXPECT_EQ(fileBytes(input), "kept");
}

TEST_F(FileIOTest, NameLongerThanTheDirectoryAllowsFailsBeforeAnythingIsWritten) {
    // The longest name this file system allows in the directory, asked for instead of assumed.
    const long nameMax = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 0);
    const std::string longest(static_cast<std::size_t>(nameMax), 'a');
    writeUtf8File(path(longest), [](TextSink& sink) { sink.put("fits"); });
    EXPECT_EQ(fileBytes(path(longest)), "fits");

    const std::string tooLong = path(longest + "a");
    // Also where a link leads to the long name.
    fs::create_symlink(longest + "a", dir_ / "link");
    for (const std::string& name : {tooLong, path("link")}) {
        SCOPED_TRACE(name);
        bool produced = false;
        EXPECT_EQ(fatalText([&] { writeUtf8File(name, [&](TextSink&) { produced = true; }); }),
                  name + ": openFile: invalid argument (File name too long)");
        EXPECT_FALSE(produced);
    }
    // The link itself is still there, and nothing else was created.
    EXPECT_EQ(namesInDir(), (std::set<std::string>{longest, "link"}));
}

// A path longer than the system takes whole is examined through its open
// folder, so that each kind of target is written there as at a short path.
TEST_F(FileIOTest, PathLongerThanPathMaxIsWrittenAsAShortOne) {
    const DeepFolder deep(dir_);
    const int at = deep.fd();
    ASSERT_GE(at, 0);
    // Confirms the setup: the full path to a 250-byte name really passes PATH_MAX.
    ASSERT_GT(deep.pathTo("map").size(), static_cast<std::size_t>(PATH_MAX));
    const std::string outside = path("outside.vmf");
    putFile(outside, "old outside");
    const std::string map = DeepFolder::name("map");
    const std::string link = DeepFolder::name("link");
    const std::string fifo = DeepFolder::name("fifo");
    const std::string fresh = DeepFolder::name("new");
    // Made through the folder's descriptor, with O_EXCL, since the deep path cannot be passed
    // whole.
    const int made = ::openat(at, map.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    // 0600 is set exactly, whatever the umask took at creation.
    ASSERT_EQ(::fchmodat(at, map.c_str(), 0600, 0), 0);
    // The link's target is a short absolute path outside the deep folder.
    ASSERT_EQ(::symlinkat(outside.c_str(), at, link.c_str()), 0);
    ASSERT_EQ(::mkfifoat(at, fifo.c_str(), 0600), 0);
    // A reader that does not wait lets the writer open the pipe at once.
    const int reader = ::openat(at, fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    // Four kinds of target: an existing file, a link to a file outside, a FIFO with a reader
    // already open, and a name that does not exist yet.
    for (const char* stem : {"map", "link", "fifo", "new"}) {
        SCOPED_TRACE(stem);
        writeUtf8File(deep.pathTo(stem), [&](TextSink& sink) { sink.put(std::string("new ") + stem); });
    }

    struct stat info {};
    ASSERT_EQ(::fstatat(at, map.c_str(), &info, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The replaced file keeps its 0600 mode.
    EXPECT_EQ(info.st_mode & 07777, 0600U);
    EXPECT_EQ(bytesAt(at, map), "new map");
    // The link stays, and the file it leads to is written.
    ASSERT_EQ(::fstatat(at, link.c_str(), &info, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(fileBytes(outside), "new link");
    // The pipe is written in place.
    ASSERT_EQ(::fstatat(at, fifo.c_str(), &info, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "new fifo");
    // A new file takes the usual mode.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(::fstatat(at, fresh.c_str(), &info, AT_SYMLINK_NOFOLLOW), 0);
    // As at a short path, a new file gets 0666 minus the umask.
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(bytesAt(at, fresh), "new new");
    // No temporary file is left.
    EXPECT_EQ(namesAt(at), (std::set<std::string>{map, link, fifo, fresh}));
}

TEST_F(FileIOTest, PathWhoseFolderIsLongerThanPathMaxFailsBeforeAnythingChanges) {
    const DeepFolder deep(dir_);
    const std::string folder = DeepFolder::name("folder");
    ASSERT_EQ(::mkdirat(deep.fd(), folder.c_str(), 0777), 0);
    // Unlike the test above, the part before the last slash is itself longer than PATH_MAX.
    const std::string file = deep.pathTo("folder") + "/out.vmf";
    bool produced = false;
    EXPECT_EQ(fatalText([&] { writeUtf8File(file, [&](TextSink&) { produced = true; }); }),
              file + ": openFile: invalid argument (File name too long)");
    EXPECT_FALSE(produced);
    // Still empty.
    EXPECT_EQ(::unlinkat(deep.fd(), folder.c_str(), AT_REMOVEDIR), 0);
}

TEST_F(FileIOTest, PipeWhoseReaderLeftFails) {
    const std::string fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // As in the program, a write to a pipe without a reader fails instead of
    // raising the signal.
    const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
    // A reader opened without waiting lets writeUtf8File open the FIFO for writing at once.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string message = fatalText([&] {
        // The reader is closed inside the callback, after the writer has opened the pipe, so the
        // failure comes from a write and not from the open; std::exchange leaves reader at -1.
        writeUtf8File(fifo, [&](TextSink& sink) {
            ::close(std::exchange(reader, -1));
            sink.put("nobody reads this");
        });
    });
    std::signal(SIGPIPE, oldHandler);
    // EPIPE is classed as a resource that has vanished.
    EXPECT_EQ(message, fifo + ": writeFile: resource vanished (Broken pipe)");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(FileIOTest, DeviceThatRefusesTheWriteFails) {
    // /dev/full refuses every write with ENOSPC; systems without it skip the test.
    if (!fs::is_character_file("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    EXPECT_EQ(fatalText([] { writeUtf8File("/dev/full", [](TextSink& sink) { sink.put("x"); }); }),
              "/dev/full: writeFile: resource exhausted (No space left on device)");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(FileIOTest, DirectoryThatCannotBeSyncedIsRefusedBeforeAnythingChanges) {
    // Written and searched but not read: the directory cannot be opened to
    // sync the rename.
    fs::create_directory(dir_ / "blind");
    putFile(path("blind/out.vmf"), "old");
    // Mode 0300: write and search but no read.
    fs::permissions(dir_ / "blind", fs::perms::owner_write | fs::perms::owner_exec);
    fs::permissions(dir_, fs::perms::all);
    const std::string file = path("blind/out.vmf");
    bool produced = false;
    const std::optional<std::string> message =
        unprivilegedFailure([&] { writeUtf8File(file, [&](TextSink&) { produced = true; }); });
    if (!message) {
        GTEST_SKIP() << "cannot give up root's privileges";
    }
    // The failure comes at open, before any content runs.
    EXPECT_EQ(*message, file + ": openFile: permission denied (Permission denied)");
    EXPECT_FALSE(produced);
    // Read permission is restored so the old content and the single entry can be checked.
    fs::permissions(dir_ / "blind", fs::perms::owner_all);
    EXPECT_EQ(fileBytes(file), "old");
    EXPECT_EQ(fs::directory_iterator(dir_ / "blind")->path().filename(), "out.vmf");
}

TEST_F(FileIOTest, UnfinishedFilesAreTheTemporaryFilesOfTheWritesUnderWay) {
    putFile(path("outer.vmf"), "old outer");
    // Temporary files are picked out by their .tarnwick- prefix.
    auto temporaries = [&] {
        std::set<std::string> names;
        for (const std::string& name : namesInDir()) {
            if (name.starts_with(".tarnwick-")) {
                names.insert(name);
            }
        }
        return names;
    };
    std::size_t whileNested = 0;
    std::set<std::string> afterRemoval;
    const std::string message = fatalText([&] {
        writeUtf8File(path("outer.vmf"), [&](TextSink& sink) {
            // The outer write is still under way when the inner one starts, so both temporary
            // files exist inside the inner callback.
            writeUtf8File(path("inner.vmf"), [&](TextSink& inner) {
                whileNested = temporaries().size();
                inner.put("inner");
            });
            // The inner file has its name now; only the outer one is unfinished.
            removeUnfinishedFiles();
            // Removal took the outer temporary file, so when the outer callback returns its rename
            // finds nothing and fails with ENOENT.
            afterRemoval = namesInDir();
            sink.put("outer");
        });
    });
    // Two temporary files, the outer one and the inner one.
    EXPECT_EQ(whileNested, 2U);
    EXPECT_EQ(afterRemoval, (std::set<std::string>{"inner.vmf", "outer.vmf"}));
    EXPECT_EQ(message, path("outer.vmf") + ": renameFile: does not exist (No such file or directory)");
    // The failed rename left the outer target with its old content.
    EXPECT_EQ(fileBytes(path("outer.vmf")), "old outer");
    EXPECT_EQ(fileBytes(path("inner.vmf")), "inner");
    // Nothing is under way any more.
    removeUnfinishedFiles();
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"inner.vmf", "outer.vmf"}));
}

TEST_F(FileIOTest, DirectorySyncThatFailsAfterTheRenameSaysTheNewFileIsInPlace) {
    struct Case {
        int errnum;
        std::string message;
    };
    const std::string file = path("map.vmf");
    // EIO gives a message saying the new file is already in place; EINVAL is passed over, so the
    // write reports no error at all.
    const Case cases[] = {
        {EIO, file + ": syncDirectory: hardware fault (Input/output error); the new file is in place but may not "
                     "survive a power loss"},
        // A file system with nothing to sync for a directory.
        {EINVAL, "(no error)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnum);
        putFile(file, "old");
        std::string message;
        {
            // For the scope of failing, the directory sync is made to fail with c.errnum, as the
            // messages show.
            const testing::FailingDirectorySync failing(c.errnum);
            message = fatalText([&] { writeUtf8File(file, [](TextSink& sink) { sink.put("new"); }); });
        }
        EXPECT_EQ(message, c.message);
        // In both cases the rename has already happened, so the new content is in place.
        EXPECT_EQ(fileBytes(file), "new");
        EXPECT_EQ(namesInDir(), std::set<std::string>{"map.vmf"});
    }
}

// ---------------------------------------------------------------------------
// The file lock

TEST_F(FileIOTest, WriterExcludesEveryOtherOpenOfTheSameFile) {
    const std::string file = path("map.vmf");
    putFile(file, "old");
    // The busy message carries its own text in parentheses instead of a system error string.
    const std::string busy = file + ": openFile: resource busy (file is locked)";
    std::string nestedWrite;
    std::string nestedRead;
    std::string otherFile;
    writeUtf8File(file, [&](TextSink& sink) {
        // Inside the callback the writer still holds its lock: a second write or a read of the
        // same file fails at open, while a different file can still be written.
        nestedWrite = fatalText([&] { writeUtf8File(file, [](TextSink&) {}); });
        nestedRead = fatalText([&] { (void)readUtf8File(file); });
        otherFile = fatalText([&] { writeUtf8File(path("other.vmf"), [](TextSink& s) { s.put("o"); }); });
        sink.put("new");
    });
    EXPECT_EQ(nestedWrite, busy);
    EXPECT_EQ(nestedRead, busy);
    EXPECT_EQ(otherFile, "(no error)");
    EXPECT_EQ(fileBytes(file), "new");
}

TEST_F(FileIOTest, LockFollowsTheFileNotTheSpellingOfItsPath) {
    const std::string file = path("map.vmf");
    putFile(file, "old");
    fs::create_directory(dir_ / "sub");
    fs::create_symlink(file, dir_ / "link.vmf");
    // Three spellings of the same file, with a ./ part, a .. detour and a link; every one meets
    // the lock.
    const std::string spellings[] = {path("./map.vmf"), path("sub/../map.vmf"), path("link.vmf")};
    for (const std::string& other : spellings) {
        SCOPED_TRACE(other);
        std::string message;
        writeUtf8File(file, [&](TextSink&) { message = fatalText([&] { (void)readUtf8File(other); }); });
        EXPECT_EQ(message, other + ": openFile: resource busy (file is locked)");
    }
}

TEST_F(FileIOTest, DanglingLinkLocksTheFileItCreates) {
    fs::create_symlink("fresh.vmf", dir_ / "link.vmf");
    std::string nested;
    writeUtf8File(path("link.vmf"), [&](TextSink& sink) {
        // The dangling link made fresh.vmf the file being written, so that name is locked too.
        nested = fatalText([&] { writeUtf8File(path("fresh.vmf"), [](TextSink&) {}); });
        sink.put("first");
    });
    EXPECT_EQ(nested, path("fresh.vmf") + ": openFile: resource busy (file is locked)");
    EXPECT_EQ(fileBytes(path("fresh.vmf")), "first");
}

TEST_F(FileIOTest, ReaderHoldsOffWritersUntilItsEndIsReadOrItIsDropped) {
    const std::string file = path("config.txt");
    putFile(file, "abc");
    const std::string busy = file + ": openFile: resource busy (file is locked)";
    auto write = [&] { writeUtf8File(file, [](TextSink& sink) { sink.put("new"); }); };
    {
        LazyText first = readUtf8File(file);
        LazyText second = readUtf8File(file); // readers share the file
        EXPECT_EQ(first.next(), U'a');
        // A reader that has only begun still holds off a writer.
        EXPECT_EQ(fatalText(write), busy);
        // readRest takes everything left after the first character.
        EXPECT_EQ(readRest(first), U"bc");
        EXPECT_EQ(fatalText(write), busy); // second is still open
    }
    // Both readers are gone at the end of the scope, so the write goes through.
    EXPECT_EQ(fatalText(write), "(no error)");

    LazyText reader = readUtf8File(file);
    // This reader has read to its end, which releases its lock, so the write below succeeds while
    // the reader still exists.
    EXPECT_EQ(readRest(reader), U"new");
    writeUtf8File(file, [](TextSink& sink) { sink.put("newer"); });
    EXPECT_EQ(fileBytes(file), "newer");
}

TEST_F(FileIOTest, FailedWriteAndFailedReadReleaseTheirLocks) {
    const std::string file = path("map.vmf");
    // A byte that cannot be decoded, so the read below fails partway.
    putFile(file, "A\xFF");
    EXPECT_EQ(fatalText([&] { writeUtf8File(file, [](TextSink&) { throw FatalError("stop"); }); }), "stop");
    LazyText reader = readUtf8File(file);
    EXPECT_EQ(drain(reader).failure, "Cannot decode byte '\\xff': UTF-8 block decoder: Invalid UTF-8 stream");
    // The failed write and the failed read have both released their locks, so this write succeeds.
    writeUtf8File(file, [](TextSink& sink) { sink.put("fine"); });
    EXPECT_EQ(fileBytes(file), "fine");
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(FileIOTest, ReadsStrictUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string delivered;
        std::string failure;
    };
    // A fault inside a block and one found only at the end of the input carry different decoder
    // texts.
    const std::string inData = "': UTF-8 block decoder: Invalid UTF-8 stream";
    const std::string atEnd = "': UTF-8 end-of-stream check: Invalid UTF-8 stream";
    // When a block fails, none of its characters are delivered, not even the valid ones before the
    // fault, so a block with a bad byte delivers nothing.
    const Case cases[] = {
        {"empty file", "", U"", ""},
        {"byte-order mark is a character", "\xEF\xBB\xBF\x41", U"\uFEFFA", ""},
        {"every length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600", ""},
        {"line ends kept", "A\r\nB\n", U"A\r\nB\n", ""},
        {"byte that cannot occur", "\x41\xFF\x42", U"", "Cannot decode byte '\\xff" + inData},
        {"lead without continuation", "\x41\xC3\x28", U"", "Cannot decode byte '\\x28" + inData},
        {"small byte has no leading zero", "\xC3\x0A", U"", "Cannot decode byte '\\xa" + inData},
        {"continuation without lead", "\x80", U"", "Cannot decode byte '\\x80" + inData},
        {"overlong two bytes", "\xC0\xAF", U"", "Cannot decode byte '\\xc0" + inData},
        {"overlong three bytes", "\xE0\x80\x80", U"", "Cannot decode byte '\\x80" + inData},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", U"", "Cannot decode byte '\\x8f" + inData},
        {"encoded surrogate", "\xED\xA0\x80", U"", "Cannot decode byte '\\xa0" + inData},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"", "Cannot decode byte '\\x90" + inData},
        {"lead beyond F4", "\xF5\x80\x80\x80", U"", "Cannot decode byte '\\xf5" + inData},
        // The block itself decodes, so its characters come out first.
        {"sequence cut off at the end", "\x41\xE2\x82", U"A", "Cannot decode byte '\\xe2" + atEnd},
        {"lone lead at the end", "\xF0", U"", "Cannot decode byte '\\xf0" + atEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("in.txt");
        putFile(file, c.bytes);
        LazyText text = readUtf8File(file);
        const Drained result = drain(text);
        EXPECT_EQ(result.delivered, c.delivered);
        EXPECT_EQ(result.failure, c.failure);
    }
}

TEST_F(FileIOTest, FaultInALaterBlockComesAfterEveryCharacterOfTheEarlierOnes) {
    // 40000 bytes need more than one block; the fault at 35000 falls in a later block, and the
    // count delivered shows that the first block of readBlockSize characters came out whole before
    // it.
    std::string bytes(40000, 'a');
    bytes[35000] = '\x80';
    const std::string file = path("in.txt");
    putFile(file, bytes);
    LazyText text = readUtf8File(file);
    const Drained result = drain(text);
    EXPECT_EQ(result.delivered, std::u32string(readBlockSize, U'a'));
    EXPECT_EQ(result.failure, "Cannot decode byte '\\x80': UTF-8 block decoder: Invalid UTF-8 stream");
    // A failed text stays failed.
    EXPECT_EQ(fatalText([&] { (void)text.next(); }), result.failure);
}

TEST_F(FileIOTest, SequencesCutByABlockBoundaryContinueInTheNextBlock) {
    // Padding of readBlockSize - 1 or - 2 bytes puts the first bytes of a multi-byte sequence at
    // the end of the first block and the rest at the start of the next.
    const std::string pad(readBlockSize - 1, 'a');
    const std::string padShort(readBlockSize - 2, 'a');
    const std::u32string text(readBlockSize - 1, U'a');
    const std::u32string textShort(readBlockSize - 2, U'a');
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string delivered;
        std::string failure;
    };
    const Case cases[] = {
        {"three bytes across", pad + "\xE2\x82\xAC" + "b", text + U"\u20ACb", ""},
        {"four bytes across", padShort + "\xF0\x9F\x98\x80", textShort + U"\U0001F600", ""},
        {"exactly one block", std::string(readBlockSize, 'z'), std::u32string(readBlockSize, U'z'), ""},
        // The open sequence belongs to the second block, which fails whole.
        {"bad continuation across", pad + "\xE2\x28" + "b", text,
         "Cannot decode byte '\\x28': UTF-8 block decoder: Invalid UTF-8 stream"},
        {"cut off after a full block", pad + "\xE2", text,
         "Cannot decode byte '\\xe2': UTF-8 end-of-stream check: Invalid UTF-8 stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("in.txt");
        putFile(file, c.bytes);
        LazyText reader = readUtf8File(file);
        const Drained result = drain(reader);
        EXPECT_EQ(result.delivered, c.delivered);
        EXPECT_EQ(result.failure, c.failure);
    }
}

TEST_F(FileIOTest, ReaderOpensAtOnceButReadsOnlyWhenAsked) {
    const std::string file = path("in.txt");
    putFile(file, "before");
    LazyText text = readUtf8File(file);
    // putFile truncates and rewrites the same file, and nothing was read at open, so the reader
    // sees the new bytes.
    putFile(file, "after"); // same file, rewritten behind the reader's back
    EXPECT_EQ(readRest(text), U"after");
    // Once the end is reached, next() keeps returning nullopt.
    EXPECT_EQ(text.next(), std::nullopt);
}

TEST_F(FileIOTest, ReaderOpenFailuresNameThePath) {
    fs::create_directory(dir_ / "adir");
    struct Case {
        const char* name;
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", path("nope.txt"), path("nope.txt") + ": openFile: does not exist (No such file or directory)"},
        {"directory", path("adir"), path("adir") + ": openFile: inappropriate type (Is a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { (void)readUtf8File(c.file); }), c.message);
    }
}

TEST_F(FileIOTest, UnreadableFileFailsAtOpen) {
    const std::string file = path("secret.txt");
    putFile(file, "x");
    fs::permissions(file, fs::perms::none);
    const std::optional<std::string> message = unprivilegedFailure([&] { (void)readUtf8File(file); });
    if (!message) {
        GTEST_SKIP() << "cannot give up root's privileges";
    }
    EXPECT_EQ(*message, file + ": openFile: permission denied (Permission denied)");
}

TEST_F(FileIOTest, WrittenTextReadsBack) {
    const std::string file = path("round.txt");
    std::u32string text;
    // Every seventh code point from 1 to below 0x11000, so each encoded length from one to four
    // bytes occurs; surrogates are skipped, since they are not written as themselves.
    for (char32_t c = 1; c < 0x11000; c += 7) {
        if (c < 0xD800 || c > 0xDFFF) {
            text.push_back(c);
        }
    }
    writeUtf8File(file, [&](TextSink& sink) { putText(sink, text); });
    LazyText reader = readUtf8File(file);
    EXPECT_EQ(readRest(reader), text);
}

// ---------------------------------------------------------------------------
// Unpacking decoded text

// Hands out fixed pieces, counting requests, and fails where told to.
class ListedPieces final : public PieceSource {
public:
    // requests belongs to the caller, so a test can see how many pieces were asked for; failAt
    // defaults to SIZE_MAX, which no request index reaches.
    ListedPieces(std::vector<std::u16string> pieces, int& requests, std::size_t failAt = SIZE_MAX)
        : pieces_(std::move(pieces)), requests_(requests), failAt_(failAt) {}
    std::optional<std::u16string> next() override {
        // The request is counted before any check, so the failing request and requests made after
        // the end are counted too.
        const std::size_t i = static_cast<std::size_t>(requests_++);
        if (i == failAt_) {
            throw FatalError("piece failed");
        }
        if (i >= pieces_.size()) {
            return std::nullopt;
        }
        return pieces_[i];
    }

private:
    std::vector<std::u16string> pieces_;
    int& requests_;
    std::size_t failAt_;
};

TEST(UnpackLazyText, JoinsSurrogatePairsAndStartsAtTheGivenUnit) {
    struct Case {
        const char* name;
        std::vector<std::u16string> pieces;
        std::size_t start;
        std::u32string expected;
    };
    // start is an offset into the first piece only: 2 in "abc" leaves "c", while 7 uses "abc" up
    // and the next piece is read from its beginning. Lone surrogates come out as themselves.
    const Case cases[] = {
        {"no pieces", {}, 0, U""},
        {"pairs become one character", {u"a\U0001F600b", u"\u00E9"}, 0, U"a\U0001F600b\u00E9"},
        {"empty and used-up pieces are skipped", {u"", u"ab", u"", u"c"}, 0, U"abc"},
        {"start inside the first piece", {u"abc", u"d"}, 2, U"cd"},
        {"start past the first piece", {u"abc", u"de"}, 7, U"de"},
        {"start on a low surrogate yields it", {u"\U0001F600x"}, 1, U"\xDE00x"},
        {"pair split between pieces", {u"a\xD83D", u"\xDE00"}, 0, U"a\U0001F600"},
        {"lone high surrogate at the end", {u"a\xD83D"}, 0, U"a\xD83D"},
        {"high surrogate before a plain unit", {u"\xD83Dz"}, 0, U"\xD83Dz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int requests = 0;
        // requests is declared before text, so it outlives the source that refers to it.
        LazyText text = unpackLazyText(std::make_unique<ListedPieces>(c.pieces, requests), c.start);
        EXPECT_EQ(readRest(text), c.expected);
    }
}

// The whole rest as UTF-8 is the rest as code points, packed; a fault comes
// with the same message, and a text taken partly by next() goes on from
// where it was.
TEST_F(FileIOTest, RestAsUtf8IsTheRestAsCodePoints) {
    const std::string pad(readBlockSize - 1, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t taken; // characters taken by next() first
    };
    const Case cases[] = {
        {"empty file", "", 0},
        {"byte-order mark and text", "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0},
        {"after characters taken one by one", "ab\xC3\xA9\xF0\x9F\x98\x80" "cd", 3},
        {"sequence across a block boundary", pad + "\xE2\x82\xAC" + "b", 0},
        {"taken into the first block", pad + "\xE2\x82\xAC" + "b", 5},
        {"several blocks", std::string(3 * readBlockSize + 17, 'q'), 1},
        {"fault in a later block", pad + "\xE2\x28" + "b", 2},
        {"cut off at the end", pad + "\xE2", 0},
        {"fault in the first block", "a\xFF", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("in.txt");
        putFile(file, c.bytes);
        std::u32string asCodePoints;
        std::string asBytes;
        // Takes c.taken characters one by one before the rest is read, so the rest may begin
        // inside a block.
        const auto take = [&](LazyText& text) {
            for (std::size_t i = 0; i < c.taken; ++i) {
                (void)text.next();
            }
        };
        const std::string codePointFailure = fatalText([&] {
            LazyText text = readUtf8File(file);
            take(text);
            asCodePoints = readRest(text);
        });
        const std::string byteFailure = fatalText([&] {
            LazyText text = readUtf8File(file);
            take(text);
            asBytes = readRestUtf8(text);
        });
        // Both ways of reading fail with the same message, or both succeed.
        EXPECT_EQ(byteFailure, codePointFailure);
        // When both fail, neither string was assigned, so both sides compare as empty.
        EXPECT_EQ(asBytes, packCodePoints(asCodePoints));
    }
}

TEST(UnpackLazyText, RestAsUtf8PacksWhatThePiecesHold) {
    const std::vector<std::vector<std::u16string>> cases = {
        {}, {u"a\U0001F600b", u"\u00E9"}, {u"a\xD83D", u"\xDE00"}, {u"a\xD83D"}, {u"\xD83Dz", u"", u"y"}};
    for (const auto& pieces : cases) {
        int requests = 0;
        // Each source gets its own counter, since both are read to the end.
        int moreRequests = 0;
        LazyText bytes = unpackLazyText(std::make_unique<ListedPieces>(pieces, requests), 0);
        LazyText codePoints = unpackLazyText(std::make_unique<ListedPieces>(pieces, moreRequests), 0);
        EXPECT_EQ(readRestUtf8(bytes), packCodePoints(readRest(codePoints)));
    }
}

TEST(UnpackLazyText, AsksForAPieceOnlyWhenItsFirstCharacterIsNeeded) {
    int requests = 0;
    // failAt of 1 makes the second request throw, so the text must not ask for it until a third
    // character is needed.
    LazyText text = unpackLazyText(std::make_unique<ListedPieces>(std::vector<std::u16string>{u"ab", u"c"}, requests, 1), 0);
    // Making the text asks for nothing.
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(text.next(), U'a');
    EXPECT_EQ(text.next(), U'b');
    // Both characters of the first piece came from one request.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(fatalText([&] { (void)text.next(); }), "piece failed");
}

// ---------------------------------------------------------------------------

TEST(Utf8WithLength, CountsBytesNotCharacters) {
    struct Case {
        std::u32string text;
        int64_t count;
        std::string bytes;
    };
    // The count is the length of the encoding in bytes: 2 for one two-byte character, 5 for an
    // ASCII byte plus a four-byte character, and 3 for the sequence a lone surrogate is written
    // as.
    const Case cases[] = {
        {U"", 0, ""},
        {U"\u00E9", 2, "\xC3\xA9"},
        {U"a\U0001F600", 5, "a\xF0\x9F\x98\x80"},
        {std::u32string(1, char32_t{0xDFFF}), 3, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(utf8WithLength(c.text), std::make_pair(c.count, c.bytes));
    }
}

// ---------------------------------------------------------------------------
// Directory listing

TEST(SearchResultPath, JoinsTheNameToTheListedDirectoryWithASlash) {
    // Only "/" separates: a backslash or a drive-like "D:" is part of a name,
    // as the system that opens the path reads it.
    struct Case {
        const char* pattern;
        const char* path;
    };
    const Case cases[] = {
        {"maps/*.vmf", "maps/a.vmf"},
        {"maps//*.vmf", "maps/a.vmf"},
        {"*.vmf", "./a.vmf"},
        {"D:/*.vmf", "D:/a.vmf"},
        {"D:*.vmf", "./a.vmf"},
        {"D:\\maps\\\\*.vmf", "./a.vmf"},
        {"maps\\sub/*", "maps\\sub/a.vmf"},
        {"maps\\/*", "maps\\/a.vmf"},
        {"/*.vmf", "/a.vmf"},
        {"//*.vmf", "//a.vmf"},
        {"//server/*.vmf", "//server/a.vmf"},
        {"//server/share/*.vmf", "//server/share/a.vmf"},
        {"/tmp/x/*", "/tmp/x/a.vmf"},
        {"/tmp/x///*", "/tmp/x/a.vmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(searchResultPath(c.pattern, "a.vmf"), c.path);
    }
}

TEST_F(FileIOTest, ListsTheEntriesThePatternMatchesUnderPathsThatOpen) {
    fs::create_directory(dir_ / "maps");
    // Brackets, letter case and a backslash in the names test the pattern rules; each file holds
    // its own name, so the listed paths can be checked against their contents.
    for (const char* name : {"a.vmf", "ab.vmf", "b.txt", "a[1].vmf", "C.VMF", "x\\y.vmf"}) {
        putFile((dir_ / "maps" / name).string(), name);
    }
    fs::create_directory(dir_ / "back\\slash");
    putFile((dir_ / "back\\slash" / "in.vmf").string(), "in.vmf");
    const std::string base = path("maps");
    struct Case {
        std::string pattern;
        std::set<std::string> paths;
    };
    // * and ? also match . and .., matching is case-sensitive, "a[1].vmf" matches only itself, so
    // brackets are literal, and a backslash is an ordinary character, not an escape.
    const Case cases[] = {
        {base + "/*",
         {base + "/.", base + "/..", base + "/a.vmf", base + "/ab.vmf", base + "/b.txt", base + "/a[1].vmf",
          base + "/C.VMF", base + "/x\\y.vmf"}},
        {base + "/*.vmf", {base + "/a.vmf", base + "/ab.vmf", base + "/a[1].vmf", base + "/x\\y.vmf"}},
        {base + "/*.VMF", {base + "/C.VMF"}},
        {base + "/a?.vmf", {base + "/ab.vmf"}},
        {base + "/a[1].vmf", {base + "/a[1].vmf"}},
        {base + "/*a*b*", {base + "/ab.vmf"}},
        {base + "/?", {base + "/."}},
        {base + "/??", {base + "/.."}},
        {base + "/b.txt", {base + "/b.txt"}},
        {base + "/x\\*", {base + "/x\\y.vmf"}},
        {base + "//a.*", {base + "/a.vmf"}},
        {path("back\\slash/*.vmf"), {path("back\\slash/in.vmf")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<std::string> listed = directoryEntries(c.pattern);
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), c.paths);
        // The size check catches any entry that was listed twice, which the set alone would hide.
        EXPECT_EQ(listed.size(), c.paths.size());
        for (const std::string& entry : listed) {
            SCOPED_TRACE(entry);
            // The only folders listed are . and .., which is_directory confirms.
            if (fs::is_regular_file(entry)) {
                EXPECT_EQ(fileBytes(entry), fs::path(entry).filename().string());
            } else {
                EXPECT_TRUE(fs::is_directory(entry));
            }
        }
    }
}

TEST_F(FileIOTest, ListingThatFindsNothingFails) {
    fs::create_directory(dir_ / "maps");
    putFile((dir_ / "maps" / "a.vmf").string(), "");
    // A pattern that matches no file, one in a missing folder, and one that ends in a slash all
    // fail alike with ENOENT.
    for (const std::string& pattern : {path("maps/*.bsp"), path("nowhere/*"), path("maps/")}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(fatalText([&] { (void)directoryEntries(pattern); }),
                  pattern + ": findFirstFile: does not exist (No such file or directory)");
    }
}

} // namespace
} // namespace tarnwick::common
