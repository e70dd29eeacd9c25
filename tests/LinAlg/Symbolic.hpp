#pragma once

// An element type that writes its arithmetic out as text, so that a test sees
// the operand order and grouping of every product and sum. Its operations are
// not commutative: "(a*b)" and "(b*a)" differ.

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::linalg::testing {

struct Sym {
    std::string text;

    Sym() = default;
    explicit Sym(std::string t) : text(std::move(t)) {}
    explicit Sym(int n) : text(std::to_string(n)) {}

    friend Sym operator+(const Sym& a, const Sym& b) { return Sym("(" + a.text + "+" + b.text + ")"); }
    friend Sym operator-(const Sym& a, const Sym& b) { return Sym("(" + a.text + "-" + b.text + ")"); }
    friend Sym operator*(const Sym& a, const Sym& b) { return Sym("(" + a.text + "*" + b.text + ")"); }
    friend Sym operator-(const Sym& a) { return Sym("-" + a.text); }
    friend bool operator==(const Sym&, const Sym&) = default;
};

inline void PrintTo(const Sym& s, std::ostream* os) {
    *os << s.text;
}

// symVec<2>("a") is (a1, a2).
template <std::size_t N>
std::array<Sym, N> symVec(const std::string& name) {
    std::array<Sym, N> v;
    for (std::size_t i = 0; i < N; ++i) {
        v[i] = Sym(name + std::to_string(i + 1));
    }
    return v;
}

// Element (row i, column j), counting from 1, is name + i + j: symMat<2, 3>("a")
// has the columns (a11, a21), (a12, a22), (a13, a23).
template <std::size_t N, std::size_t K>
std::array<std::array<Sym, N>, K> symMat(const std::string& name) {
    std::array<std::array<Sym, N>, K> m;
    for (std::size_t j = 0; j < K; ++j) {
        for (std::size_t i = 0; i < N; ++i) {
            m[j][i] = Sym(name + std::to_string(i + 1) + std::to_string(j + 1));
        }
    }
    return m;
}

// How often op ('+', '-' or '*') occurs in a written-out result.
inline std::size_t countOps(const std::string& text, char op) {
    std::size_t n = 0;
    for (char c : text) {
        n += c == op ? 1 : 0;
    }
    return n;
}

// A sum of terms as the vector algebra forms it: left-nested, starting from
// the first term.
inline std::string leftNested(const std::vector<std::string>& terms) {
    std::string sum = terms.at(0);
    for (std::size_t k = 1; k < terms.size(); ++k) {
        sum = "(" + sum + "+" + terms[k] + ")";
    }
    return sum;
}

inline std::string shapeName(std::size_t rows, std::size_t columns) {
    return "Mat" + std::to_string(rows) + std::to_string(columns);
}

// Calls f.template operator()<N, K>() for every N and K from 2 to 4.
template <class F>
void forEachShape(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f.template operator()<I / 3 + 2, I % 3 + 2>(), ...);
    }(std::make_index_sequence<9>{});
}

// Calls f.template operator()<N, K, J>() for every N, K and J from 2 to 4.
template <class F>
void forEachShape3(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f.template operator()<I / 9 + 2, I / 3 % 3 + 2, I % 3 + 2>(), ...);
    }(std::make_index_sequence<27>{});
}

} // namespace tarnwick::linalg::testing
