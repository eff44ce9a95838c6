#pragma once
// Writing a clip as a WAV file (16-bit PCM), to listen to a synthesized sound outside the game
// (`game --export-sound`).

#include <filesystem>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Writes `clip` to `path` as a RIFF/WAVE file of 16-bit PCM at the clip's rate and channels.
/// The file is written under a temporary name next to `path` and renamed over it when complete,
/// so a failed export never leaves half a file. Returns false when it cannot be written.
bool writeWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace engine
