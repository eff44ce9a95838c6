#pragma once
// Built clips kept on disk between runs: rendering a whole catalogue of synthesized music takes
// seconds, so each clip is rendered once per device and synth version and read back after that.
//
// One file per clip, <folder>/<key as 16 hex digits>.clip, where the key hashes the synth version
// and the definition's JSON: an edited definition or a new synth gets a new file, and a file name
// never comes from content. A damaged or foreign file is ignored (and rewritten by the next store).
// Files hold native-endian samples; the cache belongs to one device.
//
// A file holds its samples as they are (16-bit, what a game stores) or as IMA ADPCM (a quarter of
// the size, what a browser build ships, see ima_adpcm.h); load reads either.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class ClipEncoding : std::uint32_t { Pcm16 = 0, ImaAdpcm = 1 };

class ClipCache {
public:
    /// Files go in `folder`, made on the first store; an empty path turns the cache off.
    explicit ClipCache(std::filesystem::path folder, ClipEncoding storeAs = ClipEncoding::Pcm16);

    /// FNV-1a 64 of synth::kVersion and the definition's JSON (objects dump with sorted keys, so
    /// the same definition always gives the same key).
    static std::uint64_t key(const nlohmann::json& definition);

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    /// How store writes samples from now on.
    void storeAs(ClipEncoding encoding) { encoding_ = encoding; }
    ClipEncoding encoding() const { return encoding_; }
    /// Where the clip of `key` is kept.
    std::filesystem::path fileFor(std::uint64_t key) const;

    /// The clip stored under `key`, named `name`; nothing when there is none or the file is damaged.
    std::optional<AudioClip> load(std::uint64_t key, std::string name) const;
    /// Writes `clip` under `key` (a temporary file renamed into place, so a reader never sees half a
    /// file). Returns false, logged once, when the folder or the file cannot be written.
    bool store(std::uint64_t key, const AudioClip& clip) const;
    /// Removes the clip files whose keys are not in `keep`: what older definitions or an older
    /// synthesizer left behind (a game update would otherwise leave a catalogue's worth each time).
    void prune(const std::vector<std::uint64_t>& keep) const;

private:
    std::filesystem::path folder_;
    ClipEncoding encoding_;
};

}  // namespace engine
