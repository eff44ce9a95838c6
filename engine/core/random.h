#pragma once
// The seeded random source of the game. Its sequence depends only on the seed, on every platform,
// so a headless run is reproducible.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);

    /// A float in [a, b], both ends included. With b < a the roles swap.
    float range(float a, float b);
    /// An int in [a, b): b is excluded, and a is returned when a = b. With b < a the result is in (b, a].
    int range(int a, int b);
    /// A float in [0, 1], both ends included.
    float value();

    /// The generator's state, for the world-state hash.
    std::uint64_t state() const { return state_; }

private:
    std::uint32_t next();
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

}  // namespace engine
