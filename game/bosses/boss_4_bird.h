#pragma once
// Boss 4's flight of storm-crows: as soon as it starts it looses `Amount` crows from `startPos`,
// one every `SpawnRate` seconds, each turned so that it flies at where the player stood when it
// was loosed, and removes its own object `SpawnRate` after the last one.

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Boss_4_Bird : public engine::Component {
public:
    engine::TemplateRef objPrefab;             ///< One crow; it carries Boss_4_Bird_Movement.
    engine::Ref<engine::GameObject> startPos;  ///< Where the crows are loosed (the spawner itself when unset).
    int Amount = 0;                            ///< Crows in the flight.
    float SpawnRate = 0.0f;                    ///< Seconds between two crows.

    /// Starts `spawner`.
    void start() override;
    /// Looses the crows one after another, then destroys the spawner.
    engine::Sequence spawner();

    static void reflect(engine::TypeBuilder<Boss_4_Bird>& t);
};

}  // namespace game
