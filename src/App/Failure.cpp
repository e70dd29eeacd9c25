#include "App/Failure.hpp"

#include <new>
#include <stdexcept>

#include "Common/FatalError.hpp"

namespace tarnwick::app {

std::string programName(std::string_view argv0) {
    const std::size_t slash = argv0.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
    return name.empty() ? std::string("tarnwick") : std::string(name);
}

std::string failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FatalError& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::length_error& e) {
        // A size beyond what a container can hold: memory that cannot be had.
        return std::string("out of memory (") + e.what() + ")";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace tarnwick::app
