#pragma once
// A marker that scenes may put on on-screen control objects; it has no fields and no behaviour.

#include "engine/core/component.h"

namespace game {

class CommonOnScreenControl : public engine::Component {};

}  // namespace game
