/*
 * Derives integers, floats, booleans, normal values and weighted picks from one 64-bit state. Each
 * call to next() advances that state, so results depend on the seed and on the order of the calls.
 */
#include "engine/core/FlxRandom.h"

#include <algorithm>
#include <chrono>
#include <cmath>

FlxRandom::FlxRandom() {
    resetInitialSeed();
}

void FlxRandom::setSeed(uint64_t seed) {
    initial_ = seed;
    state_ = seed;
}

void FlxRandom::resetInitialSeed() {
    setSeed(uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

uint64_t FlxRandom::next() {
    // splitmix64: small state, good spread, stable across platforms.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int FlxRandom::int_(int min, int max, const std::vector<int>& excludes) {
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    uint64_t span = uint64_t(int64_t(max) - int64_t(min)) + 1;
    // The cap ends the search when excludes covers the whole range; min is then returned even if
    // it is excluded.
    for (int tries = 0; tries < 10000; ++tries) {
        int v = int(int64_t(min) + int64_t(next() % span));
        if (std::find(excludes.begin(), excludes.end(), v) == excludes.end()) return v;
    }
    return min;
}

double FlxRandom::float_(double min, double max) {
    if (min == max) return min;
    // The top 53 bits scaled by 2^-53 give a unit in [0, 1).
    double unit = double(next() >> 11) * (1.0 / 9007199254740992.0);
    return min + unit * (max - min);
}

bool FlxRandom::bool_(double chance) {
    return float_(0, 100) < chance;
}

int FlxRandom::sign(double chance) {
    return bool_(chance) ? 1 : -1;
}

double FlxRandom::floatNormal(double mean, double stdDev) {
    // Box-Muller transform; the floor on u1 keeps the logarithm finite when the draw is 0.
    double u1 = std::max(1e-12, float_(0, 1)), u2 = float_(0, 1);
    return mean + stdDev * std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
}

int FlxRandom::weightedPick(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights)
        total += std::max(0.0, w);
    if (weights.empty()) return 0;
    double r = float_(0, total);
    // Weights {1, 3} with r = 2.5 leave 1.5, then -1.5, so index 1 wins. If no weight is positive,
    // r stays 0 and the last index is returned.
    for (size_t i = 0; i < weights.size(); ++i) {
        r -= std::max(0.0, weights[i]);
        if (r < 0) return int(i);
    }
    return int(weights.size()) - 1;
}
