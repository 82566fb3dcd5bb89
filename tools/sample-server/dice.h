#pragma once

#include <cstdint>
#include <vector>

// A generator of its own, so that what is made up is the same on every platform and every run.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : _state(seed) {}

    long long below(long long n) { return n > 0 ? static_cast<long long>(next() % n) : 0; }
    bool chance(int percent) { return below(100) < percent; }
    template <class T> const T& pick(const std::vector<T>& from) {
        return from[std::size_t(below(static_cast<long long>(from.size())))];
    }

private:
    std::uint64_t next() { // splitmix64
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t _state;
};
