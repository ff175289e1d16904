/*
 * Adds a set of range templates to std::ranges and two from_chars overloads to std, compiled only
 * when libc++ reports a version below 15000. The templates hand begin and end to the classic
 * algorithm, and those that take a projection apply it inside a lambda before testing or
 * comparing. They return what the classic algorithm returns, so a caller that keeps an iterator
 * must pass a range that outlives it. Both from_chars overloads go through one parser built on
 * strtod.
 */
#pragma once
// Forced into every source of the browser build, and only there: that compiler's C++ library
// predates a few C++20 pieces the game uses (range algorithms, from_chars for decimals). Each
// stand-in below is the plain algorithm over a whole range, with the same projection rules, so
// the game's sources stay one tree. With a newer library this header adds nothing.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {
// The default projection: it forwards its argument as the same kind of reference, so elements are
// not copied on the way to the predicate.
struct identity {
    template <class T>
    constexpr T&& operator()(T&& t) const noexcept { return std::forward<T>(t); }
};

// The name serves twice, for the new template and for the std algorithm it calls. Going through
// std::invoke lets a predicate or projection be a member pointer as well as a callable.
#define GUILDHALL_RANGE_PREDICATE_ALGORITHM(name)                                                             \
    template <class R, class Pred, class Proj = identity>                                                    \
    constexpr auto name(R&& r, Pred pred, Proj proj = {}) {                                                  \
        return std::name(std::begin(r), std::end(r),                                                         \
                         [&](auto&& e) { return std::invoke(pred, std::invoke(proj, e)); });                 \
    }
GUILDHALL_RANGE_PREDICATE_ALGORITHM(find_if)
GUILDHALL_RANGE_PREDICATE_ALGORITHM(find_if_not)
GUILDHALL_RANGE_PREDICATE_ALGORITHM(count_if)
GUILDHALL_RANGE_PREDICATE_ALGORITHM(any_of)
GUILDHALL_RANGE_PREDICATE_ALGORITHM(all_of)
GUILDHALL_RANGE_PREDICATE_ALGORITHM(none_of)
#undef GUILDHALL_RANGE_PREDICATE_ALGORITHM

template <class R, class T, class Proj = identity>
constexpr auto find(R&& r, const T& value, Proj proj = {}) {
    // Built on find_if because the classic find has no place for a projection; the projected
    // element is what gets compared with value.
    return std::find_if(std::begin(r), std::end(r), [&](auto&& e) { return std::invoke(proj, e) == value; });
}
template <class R, class T, class Proj = identity>
constexpr auto count(R&& r, const T& value, Proj proj = {}) {
    return std::count_if(std::begin(r), std::end(r), [&](auto&& e) { return std::invoke(proj, e) == value; });
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr void sort(R&& r, Comp comp = {}, Proj proj = {}) {
    // The projection only decides the order; whole elements are moved. Sorting the pairs (3, a)
    // and (1, b) by their first member gives (1, b), (3, a).
    std::sort(std::begin(r), std::end(r),
              [&](auto&& a, auto&& b) { return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b)); });
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr void stable_sort(R&& r, Comp comp = {}, Proj proj = {}) {
    // Elements whose projected keys compare equal keep their earlier order.
    std::stable_sort(std::begin(r), std::end(r),
                     [&](auto&& a, auto&& b) { return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b)); });
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr auto min_element(R&& r, Comp comp = {}, Proj proj = {}) {
    // An empty range gives its end, so check before dereferencing. Among equal smallest elements
    // the first is returned.
    return std::min_element(std::begin(r), std::end(r), [&](auto&& a, auto&& b) {
        return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
    });
}
template <class R, class Comp = std::less<>, class Proj = identity>
constexpr auto max_element(R&& r, Comp comp = {}, Proj proj = {}) {
    // Ties go to the first largest element here too, and an empty range gives its end.
    return std::max_element(std::begin(r), std::end(r), [&](auto&& a, auto&& b) {
        return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
    });
}
template <class R>
constexpr void reverse(R&& r) { std::reverse(std::begin(r), std::end(r)); }
template <class R, class T>
constexpr void fill(R&& r, const T& value) { std::fill(std::begin(r), std::end(r), value); }
// Returns only the advanced output iterator, not the pair of iterators the standard's range
// version gives.
template <class R, class Out>
constexpr auto copy(R&& r, Out out) { return std::copy(std::begin(r), std::end(r), out); }
// Passing both ends makes ranges of different length compare unequal instead of reading past the
// shorter one.
template <class R1, class R2>
constexpr bool equal(R1&& a, R2&& b) { return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b)); }
} // namespace std::ranges

namespace std {
// Decimal from_chars as the standard one reads the general format: no leading spaces, no '+'.
inline from_chars_result GuildhallFromCharsDecimal(const char* first, const char* last, double& value) {
    // These starts are refused by hand because strtod would skip the white space and accept the
    // plus sign.
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') {
        return {first, errc::invalid_argument};
    }
    // strtod needs a terminating zero, which the characters up to last need not have, hence the
    // copy.
    const std::string text(first, last);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    value = parsed;
    // The stop position is carried back from the copy to the caller's buffer: "1.5px" stores 1.5
    // and returns first + 3.
    return {first + (end - text.c_str()), errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return GuildhallFromCharsDecimal(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    double wide = 0.0;
    const auto result = GuildhallFromCharsDecimal(first, last, wide);
    // On failure value keeps what it held, as in the double version.
    if (result.ec == errc()) value = static_cast<float>(wide);
    return result;
}
} // namespace std
#endif
