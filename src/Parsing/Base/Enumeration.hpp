#pragma once

// The enumeration operations that both text languages give their token and
// rule types: names, conversion from an ordinal, successor and predecessor
// with their fixed messages, ranges and list printing. A language makes its
// enum class usable here with one specialisation of EnumInfo:
//
//   template <> struct EnumInfo<TokenType> {
//       static constexpr std::string_view typeName = "TokenType";
//       static constexpr std::array<std::string_view, 33> names = {...};
//   };
//
// The enumerators must be numbered 0, 1, 2, ... in the order of `names`.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Common/FatalError.hpp"

namespace tarnwick::parsing::base {

template <class E>
struct EnumInfo;

template <class E>
constexpr int32_t largestOrdinal() {
    return static_cast<int32_t>(EnumInfo<E>::names.size()) - 1;
}

template <class E>
constexpr int32_t fromEnum(E value) {
    return static_cast<int32_t>(value);
}

// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
E toEnum(int64_t ordinal) {
    if (ordinal < 0 || ordinal > largestOrdinal<E>()) {
        throw FatalError("toEnum{" + std::string(EnumInfo<E>::typeName) + "}: tag (" + std::to_string(ordinal) +
                         ") is outside of enumeration's range (0," + std::to_string(largestOrdinal<E>()) + ")");
    }
    return static_cast<E>(ordinal);
}

// Not called by the run (both bounds); Parsing/Base operations, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
constexpr E minBound() {
    return static_cast<E>(0);
}

template <class E>
constexpr E maxBound() {
    return static_cast<E>(largestOrdinal<E>());
}

// Not called by the run (succ, pred); Parsing/Base operations, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
E succ(E value) {
    if (value == maxBound<E>()) {
        throw FatalError("succ{" + std::string(EnumInfo<E>::typeName) +
                         "}: tried to take `succ' of last tag in enumeration");
    }
    return static_cast<E>(fromEnum(value) + 1);
}

template <class E>
E pred(E value) {
    if (value == minBound<E>()) {
        throw FatalError("pred{" + std::string(EnumInfo<E>::typeName) +
                         "}: tried to take `pred' of first tag in enumeration");
    }
    return static_cast<E>(fromEnum(value) - 1);
}

// Ties go to the second argument for the maximum and to the first for the
// minimum; with enumerations equal values are the same value anyway.
// Not called by the run (maxEnum, minEnum); Parsing/Base operations, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
constexpr E maxEnum(E a, E b) {
    return fromEnum(a) <= fromEnum(b) ? b : a;
}

template <class E>
constexpr E minEnum(E a, E b) {
    return fromEnum(a) <= fromEnum(b) ? a : b;
}

template <class E>
std::vector<E> enumFromTo(E from, E to) {
    std::vector<E> out;
    for (int32_t i = fromEnum(from); i <= fromEnum(to); ++i) {
        out.push_back(static_cast<E>(i));
    }
    return out;
}

// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
std::vector<E> enumFrom(E from) {
    return enumFromTo(from, maxBound<E>());
}

// A step of zero would repeat `from` without end: it is refused.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
std::vector<E> enumFromThenTo(E from, E then, E to) {
    const int32_t step = fromEnum(then) - fromEnum(from);
    if (step == 0) {
        throw FatalError("enumFromThen{" + std::string(EnumInfo<E>::typeName) +
                         "}: a range whose first two values are equal never ends");
    }
    std::vector<E> out;
    const int32_t limit = fromEnum(to);
    for (int32_t i = fromEnum(from); step > 0 ? i <= limit : i >= limit; i += step) {
        out.push_back(static_cast<E>(i));
    }
    return out;
}

// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
std::vector<E> enumFromThen(E from, E then) {
    return enumFromThenTo(from, then, fromEnum(then) >= fromEnum(from) ? maxBound<E>() : minBound<E>());
}

// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
std::string_view enumName(E value) {
    return EnumInfo<E>::names[static_cast<std::size_t>(fromEnum(value))];
}

// The precedence never adds parentheses: a value prints as its bare name.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
std::string showsPrec(int /*precedence*/, E value) {
    return std::string(enumName(value));
}

// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/EnumerationTest.cpp.
template <class E>
std::string showList(const std::vector<E>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += enumName(values[i]);
    }
    out += ']';
    return out;
}

} // namespace tarnwick::parsing::base
