#pragma once
// The content checker: compiles the project file, every scene and every template, and reports
// every error (unknown component types, fields, methods, sequences, tags, layers, object paths
// and resource paths, and malformed values). Run by `game --check-content` and by a test.

#include "engine/content/content_error.h"

namespace engine {

class ContentLibrary;

struct CheckSummary {
    int scenes = 0;
    int templates = 0;
    ContentErrors errors;
};

CheckSummary checkContent(ContentLibrary& library);

}  // namespace engine
