#include "App/Console.hpp"

#include "Common/FatalError.hpp"

namespace tarnwick::app {

void print(std::ostream& console, std::string_view lines) {
    console.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    console.flush();
    if (!console) {
        throw FatalError("standard output: write failed");
    }
}

} // namespace tarnwick::app
