/*
 * Reads number and string literals into values, with each reader taking code points or UTF-8
 * bytes. Integers are accumulated with unsigned wrap-around, then cast to signed. Floating
 * literals are checked against a strict grammar before conversion, with a shortcut for plain
 * decimals given as bytes. Strings are either raw or quoted with escapes. Each malformed literal
 * ends in a FatalError that names the reader and the literal.
 */
#include "ConfigFile/Literals.hpp"

#include <optional>
#include <utility>

#include "Common/Escapes.hpp"
#include "Common/FatalError.hpp"
#include "Common/FloatLiteral.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::configfile {

namespace {

[[noreturn]] void reject(const char* operation, std::u32string_view literal) {
    throw FatalError(std::string(operation) + ": not a number literal \"" + toUtf8(literal) + "\"");
}

// The byte form is unpacked so the message is built in one place.
[[noreturn]] void reject(const char* operation, std::string_view literal) {
    reject(operation, common::unpackCodePoints(literal));
}

template <class Unit>
bool isDigit(Unit c) {
    return c >= Unit('0') && c <= Unit('9');
}

template <class Unit>
int hexValue(Unit c) {
    if (isDigit(c)) {
        return static_cast<int>(c - Unit('0'));
    }
    if (c >= Unit('a') && c <= Unit('f')) {
        return static_cast<int>(c - Unit('a')) + 10;
    }
    if (c >= Unit('A') && c <= Unit('F')) {
        return static_cast<int>(c - Unit('A')) + 10;
    }
    // -1 marks a character that is not a hex digit, which each caller treats as the end of the
    // digits or as a rejection.
    return -1;
}

template <class Unit>
bool startsHex(std::basic_string_view<Unit> text) {
    // At least one character must follow "0x", so "0x" alone is read as decimal and then rejected
    // at the x.
    return text.size() > 2 && text[0] == Unit('0') && (text[1] == Unit('x') || text[1] == Unit('X'));
}

// Unsigned arithmetic wraps, so accumulating digit by digit yields the exact
// value modulo 2^N for any number of digits. Every character that counts is
// ASCII, so code points and UTF-8 bytes read alike.
template <class U, class Unit>
U readWrapped(const char* operation, std::basic_string_view<Unit> literal) {
    std::basic_string_view<Unit> text = literal;
    // A '+' is removed before the '-' is tested, and only a non-negative literal may be hex:
    // "-0x1" is read as decimal and rejected at the x.
    if (!text.empty() && text.front() == Unit('+')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && text.front() == Unit('-')) {
        negative = true;
        text.remove_prefix(1);
    }
    U base = 10;
    if (!negative && startsHex(text)) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        reject(operation, literal);
    }
    U value = 0;
    for (const Unit c : text) {
        const int digit = hexValue(c);
        // A digit at or above the base is rejected, so "1a" fails as decimal but "0x1a" is
        // accepted.
        if (digit < 0 || static_cast<U>(digit) >= base) {
            reject(operation, literal);
        }
        // Wrapping: for readInt, "4294967296" accumulates to 0 and "4294967295" to the unsigned
        // maximum, which the cast to int32_t turns into -1.
        value = static_cast<U>(value * base + static_cast<U>(digit));
    }
    // Negation is done as 0 - value in U, so "-1" gives the unsigned maximum, which reads back as
    // -1.
    return negative ? static_cast<U>(U{0} - value) : value;
}

// An optional "-", digits, optionally a point with digits after it and an
// exponent: the form that needs no preparing before it is read.
bool isPlainDecimal(std::string_view text) {
    // Accepts "42" and "-1.5e+3"; rejects "+1", ".5", "1." and "1e".
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
        }
        return at > start;
    };
    if (!digits()) {
        return false;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits()) {
            return false;
        }
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (!digits()) {
            return false;
        }
    }
    return at == text.size();
}

std::size_t skipDigits(std::u32string_view text, std::size_t at, bool hex) {
    while (at < text.size() && (hex ? hexValue(text[at]) >= 0 : isDigit(text[at]))) {
        ++at;
    }
    return at;
}

// The prepared literal must be exactly one of the forms the lexer admits,
// so that strtod's wider grammar (blanks, "inf", "nan", binary exponents)
// never comes into play. Returns it as ASCII.
std::string checkedFloatText(const char* operation, std::u32string_view literal, std::u32string_view prepared) {
    std::size_t at = 0;
    if (at < prepared.size() && prepared[at] == U'-') {
        ++at;
    }
    std::size_t end = 0;
    // A hex literal is "0x" and hex digits after the optional "-", with no point or exponent. A
    // decimal one is digits, optionally a point with digits, and optionally an exponent with a
    // sign and digits.
    if (startsHex(prepared.substr(at))) {
        end = skipDigits(prepared, at + 2, true);
        if (end == at + 2) {
            reject(operation, literal);
        }
    } else {
        end = skipDigits(prepared, at, false);
        if (end == at) {
            reject(operation, literal);
        }
        if (end < prepared.size() && prepared[end] == U'.') {
            const std::size_t fraction = end + 1;
            end = skipDigits(prepared, fraction, false);
            if (end == fraction) {
                reject(operation, literal);
            }
        }
        if (end < prepared.size() && (prepared[end] == U'e' || prepared[end] == U'E')) {
            std::size_t exponent = end + 1;
            if (exponent < prepared.size() && (prepared[exponent] == U'+' || prepared[exponent] == U'-')) {
                ++exponent;
            }
            end = skipDigits(prepared, exponent, false);
            if (end == exponent) {
                reject(operation, literal);
            }
        }
    }
    // Trailing characters are rejected, and errors quote the literal as written, not the prepared
    // text.
    if (end != prepared.size()) {
        reject(operation, literal);
    }
    // Narrowing each code point to a char is exact, because only ASCII gets past the checks above.
    return std::string(prepared.begin(), prepared.end());
}

} // namespace

int32_t readInt(std::u32string_view literal) {
    // The cast keeps the low 32 bits as two's complement, as C++20 defines it.
    return static_cast<int32_t>(readWrapped<uint32_t>("readInt", literal));
}

int64_t readLong(std::u32string_view literal) {
    return static_cast<int64_t>(readWrapped<uint64_t>("readLong", literal));
}

float readFloat(std::u32string_view literal) {
    const std::string text = checkedFloatText("readFloat", literal, common::prepareFloat(literal));
    return common::decimalToFloat(text);
}

double readDouble(std::u32string_view literal) {
    const std::string text = checkedFloatText("readDouble", literal, common::prepareFloat(literal));
    return common::decimalToDouble(text);
}

int32_t readInt(std::string_view literal) {
    return static_cast<int32_t>(readWrapped<uint32_t>("readInt", literal));
}

int64_t readLong(std::string_view literal) {
    return static_cast<int64_t>(readWrapped<uint64_t>("readLong", literal));
}

// Most literals are already plain decimals, which preparing leaves as they
// are; the rest take the code-point road.
float readFloat(std::string_view literal) {
    if (isPlainDecimal(literal)) {
        return common::decimalToFloat(std::string(literal));
    }
    // The unpacked temporary lives until the call returns, so the view stays valid throughout.
    return readFloat(std::u32string_view(common::unpackCodePoints(literal)));
}

double readDouble(std::string_view literal) {
    if (isPlainDecimal(literal)) {
        return common::decimalToDouble(std::string(literal));
    }
    return readDouble(std::u32string_view(common::unpackCodePoints(literal)));
}

std::u32string readString(std::string_view literal) {
    return readString(std::u32string_view(common::unpackCodePoints(literal)));
}

std::u32string readString(std::u32string_view literal) {
    if (literal.empty()) {
        throw FatalError("readString: empty string literal");
    }
    // A raw literal shorter than five characters has no body and gives an empty string; for a
    // seven-character one the body is the two characters from offset 3.
    if (literal.front() == U'\\') {
        // Backslash, quote and opening delimiter in front; closing delimiter
        // and quote behind. The body is taken verbatim.
        if (literal.size() < 5) {
            return {};
        }
        return std::u32string(literal.substr(3, literal.size() - 5));
    }
    // A quoted literal needs a quote at each end, and "" gives an empty body to decode. A body
    // that decodeEscapes refuses is reported like a missing quote.
    if (literal.size() < 2 || literal.front() != U'"' || literal.back() != U'"') {
        throw FatalError("readString: malformed string literal \"" + toUtf8(literal) + "\"");
    }
    std::optional<std::u32string> value = common::decodeEscapes(literal.substr(1, literal.size() - 2));
    if (!value) {
        throw FatalError("readString: malformed string literal \"" + toUtf8(literal) + "\"");
    }
    return std::move(*value);
}

} // namespace tarnwick::configfile
