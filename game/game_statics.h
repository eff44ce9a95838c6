#pragma once
// The game's process-wide state: the pause flag, the rewind flag and the singletons that
// components reach through a static. A scene load keeps them as the game expects; a new run in
// the same process (a test, a second engine) must start from a clean slate.

namespace game {

/// Puts every static of the game back as a fresh process has it.
void resetStatics();

}  // namespace game
