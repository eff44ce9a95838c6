#include "engine/core/random.h"

#include <algorithm>

namespace engine {

// PCG32 (O'Neill): small, fast, and fully specified, unlike the standard distributions,
// whose output differs between standard libraries.
void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    increment_ = (seed << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    constexpr float kSteps = 16777215.0f;
    return static_cast<float>(next() >> 8u) / kSteps;
}

float Random::range(float a, float b) {
    const float v = value();
    // a + (b - a) * v rounds: near v = 1 it can land an ulp past b, or stop an ulp short of it.
    if (v == 1.0f) return b;
    const float x = a + (b - a) * v;
    return a < b ? std::clamp(x, a, b) : std::clamp(x, b, a);
}

int Random::range(int a, int b) {
    if (a == b) return a;
    // (b, a] is [b + 1, a + 1). Worked in 64 bits: a - b overflows an int for the widest ranges.
    const std::int64_t first = b < a ? static_cast<std::int64_t>(b) + 1 : a;
    const auto span =
        static_cast<std::uint32_t>(b < a ? static_cast<std::int64_t>(a) - b : static_cast<std::int64_t>(b) - a);
    // Lemire's nearly-divisionless method: an unbiased pick in [0, span).
    std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(first + static_cast<std::int64_t>(m >> 32u));
}

}  // namespace engine
