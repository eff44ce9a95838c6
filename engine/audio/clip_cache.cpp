/*
 * Turns a clip into one checksummed file and back: a fixed header, then the samples as 16-bit
 * values or ADPCM. store encodes first, since the checksum covers the bytes as they lie on disk,
 * and load checks header, length and checksum before it decodes. A mismatch counts as a miss,
 * which ClipLibrary::build answers by rendering the clip and storing it again. The key picks the
 * file name and is repeated in the header.
 */
#include "engine/audio/clip_cache.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/audio/ima_adpcm.h"
#include "engine/audio/synth.h"
#include "engine/core/cache_files.h"
#include "engine/core/file_write.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// load refuses a file that starts with other bytes, so changing them turns every older file into a
// miss.
constexpr std::array<char, 8> kMagic = {'D', 'G', 'C', 'L', 'I', 'P', '2', '\0'};

// The fields add up to 48 bytes without padding, so no indeterminate bytes reach the disk. A field
// added or resized makes existing files unreadable.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint64_t key = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    std::uint64_t frames = 0;
    ClipEncoding encoding = ClipEncoding::Pcm16;
    std::uint32_t reserved = 0;
    std::uint64_t checksum = 0;  ///< FNV-1a 64 of the bytes after the header.
};
static_assert(sizeof(Header) == 48, "the header is written as it lies in memory");

// More frames than the longest sound at the highest rate cannot be ours.
constexpr std::uint64_t kMaxFrames = static_cast<std::uint64_t>(synth::kMaxLength * 96000.0) + 1;

// Bytes that must follow the header: 1000 stereo frames as Pcm16 give 1000 * 2 * 2 = 4000. Call it
// on a checked header, because load allocates this much.
std::size_t payloadSize(const Header& h) {
    const auto frames = static_cast<std::size_t>(h.frames);
    const auto channels = static_cast<int>(h.channels);
    return h.encoding == ClipEncoding::ImaAdpcm ? adpcmEncodedSize(frames, channels)
                                                : frames * h.channels * sizeof(std::int16_t);
}

}  // namespace

ClipCache::ClipCache(fs::path folder, ClipEncoding storeAs) : folder_(std::move(folder)), encoding_(storeAs) {}

// The version is part of the hashed text, so raising synth::kVersion changes the keys even of
// unedited definitions.
std::uint64_t ClipCache::key(const nlohmann::json& definition) {
    const std::string text = "synth " + std::to_string(synth::kVersion) + "\n" + definition.dump();
    return fnv1a64(text.data(), text.size());
}

fs::path ClipCache::fileFor(std::uint64_t key) const { return cacheFileFor(folder_, key, ".clip"); }

void ClipCache::prune(const std::vector<std::uint64_t>& keep) const {
    if (enabled()) pruneCacheFiles(folder_, ".clip", keep);
}

std::optional<AudioClip> ClipCache::load(std::uint64_t key, std::string name) const {
    if (!enabled()) return std::nullopt;
    std::ifstream in(fileFor(key), std::ios::binary);
    if (!in) return std::nullopt;
    Header h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    // These checks come before the allocation below: the frame limit bounds its size, and the
    // stored key exposes a file copied under another key's name.
    if (h.magic != kMagic || h.key != key || h.sampleRate < 1 || (h.channels != 1 && h.channels != 2) ||
        h.frames > kMaxFrames || (h.encoding != ClipEncoding::Pcm16 && h.encoding != ClipEncoding::ImaAdpcm) ||
        h.reserved != 0)
        return std::nullopt;
    std::vector<std::uint8_t> payload(payloadSize(h));
    if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())))
        return std::nullopt;
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than it says
    if (fnv1a64(payload.data(), payload.size()) != h.checksum) return std::nullopt;
    std::vector<std::int16_t> samples;
    if (h.encoding == ClipEncoding::ImaAdpcm) {
        auto decoded = decodeAdpcm(payload, static_cast<std::size_t>(h.frames), static_cast<int>(h.channels));
        if (!decoded) return std::nullopt;
        samples = std::move(*decoded);
    } else {
        // Pcm16 payloads are frames * channels * 2 bytes, so the division leaves no remainder.
        samples.resize(payload.size() / sizeof(std::int16_t));
        std::memcpy(samples.data(), payload.data(), payload.size());
    }
    return AudioClip(std::move(name), static_cast<int>(h.sampleRate), static_cast<int>(h.channels), std::move(samples));
}

bool ClipCache::store(std::uint64_t key, const AudioClip& clip) const {
    if (!enabled()) return false;
    // Returns false so that callers can return its result directly; the log key holds the folder,
    // giving one warning per folder rather than per clip.
    const auto fail = [&](const std::string& what) {
        log::once("clip-cache:" + folder_.string(), log::Level::Warning,
                  "the sound cache in " + folder_.string() + " cannot be written (" + what +
                      "); sounds are rendered again at the next start");
        return false;
    };
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail(ec.message());
    Header h;
    h.key = key;
    h.sampleRate = static_cast<std::uint32_t>(clip.sampleRate());
    h.channels = static_cast<std::uint32_t>(clip.channels());
    h.frames = clip.frameCount();
    h.encoding = encoding_;
    // Declared outside the branch because payload may point into it until the file is written.
    std::vector<std::uint8_t> encoded;
    std::span<const std::byte> payload = std::as_bytes(std::span(clip.samples()));
    if (encoding_ == ClipEncoding::ImaAdpcm) {
        encoded = encodeAdpcm(clip.samples(), clip.channels());
        payload = std::as_bytes(std::span(encoded));
    }
    h.checksum = fnv1a64(payload.data(), payload.size());
    // The first part is a view of h, so the checksum has to be set before the write.
    const std::span<const std::byte> parts[] = {std::as_bytes(std::span(&h, 1)), payload};
    const std::string error = writeFileAtomically(fileFor(key), parts);
    return error.empty() || fail(error);
}

}  // namespace engine
