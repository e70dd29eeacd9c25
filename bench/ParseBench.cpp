// Loading speed and peak memory of both text languages on generated files of
// 5, 20 and 50 MB, stage by stage: decoding the UTF-8 bytes, lexing, parsing
// to a tree, and loading (the configuration store, or the level-parts model).
// Each stage runs in a child process of its own, so its peak memory (the
// child's maximum resident size from the moment its input is ready) is that
// stage's alone; the ratio to the file size is printed beside it. Copying the file with read and write in the same
// run gives the machine's reference speed. Adversarial shapes follow: a long
// scope name over many entries, deep nesting of scopes and if-blocks, and a
// long chain of "else if".
//
// The parsers read a file's text as its UTF-8 bytes; the "UTF-32" rows take
// the same steps through the text as code points, as the entry points that
// take a std::u32string do.
//
// Each stage runs five times (--runs=N to change), each in a fresh child
// process; the median time and the largest peak are printed.
//
// Usage: ParseBench [--runs=N] [sizes in MB...]   (default 5 20 50)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/FileIO.hpp"
#include "ConfigFile/Lookup.hpp"
#include "ConfigFile/Store.hpp"
#include "Parsing/ConfigFile/Parser.hpp"
#include "Parsing/Tarnwick/Parser.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Generated inputs

// Scopes of typical settings with comments, dotted names, redefinitions and
// string lists, repeated with new names until the text is `bytes` long.
std::string configText(std::size_t bytes) {
    std::string out;
    out.reserve(bytes + 1024);
    for (int i = 0; out.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        out += "// Settings of level " + n + "\n";
        out += "level" + n + " {\n";
        out += "    string name = \"Level number " + n + "\";\n";
        out += "    int width = " + std::to_string(i % 97) + ";\n";
        out += "    int height = -" + std::to_string(i % 89) + ";\n";
        out += "    float scale = 0.25; double ratio = 1.5e-3;\n";
        out += "    bool compile = " + std::string(i % 2 == 0 ? "true" : "false") + ";\n";
        out += "    vec3 origin = vec3(1, -2.5, 3e2);\n";
        out += "    rgb colour = vec3(.5, 0.25, 1); rgba tint = vec4(1, 0.5, 0, 0.75);\n";
        out += "    long big = 0x7fffffffffff;\n";
        out += "    /* a block\n       comment */\n";
        out += "    inner.more { int depth = 3; string path = \\\"(C:\\dir\\file)\"; }\n";
        out += "}\n";
        out += "int level" + n + ".width = 25;\n";
        out += "strings [ alias" + n + " : \"level" + n + "\" other.alias" + n + " : \"x\\ty\" ];\n\n";
    }
    return out;
}

// Materials and sequences of brushes and nested if-blocks, as a model file
// holds them, repeated with new names.
std::string modelText(std::size_t bytes) {
    std::string out;
    out.reserve(bytes + 1024);
    out += "material wall = (\"DEV/DEV_MEASUREWALL01A\", 512, 512)\n";
    for (int i = 0; out.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        out += "material m" + n + " = (\"DEV/MATERIAL" + n + "\", 256, 128)\n";
        out += "// Piece " + n + ": a slab and its optional trim.\n";
        out += "sequence piece" + n + "(a, b, c) {\n";
        out += "    brush(B p0(0, 0, 0) mat(m" + n + ")  T p0(256, 16, 256) mat(wall)\n";
        out += "          W p0(0, 0, 0) mScale(0.25, 0.25)  E p0(256, 16, 256) mShift(-1, 2.5)\n";
        out += "          N p0(0, 0, 0) mUVRotH(90)  S p0(256, 16, 256) mUAdd(1x + 2z))\n";
        out += "    if (a && !b || c)\n";
        out += "        brush(B p0(16, 0, 16) T p0(240, 16, 240) uv((1, 0, 0), (0, 0, 1)))\n";
        out += "    else {\n";
        out += "        if (b) brush(W p0(0, 0, 0) mat(wall) E p0(16, 160, 256) mVAdd(-y))\n";
        out += "        brush(N p0(0, 0, 0) S p0(256, 160, 16) mUV((1, 0, 0), (0, -1, 0)))\n";
        out += "    }\n";
        out += "}\n\n";
    }
    return out;
}

std::string repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Stages, each run in a child process

std::string readBytes(const std::string& path) {
    std::string bytes(fs::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The form the parsers read: the bytes, once the strict decoder has passed
// them.
std::string decode(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    tarnwick::common::StrictUtf8Decoder decoder;
    decoder.feed(bytes, text);
    decoder.finish();
    return text;
}

std::u32string decodeToCodePoints(const std::string& bytes) {
    std::u32string text;
    tarnwick::common::StrictUtf8Decoder decoder;
    decoder.feed(bytes, text);
    decoder.finish();
    return text;
}

std::string decodedFile(const std::string& path) {
    return decode(readBytes(path));
}

// What a stage does once its input is ready; it returns a count that shows
// the work was done.
struct Stage {
    const char* name;
    std::function<std::function<std::size_t()>(const std::string& path)> prepare;
};

std::function<std::size_t()> copyFile(const std::string& path) {
    return [path] {
        const std::string target = path + ".copy";
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::FILE* out = std::fopen(target.c_str(), "wb");
        std::vector<char> buffer(1 << 16);
        std::size_t total = 0;
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in)) {
            std::fwrite(buffer.data(), 1, n, out);
            total += n;
        }
        std::fclose(in);
        std::fclose(out);
        fs::remove(target);
        return total;
    };
}

const Stage stages[] = {
    {"copy (reference)", copyFile},
    {"decode",
     [](const std::string& path) {
         auto bytes = std::make_shared<std::string>(readBytes(path));
         return [bytes] { return decode(*bytes).size(); };
     }},
    {"decode to UTF-32",
     [](const std::string& path) {
         auto bytes = std::make_shared<std::string>(readBytes(path));
         return [bytes] { return decodeToCodePoints(*bytes).size(); };
     }},
    {"lex config",
     [](const std::string& path) {
         auto text = std::make_shared<std::string>(decodedFile(path));
         return [text] { return tarnwick::parsing::configfile::tokenizeConfigUtf8(std::move(*text)).count(); };
     }},
    {"parse config",
     [](const std::string& path) {
         auto text = std::make_shared<std::string>(decodedFile(path));
         return [text] {
             return static_cast<std::size_t>(
                 tarnwick::parsing::configfile::parseConfigUtf8(std::move(*text)).nodeNumber());
         };
     }},
    {"load config",
     [](const std::string& path) {
         // Read and decode the file, build the map, evaluate every entry.
         return [path] {
             tarnwick::common::LazyText file = tarnwick::common::readUtf8File(path);
             const tarnwick::configfile::ConfigMap map =
                 tarnwick::configfile::readConfigUtf8(tarnwick::common::readRestUtf8(file));
             tarnwick::configfile::rnfConfigMap(map);
             return map.size();
         };
     }},
    {"load config UTF-32",
     [](const std::string& path) {
         // The same through the text as code points.
         return [path] {
             tarnwick::common::LazyText file = tarnwick::common::readUtf8File(path);
             const tarnwick::configfile::ConfigMap map =
                 tarnwick::configfile::readConfig(tarnwick::common::readRest(file));
             tarnwick::configfile::rnfConfigMap(map);
             return map.size();
         };
     }},
    {"lex model",
     [](const std::string& path) {
         auto text = std::make_shared<std::string>(decodedFile(path));
         return [text] { return tarnwick::parsing::tarnwick::lexPartsUtf8(std::move(*text)).count(); };
     }},
    {"parse model",
     [](const std::string& path) {
         auto text = std::make_shared<std::string>(decodedFile(path));
         return [text] {
             return static_cast<std::size_t>(
                 tarnwick::parsing::tarnwick::parsePartsUtf8(std::move(*text)).nodeNumber());
         };
     }},
    {"read model",
     [](const std::string& path) {
         return [path] {
             tarnwick::common::LazyText file = tarnwick::common::readUtf8File(path);
             tarnwick::levelparts::Collection model =
                 tarnwick::levelparts::readLevelPartsUtf8(tarnwick::common::readRestUtf8(file));
             return static_cast<std::size_t>(1);
         };
     }},
    {"read model UTF-32",
     [](const std::string& path) {
         return [path] {
             tarnwick::common::LazyText file = tarnwick::common::readUtf8File(path);
             tarnwick::levelparts::Collection model =
                 tarnwick::levelparts::readLevelParts(tarnwick::common::readRest(file));
             return static_cast<std::size_t>(1);
         };
     }},
};

struct Measured {
    bool ok;
    double seconds;
    long peakKiB;
    std::size_t count;
    std::string error;
};

// The process's peak resident size so far, in KiB, from the kernel.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// Starts the peak over from the present size, so that what preparing the
// input held and gave back is not counted.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Runs the stage in a child: the input is prepared first, then the stage is
// timed; the peak resident size counts from the moment the input is ready
// (the whole child where the kernel cannot restart the count).
Measured measure(const Stage& stage, const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        try {
            const std::function<std::size_t()> run = stage.prepare(path);
            const bool fromReady = resetPeak();
            const auto start = Clock::now();
            const std::size_t count = run();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            report = "ok " + std::to_string(seconds) + " " + std::to_string(count) + " " +
                     std::to_string(fromReady ? peakResidentKiB() : -1);
        } catch (const tarnwick::FatalError& e) {
            report = std::string("error ") + e.what();
        } catch (const std::exception& e) {
            report = std::string("error ") + e.what();
        }
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    while (ssize_t n = ::read(fds[0], buffer, sizeof buffer)) {
        if (n < 0) {
            break;
        }
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Measured m{false, 0, usage.ru_maxrss, 0, ""};
    if (report.rfind("ok ", 0) == 0) {
        m.ok = true;
        long peak = -1;
        std::sscanf(report.c_str() + 3, "%lf %zu %ld", &m.seconds, &m.count, &peak);
        if (peak > 0) {
            m.peakKiB = peak;
        }
    } else if (!report.empty()) {
        m.error = report.substr(6).substr(0, 70);
    } else {
        m.error = "child died (status " + std::to_string(status) + ")";
    }
    return m;
}

// Writes what make() returns from a child process, so that this process
// never holds an input and the stage processes it forks start small.
void writeGenerated(const std::string& path, const std::function<std::string()>& make) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::ofstream(path, std::ios::binary) << make();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// The machine is shared, so each stage runs several times, each in a fresh
// child: the median time and the largest peak are reported.
Measured measureRepeated(const Stage& stage, const std::string& path, int runs) {
    std::vector<Measured> all;
    for (int i = 0; i < runs; ++i) {
        all.push_back(measure(stage, path));
        if (!all.back().ok) {
            return all.back();
        }
    }
    std::sort(all.begin(), all.end(), [](const Measured& a, const Measured& b) { return a.seconds < b.seconds; });
    Measured out = all[all.size() / 2];
    for (const Measured& m : all) {
        out.peakKiB = std::max(out.peakKiB, m.peakKiB);
    }
    return out;
}

void printRow(const char* stage, const std::string& input, std::size_t bytes, const Measured& m) {
    const double mb = static_cast<double>(bytes) / 1e6;
    const double ratio = static_cast<double>(m.peakKiB) * 1024.0 / static_cast<double>(bytes);
    if (!m.ok) {
        std::printf("%-18s %-26s %8.2f MB  %-28s peak %8.1f MB (%6.1fx)\n", stage, input.c_str(), mb,
                    m.error.c_str(), static_cast<double>(m.peakKiB) / 1024.0, ratio);
        return;
    }
    std::printf("%-18s %-26s %8.2f MB  %8.3f s %10.1f MB/s   peak %8.1f MB (%6.1fx)\n", stage, input.c_str(), mb,
                m.seconds, mb / m.seconds, static_cast<double>(m.peakKiB) / 1024.0, ratio);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
            continue;
        }
        sizes.push_back(static_cast<std::size_t>(std::atol(argv[i])));
    }
    if (sizes.empty()) {
        sizes = {5, 20, 50};
    }
    const fs::path dir = fs::temp_directory_path() / ("tarnwick-parsebench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::printf("Stage              Input                          Size        Time      Speed        Peak memory\n");

    for (const std::size_t mb : sizes) {
        const std::string config = (dir / ("config-" + std::to_string(mb) + ".cfg")).string();
        const std::string model = (dir / ("model-" + std::to_string(mb) + ".parts")).string();
        writeGenerated(config, [mb] { return configText(mb * 1000 * 1000); });
        writeGenerated(model, [mb] { return modelText(mb * 1000 * 1000); });
        for (const Stage& stage : stages) {
            const bool onModel = std::strstr(stage.name, "model") != nullptr;
            const std::string& path = onModel ? model : config;
            printRow(stage.name, (onModel ? "model " : "config ") + std::to_string(mb) + " MB", fs::file_size(path),
                     measureRepeated(stage, path, runs));
        }
        fs::remove(config);
        fs::remove(model);
        std::fflush(stdout);
    }

    // Adversarial shapes.
    struct Shape {
        const char* stage;
        const char* name;
        std::function<std::string()> text;
    };
    const auto deepScopes = [] { return repeat("a{", 1'000'000) + "int x=1;" + repeat("}", 1'000'000); };
    const auto deepIfs = [] { return "sequence s(a) {" + repeat("if (a) ", 1'000'000) + "brush() }"; };
    const Shape shapes[] = {
        {"load config", "long scope name",
         [] { return std::string(20000, 'a') + "{" + repeat("int b=1;", 30000) + "}"; }},
        {"load config", "1M nested scopes", deepScopes},
        {"parse model", "1M nested if-blocks", deepIfs},
        {"read model", "1M nested if-blocks", deepIfs},
        {"read model", "100k else-if links",
         [] { return "sequence s(a) {" + repeat("if (a) brush() else ", 100'000) + "brush() }"; }},
    };
    for (const Shape& shape : shapes) {
        const std::string path = (dir / "shape.txt").string();
        writeGenerated(path, shape.text);
        for (const Stage& stage : stages) {
            if (std::strcmp(stage.name, shape.stage) == 0) {
                printRow(stage.name, shape.name, fs::file_size(path), measureRepeated(stage, path, runs));
            }
        }
        fs::remove(path);
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}
