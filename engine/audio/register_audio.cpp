/*
 * Adds AudioSource to the registry it is given, under the name "AudioSource".
 */
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) { registry.add<AudioSource>("AudioSource"); }

}  // namespace engine
