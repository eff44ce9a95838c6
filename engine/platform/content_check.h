#pragma once
// The whole content check: scenes and templates, the project file's physics section, animation
// clips and controllers with their events against the objects that play them, and sound
// definitions. What `game --check-content`, `check-content` and
// the content test run.

#include "engine/content/checker.h"

namespace engine {

class ContentLibrary;

CheckSummary checkAllContent(ContentLibrary& library);

}  // namespace engine
