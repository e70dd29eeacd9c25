/*
 * Path handling by text alone: the absolute-name test, the directory join and the .bsp name, with
 * no filesystem access.
 */
#include "App/Paths.hpp"

namespace tarnwick::app {

namespace {

bool isSeparator(char32_t c) { return c == U'/' || c == U'\\'; }

bool isDriveLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool startsWithDrive(std::u32string_view text) {
    return text.size() >= 2 && isDriveLetter(text[0]) && text[1] == U':';
}

} // namespace

bool isAbsoluteName(std::u32string_view name) {
    return (!name.empty() && isSeparator(name.front())) || startsWithDrive(name);
}

std::u32string joinPath(std::u32string_view directory, std::u32string_view name) {
    // An empty directory leaves the name relative to the working directory.
    if (isAbsoluteName(name) || directory.empty()) {
        return std::u32string(name);
    }
    std::u32string path(directory);
    // An empty name gives the directory itself, with no separator added.
    if (name.empty()) {
        return path;
    }
    // A bare drive takes the name directly: "C:" and "maps" give "C:maps", while "out" and "maps"
    // give "out/maps".
    if (!isSeparator(directory.back()) && !(directory.size() == 2 && startsWithDrive(directory))) {
        path += U'/';
    }
    path += name;
    return path;
}

std::u32string bspName(std::u32string_view name) {
    // A drive prefix holds no point, so the last separator alone decides
    // where the final component starts.
    const std::size_t separator = name.find_last_of(U"/\\");
    const std::size_t componentStart = separator == std::u32string_view::npos ? 0 : separator + 1;
    const std::size_t point = name.rfind(U'.');
    std::u32string out(name);
    // A point before the last separator belongs to a directory: "v1.0/map" gives "v1.0/map.bsp",
    // while "maps/a.vmf" gives "maps/a.bsp".
    if (point != std::u32string_view::npos && point >= componentStart) {
        out.resize(point);
    }
    out += U".bsp";
    return out;
}

} // namespace tarnwick::app
