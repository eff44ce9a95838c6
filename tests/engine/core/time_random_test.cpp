// The game clock and the seeded random source: what frame pacing, pause menus and loot rolls rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"

using engine::Random;
using engine::Time;

// ---- time -----------------------------------------------------------------------------------

struct DeltaCase {
    const char* name;
    float real;
    float scale;
    float delta;      // expected scaled delta
    float unscaled;   // expected unscaled delta
    float scaleRead;  // what timeScale() reports afterwards
    friend void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.name; }
};

class TimeDelta : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(TimeDelta, ScalesAndCapsTheRealDelta) {
    const DeltaCase& c = GetParam();
    Time t;
    t.setTimeScale(c.scale);
    t.beginFrame(c.real);
    EXPECT_FLOAT_EQ(t.deltaTime(), c.delta);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), c.unscaled);
    EXPECT_EQ(t.timeScale(), c.scaleRead);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeDelta,
    ::testing::Values(DeltaCase{"normal", 0.02f, 1.0f, 0.02f, 0.02f, 1.0f},
                      DeltaCase{"halfSpeed", 0.02f, 0.5f, 0.01f, 0.02f, 0.5f},
                      DeltaCase{"doubleSpeed", 0.02f, 2.0f, 0.04f, 0.02f, 2.0f},
                      // A stall is cut to a third of a second before scaling; the real delta is not.
                      DeltaCase{"stall", 2.0f, 1.0f, 1.0f / 3.0f, 2.0f, 1.0f},
                      DeltaCase{"stallAtDoubleSpeed", 2.0f, 2.0f, 2.0f / 3.0f, 2.0f, 2.0f},
                      DeltaCase{"paused", 0.02f, 0.0f, 0.0f, 0.02f, 0.0f},
                      DeltaCase{"negativeScaleIsPaused", 0.02f, -3.0f, 0.0f, 0.02f, 0.0f},
                      DeltaCase{"negativeRealDelta", -0.5f, 1.0f, 0.0f, 0.0f, 1.0f}),
    [](const ::testing::TestParamInfo<DeltaCase>& info) { return info.param.name; });

TEST(Time, ClocksAccumulateTheirOwnDeltas) {
    Time t;
    const float reals[] = {0.01f, 0.5f, 0.02f, 0.02f};
    const float scales[] = {1.0f, 1.0f, 0.0f, 2.0f};
    for (int i = 0; i < 4; ++i) {
        t.setTimeScale(scales[i]);
        t.beginFrame(reals[i]);
        EXPECT_EQ(t.frameCount(), static_cast<std::uint64_t>(i + 1));
    }
    // Scaled: the stall counts a third of a second, the paused frame nothing, the last one double.
    EXPECT_NEAR(t.time(), 0.01 + 1.0 / 3.0 + 0.0 + 0.04, 1e-6);
    EXPECT_NEAR(t.unscaledTime(), 0.01 + 0.5 + 0.02 + 0.02, 1e-6);
}

TEST(Time, NewScaleWaitsForTheNextFrame) {
    Time t;
    t.beginFrame(0.02f);
    t.setTimeScale(0.0f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(t.timeScale(), 0.0f);
    t.beginFrame(0.02f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.0f);
}

// ---- random ---------------------------------------------------------------------------------

namespace {

std::vector<std::uint32_t> draws(Random r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint32_t>(r.range(INT_MIN, INT_MAX)));
    return out;
}

/// Pearson's statistic of `counts` against equal expectations.
double chiSquare(const std::vector<long>& counts) {
    long total = 0;
    for (long c : counts) total += c;
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double x = 0.0;
    for (long c : counts) x += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected) / expected;
    return x;
}

/// A bound on the statistic with `bins` - 1 degrees of freedom that a fair generator exceeds with
/// a chance far below one in a million; the biases it guards against push it into the thousands.
double generousBound(std::size_t bins) { return 30.0 + 4.0 * static_cast<double>(bins - 1); }

}  // namespace

TEST(Random, SameSeedSameSequenceOtherSeedAnother) {
    EXPECT_EQ(draws(Random(7), 64), draws(Random(7), 64));
    EXPECT_NE(draws(Random(7), 64), draws(Random(8), 64));

    Random r(7);
    (void)r.value();
    (void)r.range(0, 10);
    r.reseed(7);
    EXPECT_EQ(draws(r, 64), draws(Random(7), 64));
}

TEST(Random, EqualEndsGiveThatEnd) {
    Random r(3);
    for (int v : {INT_MIN, -1, 0, 5, INT_MAX}) EXPECT_EQ(r.range(v, v), v);
    for (float v : {-2.5f, 0.0f, 7.0f}) EXPECT_EQ(r.range(v, v), v);
}

struct IntRangeCase {
    const char* name;
    int a, b;
    std::int64_t lo, hi;  // every result must be in [lo, hi]
    // Folds a result into a bin; the bins must come out evenly.
    std::size_t bins;
    std::size_t (*bin)(std::int64_t value, std::int64_t lo);
    friend void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << c.name; }
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

// Uniformity is what the game leans on (spawn tables, crit rolls). A fixed seed keeps this exact;
// the bound is loose enough that the seed was not picked to pass.
TEST_P(RandomIntRange, StaysInRangeAndIsEven) {
    const IntRangeCase& c = GetParam();
    Random r(2024);
    std::vector<long> counts(c.bins, 0);
    const int n = 20000 * static_cast<int>(c.bins);
    for (int i = 0; i < n; ++i) {
        const std::int64_t v = r.range(c.a, c.b);
        ASSERT_GE(v, c.lo) << "draw " << i;
        ASSERT_LE(v, c.hi) << "draw " << i;
        ++counts[c.bin(v, c.lo)];
    }
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_GT(counts[i], 0) << "bin " << i << " never drawn";
    EXPECT_LT(chiSquare(counts), generousBound(c.bins));
}

namespace {
std::size_t byValue(std::int64_t v, std::int64_t lo) { return static_cast<std::size_t>(v - lo); }
// Over a span of 3 x 2^30, taking a 32-bit draw modulo the span gives the first quarter of the
// span twice the weight of the rest: thirds of the span show it.
std::size_t byThird(std::int64_t v, std::int64_t lo) { return static_cast<std::size_t>((v - lo) / (1ll << 30)); }
// Multiplying a 32-bit draw by that span without rejecting the excess hits every third value
// twice as often: residues modulo 3 show it.
std::size_t byResidue3(std::int64_t v, std::int64_t lo) { return static_cast<std::size_t>((v - lo) % 3); }
std::size_t bySign(std::int64_t v, std::int64_t) { return v < 0 ? 0 : 1; }
constexpr int kWideTop = static_cast<int>(INT_MIN + 3ll * (1ll << 30));
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomIntRange,
    ::testing::Values(IntRangeCase{"dieFaces", 1, 7, 1, 6, 6, byValue},
                      IntRangeCase{"acrossZero", -3, 4, -3, 3, 7, byValue},
                      IntRangeCase{"two", 10, 12, 10, 11, 2, byValue},
                      // b < a draws from (b, a].
                      IntRangeCase{"reversed", 4, -3, -2, 4, 7, byValue},
                      IntRangeCase{"wideSpanThirds", INT_MIN, kWideTop, INT_MIN, kWideTop - 1ll, 3, byThird},
                      IntRangeCase{"wideSpanResidues", INT_MIN, kWideTop, INT_MIN, kWideTop - 1ll, 3, byResidue3},
                      IntRangeCase{"everyInt", INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1ll, 2, bySign},
                      IntRangeCase{"everyIntReversed", INT_MAX, INT_MIN, INT_MIN + 1ll, INT_MAX, 2, bySign}),
    [](const ::testing::TestParamInfo<IntRangeCase>& info) { return info.param.name; });

TEST(Random, FloatRangeStaysWithinEitherOrder) {
    Random r(11);
    std::vector<long> quarters(4, 0);
    for (int i = 0; i < 40000; ++i) {
        const float up = r.range(-2.0f, 6.0f);
        const float down = r.range(6.0f, -2.0f);
        ASSERT_GE(up, -2.0f);
        ASSERT_LE(up, 6.0f);
        ASSERT_GE(down, -2.0f);
        ASSERT_LE(down, 6.0f);
        ++quarters[std::min<std::size_t>(3, static_cast<std::size_t>((up + 2.0f) / 2.0f))];
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_LT(chiSquare(quarters), generousBound(4));
}

// Both ends of a float range can come out. They are one draw in 2^24 each, so rather than drawing
// millions of times per range, find the states that give value() 0 and 1 once, and check that a
// range drawn from those states lands exactly on its ends. The ranges are ones where a + (b - a)
// rounds away from b.
TEST(Random, FloatRangeReachesBothEndsExactly) {
    Random r(1);
    std::optional<Random> atZero, atOne;
    for (long i = 0; i < (1l << 28) && !(atZero && atOne); ++i) {
        const Random before = r;
        const float v = r.value();
        if (v == 0.0f && !atZero) atZero = before;
        if (v == 1.0f && !atOne) atOne = before;
    }
    ASSERT_TRUE(atZero && atOne) << "value() never hit an end";

    const std::pair<float, float> ranges[] = {{0.0f, 1.0f},  {-0.1f, 0.2f}, {-1.0f, 0.3f},
                                              {-3.0f, 7.1f}, {0.3f, -1.0f}, {7.1f, -3.0f}};
    for (auto [a, b] : ranges) {
        Random low = *atZero, high = *atOne;
        const float x = low.range(a, b), y = high.range(a, b);
        const float lo = std::min(a, b), hi = std::max(a, b);
        EXPECT_EQ(std::min(x, y), lo) << std::setprecision(9) << "range(" << a << ", " << b << ") gave " << x;
        EXPECT_EQ(std::max(x, y), hi) << std::setprecision(9) << "range(" << a << ", " << b << ") gave " << y;
    }
}
