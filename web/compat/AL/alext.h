#pragma once
// Emscripten's OpenAL (on Web Audio) ships no alext.h. The engine asks for the device pause
// extension at run time (alcIsExtensionPresent), which the browser's OpenAL does not have; only
// the names it needs to compile are declared here.
#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_SOFT_pause_device
#define ALC_SOFT_pause_device 1
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
#endif
