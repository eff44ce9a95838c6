#include "engine/audio/clip_cache.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic = {'D', 'G', 'C', 'L', 'I', 'P', '1', '\0'};

struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint64_t key = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    std::uint64_t frames = 0;
    std::uint64_t checksum = 0;  ///< FNV-1a 64 of the sample bytes.
};
static_assert(sizeof(Header) == 40, "the header is written as it lies in memory");

std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// More frames than the longest sound at the highest rate cannot be ours.
constexpr std::uint64_t kMaxFrames = static_cast<std::uint64_t>(synth::kMaxLength * 96000.0) + 1;

}  // namespace

ClipCache::ClipCache(fs::path folder) : folder_(std::move(folder)) {}

std::uint64_t ClipCache::key(const nlohmann::json& definition) {
    const std::string text = "synth " + std::to_string(synth::kVersion) + "\n" + definition.dump();
    return fnv1a(text.data(), text.size());
}

fs::path ClipCache::fileFor(std::uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(key));
    return folder_ / name;
}

std::optional<AudioClip> ClipCache::load(std::uint64_t key, std::string name) const {
    if (!enabled()) return std::nullopt;
    std::ifstream in(fileFor(key), std::ios::binary);
    if (!in) return std::nullopt;
    Header h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    if (h.magic != kMagic || h.key != key || h.sampleRate < 1 || (h.channels != 1 && h.channels != 2) ||
        h.frames > kMaxFrames)
        return std::nullopt;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(h.frames * h.channels));
    const auto bytes = static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t));
    if (!in.read(reinterpret_cast<char*>(samples.data()), bytes)) return std::nullopt;
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than it says
    if (fnv1a(samples.data(), static_cast<std::size_t>(bytes)) != h.checksum) return std::nullopt;
    return AudioClip(std::move(name), static_cast<int>(h.sampleRate), static_cast<int>(h.channels), std::move(samples));
}

bool ClipCache::store(std::uint64_t key, const AudioClip& clip) const {
    if (!enabled()) return false;
    const auto fail = [&](const std::string& what) {
        log::once("clip-cache:" + folder_.string(), log::Level::Warning,
                  "the sound cache in " + folder_.string() + " cannot be written (" + what +
                      "); sounds are rendered again at the next start");
        return false;
    };
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail(ec.message());
    const fs::path file = fileFor(key);
    // The process id keeps two games started at once from writing into the same temporary file.
    fs::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    Header h;
    h.key = key;
    h.sampleRate = static_cast<std::uint32_t>(clip.sampleRate());
    h.channels = static_cast<std::uint32_t>(clip.channels());
    h.frames = clip.frameCount();
    const auto& samples = clip.samples();
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    h.checksum = fnv1a(samples.data(), bytes);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return fail("cannot write " + temp.filename().string());
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(ec.message());
    }
    return true;
}

}  // namespace engine
