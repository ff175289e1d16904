#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Random.h"

// Shuffles a list in place from the back (Fisher-Yates): while n > 1 draw k in [0, n),
// decrease n and swap entries k and n. A list of 0 or 1 entries draws nothing.
// randomIndex(lo, hi) gives a whole number in [lo, hi).
template <class T, class RandomIndex>
void Shuffle(std::vector<T>& list, RandomIndex&& randomIndex) {
    auto n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = randomIndex(0, n);
        --n;
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// The same, drawing from the game's random source.
template <class T>
void Shuffle(std::vector<T>& list) {
    Shuffle(list, [](int lo, int hi) { return Random::Range(lo, hi); });
}
