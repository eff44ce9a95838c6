#pragma once
// A background element of boss 1's arena: it drifts along its own up direction at a speed drawn
// at start, and starts over from where it began once it reaches the height 10 units further on.
// Each element draws a depth at start that puts its sprites further back and darker.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"

namespace game {

class Boss1BGElementParallax : public engine::Component {
public:
    float ms = 0.0f;        ///< Speed, units a second: the content's value is the upper bound of a draw from 1.
    engine::Vec2 startPos;  ///< Local start of the drift, taken at start.
    engine::Vec2 endPos;    ///< Local end: 10 units along the up direction from the start.

    /// Takes the drift's ends, draws the speed and the depth, and shades the children's sprites.
    void start() override;
    void update() override;

    static void reflect(engine::TypeBuilder<Boss1BGElementParallax>& t);
};

}  // namespace game
