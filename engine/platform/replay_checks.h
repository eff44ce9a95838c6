#pragma once
// Checks the outcomes a replay file expects of its run (see replay_file.h): a scene that loaded,
// an object that got somewhere, an object that is there at the end, a component field's value.
// The runner calls observe() after the first scene loads and after every frame, and finish()
// once the run is over.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/system.h"
#include "engine/platform/replay_file.h"

namespace engine {

class TypeRegistry;

class ReplayChecks : public System {
public:
    /// Copies the expectations of `replay`; its file name goes into the messages.
    explicit ReplayChecks(const Replay& replay);

    /// Checks the component types and field names against the engine's registry, so that a typo
    /// fails before the run, not after it. Errors name the file and line; returns false on any.
    bool prepare(const TypeRegistry& registry, ContentErrors& errors) const;

    void sceneLoaded(Engine& engine) override;
    /// Tests the outcomes due now: every "any" outcome not yet met, and those at this frame.
    void observe(Engine& engine);
    /// Tests the outcomes due at the end and returns one line per outcome that did not hold,
    /// "FILE: line N: expected ...; what was found". A run that stopped before the replay's end
    /// (the game quit: a Quit button pressed) fails too, first, with the frame it stopped at and
    /// why. Empty when the run reached its end and all held.
    std::vector<std::string> finish(Engine& engine);

private:
    struct Outcome {
        Expectation expect;
        bool done = false;  ///< Met (any) or tested (at a frame).
        bool held = false;
        std::string found;              ///< What was seen instead, for the message.
        std::optional<double> extreme;  ///< Position: the value nearest to meeting it so far.
    };
    /// Tests one outcome now; on failure `found` says what was seen instead.
    bool test(Engine& engine, Outcome& o);

    std::string file_;
    std::uint64_t end_ = 0;  ///< The frame the replay ends at.
    std::vector<Outcome> outcomes_;
    std::vector<std::string> scenesSeen_;
};

}  // namespace engine
