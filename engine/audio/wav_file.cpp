#include "engine/audio/wav_file.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/file_write.h"

namespace engine {

namespace {

// WAV fields are little-endian whatever the host is.
void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<unsigned char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool writeWav(const AudioClip& clip, const std::filesystem::path& path) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const std::uint64_t dataBytes = clip.samples().size() * std::uint64_t{kBytesPerSample};
    // RIFF sizes are 32 bits; 36 more bytes of header must fit as well.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36u) return false;
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());

    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    put32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);  // size of the PCM format chunk
    put16(bytes, 1);   // PCM
    put16(bytes, channels);
    put32(bytes, rate);
    put32(bytes, rate * channels * kBytesPerSample);  // bytes per second
    put16(bytes, channels * kBytesPerSample);         // bytes per frame
    put16(bytes, 16);                                 // bits per sample
    putTag(bytes, "data");
    put32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (std::int16_t s : clip.samples()) put16(bytes, static_cast<std::uint16_t>(s));

    return writeFileAtomically(path, std::as_bytes(std::span(bytes))).empty();
}

}  // namespace engine
