/*
 * Turns the text of a number literal into a form a C decimal reader accepts, and reads such text
 * as a float or double in the "C" locale whatever the process's locale is. prepareFloat strips the
 * leading "+" signs and fixes a bare leading point, then hands the rest to prepareFloat2, which
 * adds a digit after a point that lacks one. The readers share one "C" locale, made on first use.
 */
#include "Common/FloatLiteral.hpp"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <system_error>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

namespace {

std::u32string withPrefix(std::u32string_view prefix, std::u32string_view rest) {
    std::u32string out;
    out.reserve(prefix.size() + rest.size());
    out.append(prefix);
    out.append(rest);
    return out;
}

// strtod reads the decimal point of the current locale; number texts use ".".
// A failed newlocale leaves the static unset, so the next call tries again.
locale_t cLocale() {
    static const locale_t locale = [] {
        const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t{});
        if (made == locale_t{}) {
            throw FatalError("Cannot make the \"C\" locale for reading numbers (" +
                             std::generic_category().message(errno) + ")");
        }
        return made;
    }();
    return locale;
}

} // namespace

float decimalToFloat(const std::string& text) {
    // No end pointer is asked for, so text the reader only partly takes gives the value of its
    // readable start; the caller checks the form beforehand.
    return strtof_l(text.c_str(), nullptr, cLocale());
}

double decimalToDouble(const std::string& text) {
    return strtod_l(text.c_str(), nullptr, cLocale());
}

std::u32string prepareFloat(std::u32string_view text) {
    // Every leading "+" is skipped, so "++.5" gives "0.5"; a text of pluses only leaves rest
    // empty, and prepareFloat2 throws for it.
    const std::size_t signs = text.find_first_not_of(U'+');
    const std::u32string_view rest = signs == std::u32string_view::npos ? std::u32string_view{} : text.substr(signs);
    if (rest.starts_with(U'.')) {
        return withPrefix(U"0", rest);
    }
    // Only the minus stays in front of the added zero: "-.25" becomes "-0" + ".25", that is
    // "-0.25".
    if (rest.starts_with(U"-.")) {
        return withPrefix(U"-0", rest.substr(1));
    }
    return prepareFloat2(rest);
}

std::u32string prepareFloat2(std::u32string_view text) {
    if (text.empty()) {
        throw FatalError("prepareFloat2: empty number text");
    }
    std::u32string out(text);
    const std::size_t point = out.find(U'.');
    if (point == std::u32string::npos) {
        return out;
    }
    const std::size_t next = point + 1;
    // The end is tested before the character is read, so "5." safely becomes "5.0", and "1.e5"
    // becomes "1.0e5".
    if (next == out.size() || out[next] < U'0' || out[next] > U'9') {
        out.insert(next, 1, U'0');
    }
    return out;
}

} // namespace tarnwick::common
