#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The engine's random generator (deterministic for a given seed).
class FlxRandom {
  public:
    FlxRandom();
    explicit FlxRandom(uint64_t seed) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint64_t initialSeed() const { return initial_; }
    void resetInitialSeed();

    // Whole number from min to max, both included; values listed in excludes are skipped.
    int int_(int min = 0, int max = 2147483647, const std::vector<int>& excludes = {});
    double float_(double min = 0, double max = 1);
    bool bool_(double chance = 50); // chance in percent
    int sign(double chance = 50);
    double floatNormal(double mean = 0, double stdDev = 1);
    template <class T> void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[size_t(int_(0, int(i) - 1))]);
    }
    template <class T> const T* getObject(const std::vector<T>& v) {
        return v.empty() ? nullptr : &v[size_t(int_(0, int(v.size()) - 1))];
    }
    // Index drawn by weight.
    int weightedPick(const std::vector<double>& weights);

  private:
    uint64_t next();
    uint64_t state_ = 0, initial_ = 0;
};
