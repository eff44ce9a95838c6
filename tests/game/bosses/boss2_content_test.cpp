// Boss 2's templates and clips as the game ships them (the bog colossus, his introduction's imp
// and big body, the thrown rocks), instantiated through the real loader into an empty world with
// every system of a run, and driven through their real animators. What the content checker cannot
// see is checked here: that his parts are where the brain, the introduction and the defeat scene
// look for them, that each attack ends by handing control back, and that what he throws reaches
// the walking line where the player stands.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_info.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/sound_catalogue.h"
#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/bosses/boss_2_events.h"
#include "game/bosses/boss_data.h"
#include "game/game_statics.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;
/// Where the fight holds him: his introduction's rise stops at y -4.
constexpr float kRestY = -4.0f;
constexpr float kBossX = 20.0f;
/// The level's walking line and the water's surface half a unit under it.
constexpr float kWalkingLine = 0.0f;
constexpr float kWaterSurface = -0.5f;
/// A standing player's knee and chest over the walking line.
constexpr float kKnee = 0.5f;
constexpr float kChest = 1.3f;

std::string spriteName(const GameObject& object) {
    const auto* renderer = object.getComponent<engine::SpriteRenderer>();
    return renderer && renderer->sprite ? renderer->sprite->name : std::string();
}

/// Every sprite drawn under `root`, the root's own included.
void sprites(const engine::Transform& root, std::vector<const engine::SpriteRenderer*>& out) {
    if (const auto* r = root.gameObject().getComponent<engine::SpriteRenderer>(); r && r->sprite) out.push_back(r);
    for (const engine::Transform* child : root.children()) sprites(*child, out);
}

float top(const engine::Rect& r) { return r.y + r.height; }

/// An empty world on the game's own content with every system of a run, for templates to be
/// instantiated into.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetStatics();
        testing_support::Scenario::Options o;
        o.content = GAME_CONTENT_DIR;
        o.dt = kDt;
        o.platformSystems = true;
        s = std::make_unique<testing_support::Scenario>(o);
    }
    void TearDown() override {
        s.reset();
        game::resetStatics();
    }

    std::unique_ptr<testing_support::Scenario> s;
};

class Boss2Content : public ShippedContent {
protected:
    void SetUp() override {
        ShippedContent::SetUp();
        boss = s->engine().instantiate("Prefabs/Enemies/Boss2", Vec3(kBossX, kRestY, 0.0f));
        ASSERT_NE(boss, nullptr);
        s->step();
        brain = boss->getComponent<game::Boss_2>();
        ASSERT_NE(brain, nullptr);
    }

    GameObject& child(const GameObject& parent, int index) { return parent.transform().child(index).gameObject(); }
    game::Boss_2Events& events() {
        auto* e = brain->BodyAnim->gameObject().getComponent<game::Boss_2Events>();
        EXPECT_NE(e, nullptr) << "the body's animator has no Boss_2Events for its clips' events";
        return *e;
    }
    /// The clip of the state `animator` plays now.
    static const engine::AnimationClip& playing(const engine::Animator& animator) {
        const auto controller = animator.controllerAsset();
        const int i = controller->stateIndex(animator.currentStateName());
        return *controller->states[static_cast<std::size_t>(i)].clip;
    }

    GameObject* boss = nullptr;
    game::Boss_2* brain = nullptr;
};

TEST_F(Boss2Content, HisHPRowIsChildFiveOfChildZeroHiddenUntilTheFightAndFilledAtStart) {
    GameObject& bar = child(child(*boss, 0), 5);
    EXPECT_FALSE(bar.activeSelf()) << "the introduction shows the row when the fight opens";
    const auto* health = boss->getComponent<game::Boss2HPManager>();
    ASSERT_NE(health, nullptr);
    ASSERT_TRUE(health->HPPanel);
    bool underBar = false;
    for (const engine::Transform* t = &health->HPPanel->transform(); t; t = t->parent())
        underBar |= t == &bar.transform();
    EXPECT_TRUE(underBar) << "the icons must go into the row the introduction shows";
    EXPECT_GT(health->HPPoints, 0);
    EXPECT_EQ(health->getHP(), health->HPPoints);
    ASSERT_TRUE(health->AttackedBodyPart);
    EXPECT_EQ(health->AttackedBodyPart->material, health->StandartMaterial);
    EXPECT_NE(health->AttackedMaterial, health->StandartMaterial) << "a hit must show";
}

TEST_F(Boss2Content, TheBrainSleepsAndReachesEveryPartItMoves) {
    EXPECT_FALSE(brain->enabled()) << "his introduction wakes the brain";
    ASSERT_TRUE(brain->HeadAnim);
    ASSERT_TRUE(brain->BodyAnim);
    ASSERT_TRUE(brain->eyes);
    ASSERT_TRUE(brain->Smoke);
    EXPECT_NE(&brain->HeadAnim->gameObject(), &brain->BodyAnim->gameObject());
    EXPECT_EQ(brain->eyes->transform().parent(), &brain->HeadAnim->transform()) << "the eyes turn with the head";
    for (const char* parameter : {"FaceID", "Attack_0", "Attack_1"})
        EXPECT_TRUE(brain->HeadAnim->hasParameter(parameter)) << "head: " << parameter;
    for (const char* parameter : {"Attack_0", "Attack_1"})
        EXPECT_TRUE(brain->BodyAnim->hasParameter(parameter)) << "body: " << parameter;
    game::Boss_2Events& receiver = events();
    EXPECT_EQ(receiver.main.get(), brain);
    EXPECT_TRUE(receiver.attackPlace);
    ASSERT_TRUE(receiver.Gaysers);
    EXPECT_GE(receiver.Gaysers->transform().childCount(), 2);
    ASSERT_TRUE(brain->Stones);
    ASSERT_GE(brain->Stones->transform().childCount(), 2);
    GameObject& markers = child(*brain->Stones, 0);
    ASSERT_EQ(markers.transform().childCount(), 2);
    EXPECT_LT(child(markers, 0).transform().position().x, child(markers, 1).transform().position().x);
    GameObject& kinds = child(*brain->Stones, 1);
    ASSERT_GE(kinds.transform().childCount(), 1);
    for (const engine::Transform* stone : kinds.transform().children()) {
        EXPECT_FALSE(stone->gameObject().activeSelf()) << stone->gameObject().name() << ": copies are dropped, not it";
        EXPECT_EQ(stone->gameObject().tag(), "EnemyAttack") << stone->gameObject().name();
        EXPECT_NE(stone->gameObject().getComponent<engine::Collider>(), nullptr) << stone->gameObject().name();
    }
}

TEST_F(Boss2Content, HisStonesFallFromOverAllOfHim) {
    std::vector<const engine::SpriteRenderer*> drawn;
    sprites(boss->transform(), drawn);
    ASSERT_FALSE(drawn.empty());
    float highest = -1e9f;
    for (const auto* r : drawn) highest = std::max(highest, top(r->worldBounds()));
    GameObject& markers = child(*brain->Stones, 0);
    EXPECT_GT(child(markers, 0).transform().position().y, highest);
    EXPECT_FLOAT_EQ(child(markers, 1).transform().position().y, child(markers, 0).transform().position().y);
}

struct AttackCase {
    const char* trigger;
    const char* event;  ///< What the attack sets off on the way.
};
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.trigger; }

class Boss2Attacks : public Boss2Content, public ::testing::WithParamInterface<AttackCase> {};

// An attack clip without SetAttackFalse at its end leaves the brain waiting for it for ever.
TEST_P(Boss2Attacks, PlayOnceSetOffTheirBlowAndHandTheBrainBackAtTheEnd) {
    engine::Animator& body = *brain->BodyAnim;
    const std::string rest = body.currentStateName();
    body.setTrigger(GetParam().trigger);
    s->step();
    ASSERT_NE(body.currentStateName(), rest) << GetParam().trigger << " starts no attack";
    const engine::AnimationClip& clip = playing(body);
    EXPECT_FALSE(clip.loop);
    int blows = 0;
    bool handsBack = false;
    for (const auto& e : clip.events) {
        blows += e.method == GetParam().event;
        handsBack |= e.method == "SetAttackFalse" && e.time >= clip.length - 1e-4f;
    }
    EXPECT_EQ(blows, 1) << GetParam().event;
    EXPECT_TRUE(handsBack) << "SetAttackFalse at the end of the clip";
    s->runFor(clip.length + 0.1f);
    EXPECT_EQ(body.currentStateName(), rest) << "back to rest after the attack";
}

INSTANTIATE_TEST_SUITE_P(ClawAndGeysers, Boss2Attacks,
                         ::testing::Values(AttackCase{"Attack_0", "createSwing"},
                                           AttackCase{"Attack_1", "StartGaysers"}),
                         [](const auto& info) { return std::string(info.param.trigger); });

/// Every animator in `root`'s tree, the root's own included.
void animators(const engine::Transform& root, std::vector<const engine::Animator*>& out) {
    if (const auto* a = root.gameObject().getComponent<engine::Animator>()) out.push_back(a);
    for (const engine::Transform* child : root.children()) animators(*child, out);
}

// An event reaches only the components of the object whose animator plays the clip: a clip
// moved to another part, or a receiver left off it, loses its strikes, geysers and sounds.
TEST_F(Boss2Content, EveryEventOfHisClipsReachesAReceiverOnItsAnimatorsObject) {
    std::vector<const engine::Animator*> played;
    animators(boss->transform(), played);
    ASSERT_GE(played.size(), 2u);
    engine::Random random(7);
    const auto enough = [](std::string_view field) { return game::catalogueMinimumEntries(field); };
    int events = 0;
    for (const engine::Animator* animator : played) {
        const GameObject& owner = animator->gameObject();
        for (const auto& st : animator->controllerAsset()->states) {
            for (const auto& e : st.clip->events) {
                ++events;
                const auto* arg = std::get_if<std::string>(&e.arg);
                const std::string text = arg ? *arg : std::string();
                const std::string where = owner.name() + " " + st.name + ": " + e.method + "(" + text + ")";
                bool reached = false;
                for (const auto& c : owner.components()) {
                    const engine::TypeInfo* type = s->engine().registry().find(c->typeName());
                    reached = reached || (type && type->callable(e.method));
                }
                EXPECT_TRUE(reached) << where;
                if (e.method == "SpawnSound") {
                    EXPECT_TRUE(game::chooseSound(text, random, enough).has_value()) << where << ": no such sound";
                }
                if (e.method == "createSwing") {
                    EXPECT_TRUE(s->engine().content().templateExists("Prefabs/FX/Swings/Attack_" + text)) << where;
                }
            }
        }
    }
    EXPECT_GT(events, 0);
}

TEST_F(Boss2Content, TheHeadShowsTheFaceTheBrainAsksFor) {
    struct Face {
        float id;
        const char* sprite;
    };
    // In this order every look is reached from every other.
    const Face faces[] = {{1, "boss2/head_right"}, {2, "boss2/head_left"},  {0, "boss2/head"},
                          {2, "boss2/head_left"},  {1, "boss2/head_right"}, {0, "boss2/head"}};
    engine::Animator& head = *brain->HeadAnim;
    for (const Face& face : faces) {
        head.setFloat("FaceID", face.id);
        s->step(2);
        EXPECT_EQ(spriteName(head.gameObject()), face.sprite) << "FaceID " << face.id;
    }
}

// The claw sweeps across his front: it reaches the player who stands close in to strike him, on
// either side.
TEST_F(Boss2Content, TheClawRakesTheWalkingLineEitherSideOfHimLowEnoughToJump) {
    game::Boss_2Events& receiver = events();
    receiver.createSwing("B20");
    GameObject* strike = s->world().find("Attack_B20(Clone)");
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->tag(), "EnemyBossAttack");
    const auto* area = strike->getComponent<engine::Collider>();
    ASSERT_NE(area, nullptr);
    const engine::Rect r = area->bounds();
    for (float dx : {-5.0f, -2.5f, 0.0f, 2.5f, 5.0f}) EXPECT_TRUE(r.contains(Vec2(kBossX + dx, kKnee))) << "dx " << dx;
    EXPECT_LT(top(r), 2.0f) << "a jump clears it";
    const float life = strike->getComponent<engine::Animator>()->currentStateLength();
    s->runFor(life + 0.1f);
    EXPECT_EQ(s->world().find("Attack_B20(Clone)"), nullptr) << "gone after its smear";
}

// His drift sinks him a unit for every ten he drifts right and lifts him as much going left: from
// one end of a 25-unit arena to the other his hit area must still meet the strikes.
TEST_F(Boss2Content, SimpleStrikesOnTheWalkingLineReachHisHitAreaWhereverHisDriftTakesHim) {
    const auto* area = boss->getComponent<engine::Collider>();
    ASSERT_NE(area, nullptr) << "the strikes look for Boss2HPManager on the collider they touch";
    EXPECT_TRUE(area->isTrigger());
    EXPECT_EQ(area->layer(), s->engine().project().layerIndex("EnemyHit"));
    for (float drift : {-2.5f, 0.0f, 2.5f}) {
        boss->transform().setPosition(Vec3(kBossX, kRestY + drift, 0.0f));
        const engine::Rect r = area->bounds();
        for (float dx : {-2.0f, 0.0f, 2.0f})  // struck from close in only
            for (float y : {kKnee, kChest})
                EXPECT_TRUE(r.contains(Vec2(kBossX + dx, y))) << "drift " << drift << ": " << dx << ", " << y;
    }
}

TEST_F(Boss2Content, EachGeyserEruptsOverTheWalkingLineOnceAndSubsides) {
    GameObject& row = *events().Gaysers;
    for (const engine::Transform* t : row.transform().children()) {
        GameObject& geyser = t->gameObject();
        SCOPED_TRACE(geyser.name());
        auto* animator = geyser.getComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_EQ(geyser.transform().childCount(), 1);
        GameObject& hit = child(geyser, 0);
        EXPECT_FALSE(hit.activeSelf()) << "harmless until it erupts";
        EXPECT_EQ(hit.tag(), "EnemyAttack");
        const auto* area = hit.getComponent<engine::Collider>();
        ASSERT_NE(area, nullptr);
        const float x = geyser.transform().position().x;
        for (float y : {kKnee, kChest}) EXPECT_TRUE(area->bounds().contains(Vec2(x, y))) << y;
        EXPECT_EQ(spriteName(geyser), "") << "nothing shows before it erupts";
    }
    GameObject& first = child(row, 0);
    first.getComponent<engine::Animator>()->setTrigger("Attack");
    int upFrames = 0;
    bool shown = false;
    for (int frame = 0; frame < 90; ++frame) {
        s->step();
        upFrames += child(first, 0).activeSelf();
        shown |= !spriteName(first).empty();
    }
    EXPECT_TRUE(shown);
    EXPECT_GT(upFrames, 10);
    EXPECT_LT(upFrames, 60);
    EXPECT_FALSE(child(first, 0).activeSelf()) << "down again";
    EXPECT_EQ(spriteName(first), "");
}

// The defeat scene sinks other[1] to local y -30; the whole figure must be under the water by
// then, and no sooner than the figure's own height (it sinks two units a second).
TEST_F(Boss2Content, TheDefeatSceneSinksAllOfHimUnderTheWater) {
    const auto* director = boss->getComponent<game::BossData>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->type, 2);
    ASSERT_GE(director->other.size(), 2u);
    ASSERT_TRUE(director->other[1]);
    engine::Transform& sinking = director->other[1]->transform();
    std::vector<const engine::SpriteRenderer*> figure;
    sprites(sinking, figure);
    ASSERT_FALSE(figure.empty());
    bool holdsHead = false;
    for (const auto* r : figure) holdsHead |= &r->gameObject() == &brain->HeadAnim->gameObject();
    EXPECT_TRUE(holdsHead) << "the head goes down with the body";
    const Vec3 local = sinking.localPosition();
    sinking.setLocalPosition(Vec3(local.x, -30.0f, local.z));
    for (const auto* r : figure)
        EXPECT_LT(top(r->worldBounds()), kWaterSurface) << r->gameObject().name() << " still shows";
    EXPECT_LT(local.y + 30.0f, 16.0f) << "no long wait with nothing to see";
}

class Boss2IntroductionCast : public ShippedContent {
protected:
    void SetUp() override {
        ShippedContent::SetUp();
        cast = s->engine().instantiate("Prefabs/Enemies/Boss2Minion", Vec3(kBossX, kWalkingLine, 0.0f));
        rocks = s->engine().instantiate("Prefabs/Enemies/Boss2Rocks", Vec3(kBossX, kWalkingLine, 0.0f));
        ASSERT_NE(cast, nullptr);
        ASSERT_NE(rocks, nullptr);
        s->step();
        small = s->world().find("SmallEnemy");
        ASSERT_NE(small, nullptr);
        ASSERT_EQ(small->transform().parent(), &cast->transform());
        ASSERT_GE(cast->transform().childCount(), 2);
    }
    GameObject& big() { return cast->transform().child(1).gameObject(); }

    GameObject* cast = nullptr;
    GameObject* rocks = nullptr;
    GameObject* small = nullptr;
};

TEST_F(Boss2IntroductionCast, TheImpHoversInFliesOffOnFlyAndTheBigBodyWaitsOutOfSightOverIt) {
    EXPECT_NE(&big(), small);
    EXPECT_FALSE(spriteName(big()).empty());
    EXPECT_GT(big().transform().position().y, small->transform().position().y + 10.0f) << "out of sight until it falls";
    auto* animator = small->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->hasParameter("Fly"));
    const std::string hovering = animator->currentStateName();
    s->step(3);
    EXPECT_EQ(animator->currentStateName(), hovering) << "it hovers until told";
    animator->setTrigger("Fly");
    s->step(2);
    EXPECT_NE(animator->currentStateName(), hovering);
    EXPECT_EQ(spriteName(*small).rfind("boss2/imp_fly", 0), 0u) << spriteName(*small);
    s->step(30);
    EXPECT_NE(animator->currentStateName(), hovering) << "it keeps flying";
}

// The introduction waits 1 s after the imp is gone, drops the big body at 30 units a second to
// y -50, then shakes 20 frames and calls the rocks down; meanwhile child i rises 4 x i units a
// second. Each rock but the first must surface between the body's splash and that moment, or it
// shows before the body lands or never at all.
TEST_F(Boss2IntroductionCast, EachThrownRockSurfacesBetweenTheSplashAndTheLanding) {
    const float bigY = big().transform().position().y;
    const float splash = 1.0f + (bigY - kWaterSurface) / 30.0f;
    const float down = 1.0f + (bigY + 50.0f) / 30.0f + 20.0f * kDt;
    ASSERT_GE(rocks->transform().childCount(), 3);
    for (int i = 0; i < rocks->transform().childCount(); ++i) {
        const GameObject& rock = rocks->transform().child(i).gameObject();
        const auto* r = rock.getComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(r && r->sprite) << rock.name();
        const float rockTop = top(r->worldBounds());
        EXPECT_LT(rockTop, kWaterSurface) << rock.name() << " shows before the body falls";
        if (i == 0) continue;  // it stays where it is
        const float surfaces = (kWaterSurface - rockTop) / (4.0f * static_cast<float>(i));
        EXPECT_GE(surfaces, splash - 0.3f) << rock.name();
        EXPECT_LE(surfaces, down - 0.1f) << rock.name();
    }
}

}  // namespace
