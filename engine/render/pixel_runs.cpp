/*
 * Packs 32-bit pixels into run and literal tokens and unpacks them again. The decoder is driven by
 * the size of its output and checks each count against the space and bytes left before it copies
 * anything.
 */
#include "engine/render/pixel_runs.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr std::uint32_t kRun = 0x80000000u;  // a token with this bit is a run of one pixel value
}  // namespace

void encodeRuns(std::span<const std::uint32_t> px, std::vector<std::uint32_t>& out) {
    std::size_t i = 0;
    const std::size_t n = px.size();
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && px[i + run] == px[i] && run < 0x7FFFFFFF) ++run;
        // A run takes two words, so a pair of equal pixels gains nothing and stays literal: 5 5 5
        // 7 becomes kRun|3, 5, 1, 7.
        if (run >= 3) {
            out.push_back(static_cast<std::uint32_t>(kRun | run));
            out.push_back(px[i]);
            i += run;
            continue;
        }
        // Literals up to the next run of three.
        std::size_t j = i;
        while (j < n && !(j + 2 < n && px[j] == px[j + 1] && px[j] == px[j + 2])) ++j;
        // At least 1, because no run of three starts at i here; the decoder rejects a zero count.
        out.push_back(static_cast<std::uint32_t>(j - i));
        out.insert(out.end(), px.begin() + static_cast<std::ptrdiff_t>(i), px.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
}

std::size_t decodeRuns(std::span<const std::byte> bytes, std::span<std::uint32_t> out) {
    std::size_t pos = 0;
    const auto word = [&](std::uint32_t& v) {
        if (bytes.size() - pos < sizeof v) return false;
        std::memcpy(&v, bytes.data() + pos, sizeof v);
        pos += sizeof v;
        return true;
    };
    std::size_t i = 0;
    while (i < out.size()) {
        std::uint32_t token = 0;
        if (!word(token)) return 0;
        const std::size_t count = token & ~kRun;
        if (count == 0 || count > out.size() - i) return 0;
        if (token & kRun) {
            std::uint32_t v = 0;
            if (!word(v)) return 0;
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i), count, v);
        } else {
            // Divides the bytes left instead of multiplying count, which cannot overflow.
            if ((bytes.size() - pos) / sizeof(std::uint32_t) < count) return 0;
            std::memcpy(out.data() + i, bytes.data() + pos, count * sizeof(std::uint32_t));
            pos += count * sizeof(std::uint32_t);
        }
        i += count;
    }
    return pos;
}

}  // namespace engine
