// Every source under src/ includes headers only from its own folder and from
// the folders its library declares in CMakeLists.txt, which the build writes
// out as layers.txt: "Folder: Dependency ...", one line per library.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

using Layers = std::map<std::string, std::set<std::string>>;

// Each line is "Folder: dependencies". Lines without a colon are skipped, "Common:" still gets an
// empty set, and repeated folder lines merge their dependencies.
Layers readLayers(std::istream& in) {
    Layers layers;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::set<std::string>& dependencies = layers[line.substr(0, colon)];
        std::istringstream words(line.substr(colon + 1));
        for (std::string word; words >> word;) {
            dependencies.insert(word);
        }
    }
    return layers;
}

// The library folder that holds a path relative to src/: the longest folder
// that is a prefix of it, or "" for none.
std::string folderOf(const std::string& path, const Layers& layers) {
    std::string best;
    for (const auto& [folder, dependencies] : layers) {
        // The "/" keeps "Tarnwick/VMF" from matching "Tarnwick/VMFX/…". When two folders match,
        // the longer one wins.
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) {
            best = folder;
        }
    }
    return best;
}

// The quoted includes of a source text.
std::vector<std::string> includesOf(const std::string& text) {
    std::vector<std::string> includes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t hash = line.find_first_not_of(" \t");
        // Leading spaces and tabs are allowed; angle-bracket includes have no quote and are
        // skipped below.
        if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) {
            continue;
        }
        const std::size_t open = line.find('"', hash);
        // With no opening quote, close stays npos and the line is skipped.
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) {
            includes.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    return includes;
}

// "file: includes header" for every include that crosses into a folder the
// file's library does not declare, and for every file outside all libraries.
std::vector<std::string> violations(const Layers& layers, const std::map<std::string, std::string>& sources) {
    std::vector<std::string> found;
    for (const auto& [path, text] : sources) {
        const std::string folder = folderOf(path, layers);
        if (folder.empty()) {
            found.push_back(path + ": in no library");
            continue;
        }
        const std::set<std::string>& allowed = layers.at(folder);
        for (const std::string& header : includesOf(text)) {
            const std::string target = folderOf(header, layers);
            // Includes into the file's own folder, or into a folder that belongs to no library,
            // are allowed. Dependencies are not transitive: Skip.cpp may not include Common even
            // though Tarnwick/VMF depends on it.
            if (!target.empty() && target != folder && allowed.count(target) == 0) {
                found.push_back(path + ": includes " + header);
            }
        }
    }
    return found;
}

TEST(IncludeLayers, FindsAnIncludeIntoAFolderThatIsNotDeclared) {
    std::istringstream declared("Common:\nLinAlg: Common\nTarnwick/VMF: Common LinAlg\nTarnwick/LevelParts: Tarnwick/VMF\n");
    const Layers layers = readLayers(declared);
    const std::map<std::string, std::string> sources = {
        {"Common/Ok.hpp", "#include <vector>\n#include \"Common/Other.hpp\"\n"},
        {"Common/Up.cpp", "#include \"LinAlg/Shapes.hpp\"\n"},
        {"Tarnwick/VMF/Ok.cpp", "  #include \"LinAlg/Shapes.hpp\"\n#include \"Tarnwick/VMF/VMF.hpp\"\n"},
        {"Tarnwick/LevelParts/Skip.cpp", "#include \"Common/FatalError.hpp\" // only through VMF\n"},
        {"Tarnwick/LevelParts/Own.hpp", "#include \"Tarnwick/LevelParts/Model.hpp\"\n"},
        {"Levels/Stray.cpp", "\n"},
    };
    // The results follow the sorted order of the sources map.
    EXPECT_EQ(violations(layers, sources),
              (std::vector<std::string>{"Common/Up.cpp: includes LinAlg/Shapes.hpp", "Levels/Stray.cpp: in no library",
                                        "Tarnwick/LevelParts/Skip.cpp: includes Common/FatalError.hpp"}));
}

TEST(IncludeLayers, EverySourceIncludesOnlyWhatItsLibraryDeclares) {
    std::ifstream declared(TARNWICK_LAYERS_FILE);
    ASSERT_TRUE(declared) << TARNWICK_LAYERS_FILE;
    const Layers layers = readLayers(declared);
    // The number of libraries layers.txt declares.
    ASSERT_EQ(layers.size(), 10u);
    const std::filesystem::path src = std::filesystem::path(TARNWICK_SOURCE_DIR) / "src";
    std::map<std::string, std::string> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".hpp" || extension == ".cpp")) {
            std::ifstream file(entry.path());
            std::ostringstream text;
            text << file.rdbuf();
            // generic_string gives forward slashes, so the paths match the folder names on every
            // platform.
            sources[std::filesystem::relative(entry.path(), src).generic_string()] = text.str();
        }
    }
    // Without this, a wrong src path would yield no sources and so no violations, and the test
    // would pass.
    ASSERT_GT(sources.size(), 100u);
    EXPECT_EQ(violations(layers, sources), std::vector<std::string>{});
}

} // namespace
} // namespace tarnwick
