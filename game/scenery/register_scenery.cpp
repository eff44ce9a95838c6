/*
 * Adds the scenery component classes to the type registry, each under a string that matches its
 * C++ class name. One call covers the whole group, so another class needs both its include and its
 * line in the list.
 */
#include "game/register.h"
#include "game/scenery/boss1_bg_element_parallax.h"
#include "game/scenery/camera_movement.h"
#include "game/scenery/fade_fx.h"
#include "game/scenery/generate_sky_texture.h"
#include "game/scenery/level3_eye.h"
#include "game/scenery/level4_rain.h"
#include "game/scenery/level4_thunder.h"
#include "game/scenery/level5_sky.h"
#include "game/scenery/occlusion.h"
#include "game/scenery/parallax.h"
#include "game/scenery/procedural_eyes.h"

namespace game {

void registerSceneryComponents(engine::TypeRegistry& registry) {
    // The type argument and the string are independent: renaming a class leaves its registered
    // name as it was.
    registry.add<CameraMovement>("CameraMovement");
    registry.add<Level4Thunder>("Level4Thunder");
    registry.add<Level4Rain>("Level4Rain");
    registry.add<Level5Sky>("Level5Sky");
    registry.add<Parallax>("Parallax");
    registry.add<Boss1BGElementParallax>("Boss1BGElementParallax");
    registry.add<Occlusion>("Occlusion");
    registry.add<FadeFX>("FadeFX");
    registry.add<GenerateSkyTexture>("GenerateSkyTexture");
    registry.add<ProceduralEyes>("ProceduralEyes");
    registry.add<Level3Eye>("Level3Eye");
}

}  // namespace game
