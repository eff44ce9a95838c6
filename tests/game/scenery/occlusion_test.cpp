// Occlusion: decoration keeps the parts it selects (sprite, animator, children, raven) switched off
// until the level camera's view area overlaps it, and off again once the camera has gone; the
// camera's area reaches past the widest view and is heard by decoration only.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/enemies/raven.h"
#include "game/scenery/occlusion.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

using scenery_fixture::SceneryScene;
using scenery_fixture::TriggerEar;

/// What is switched on of a piece: its sprite, animator, children and raven.
struct Parts {
    bool sprite, animator, children, raven;
    bool operator==(const Parts&) const = default;
};
void PrintTo(const Parts& p, std::ostream* os) {
    *os << "sprite " << p.sprite << ", animator " << p.animator << ", children " << p.children << ", raven " << p.raven;
}

class Decoration : public SceneryScene {
protected:
    Parts parts(const char* name) {
        engine::GameObject& go = at(name);
        Parts p{go.getComponent<engine::SpriteRenderer>()->enabled(), go.getComponent<engine::Animator>()->enabled(),
                true, true};
        for (engine::Transform* child : go.transform().children())
            p.children = p.children && child->gameObject().activeSelf();
        const auto* raven = go.getComponent<game::Raven>();
        p.raven = !raven || raven->enabled();
        return p;
    }
};

}  // namespace

TEST_F(Decoration, SwitchesOnlyTheSelectedPartsOnWhileTheCameraIsNearAndOffWhenItLeaves) {
    struct Case {
        const char* name;
        Parts selected;  ///< The parts the piece switches.
    };
    const Case cases[] = {{"Sprite Only", {true, false, false, false}},
                          {"Animator Only", {false, true, false, false}},
                          {"Children Only", {false, false, true, false}},
                          {"Raven Only", {false, false, false, true}},
                          {"Everything", {true, true, true, true}}};
    const auto away = [](const Parts& selected) {
        return Parts{!selected.sprite, !selected.animator, !selected.children, !selected.raven};
    };
    const Parts allOn{true, true, true, true};

    s->step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parts(c.name), away(c.selected)) << "off at start, the rest left alone";
    }
    // Towards the decoration (x 59 to 61): the camera's area is 24 units to either side.
    moveCamera(34.5f);
    s->step(2);
    for (const Case& c : cases) EXPECT_EQ(parts(c.name), away(c.selected)) << c.name << ": not yet";
    moveCamera(36.0f);
    s->step(2);
    for (const Case& c : cases) EXPECT_EQ(parts(c.name), allOn) << c.name << ": the camera's area overlaps it";
    moveCamera(60.0f, 5.0f);
    s->step(2);
    for (const Case& c : cases) EXPECT_EQ(parts(c.name), allOn) << c.name << ": still inside";
    moveCamera(0.0f);
    s->step(2);
    for (const Case& c : cases) EXPECT_EQ(parts(c.name), away(c.selected)) << c.name << ": off again";
    moveCamera(84.0f);
    s->step(2);
    for (const Case& c : cases) EXPECT_EQ(parts(c.name), allOn) << c.name << ": from the other side";
}

TEST_F(Decoration, IsOnWhereverTheWidestViewCouldShowIt) {
    // The widest view: half-height 9 (a framed fight at 7, widened by a run) on a 21:9 screen,
    // 21 units to either side and 9 up and down.
    const float halfWidth = 9.0f * 21.0f / 9.0f, halfHeight = 9.0f;
    s->step(2);
    const engine::Vec2 corners[] = {{60 - 1 - halfWidth + 0.1f, 0},  // its left edge just inside the view's right
                                    {60 + 1 + halfWidth - 0.1f, 0},
                                    {60, 1 + halfHeight - 0.1f},
                                    {60, -1 - halfHeight + 0.1f},
                                    {60 - 1 - halfWidth + 0.1f, 1 + halfHeight - 0.1f}};
    for (const engine::Vec2& c : corners) {
        moveCamera(0.0f);
        s->step(2);
        ASSERT_FALSE(parts("Everything").sprite);
        moveCamera(c.x, c.y);
        s->step(2);
        EXPECT_TRUE(parts("Everything").sprite) << "camera at (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(Decoration, TheCamerasAreaIsHeardByDecorationAndByNoOtherLayer) {
    s->step(2);
    moveCamera(60.0f);
    s->step(2);
    moveCamera(0.0f);
    s->step(2);
    for (const char* layer : {"Default", "Ground", "Player", "PlayerStrike", "Enemy", "EnemyHit", "EnemyStrike",
                              "Pickup", "Zone", "Zone, solid", "Decoration"}) {
        SCOPED_TRACE(layer);
        const TriggerEar& ear = *at(std::string("Ears/On ") + layer).getComponent<TriggerEar>();
        const int heard = ear.entered.count("Camera") ? ear.entered.at("Camera") : 0;
        const int left = ear.left.count("Camera") ? ear.left.at("Camera") : 0;
        const bool decoration = std::string(layer) == "Decoration";
        EXPECT_EQ(heard, decoration ? 1 : 0);
        EXPECT_EQ(left, decoration ? 1 : 0);
    }
}
