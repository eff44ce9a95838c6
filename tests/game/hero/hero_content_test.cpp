// What the player's animations promise the game's code, read from the files: the parameters the
// code writes, one strike of its own per attack state and control handed back at its end, and
// events that name only methods of the player's own components, sounds of the catalogue and
// strike templates that exist.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_library.h"
#include "engine/content/content_library.h"
#include "engine/core/random.h"
#include "engine/reflect/registry.h"
#include "engine/reflect/type_info.h"
#include "game/audio/sound_catalogue.h"
#include "game/register.h"

namespace {

using engine::ParameterKind;

// Loads the player's controller straight from the content folder, with no engine or world running,
// so these tests check data alone. Each test gets its own registry and libraries.
class HeroClips : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerComponents(registry);
        engine::ContentErrors errors;
        controller = animations.controller("Player/Player", errors);
        ASSERT_TRUE(controller) << engine::toString(errors);
    }

    // Null when the controller has no state of that name. The pointer leads into the controller's
    // own list, so it is valid only while the controller is held.
    const engine::AnimatorState* state(const std::string& name) const {
        const int i = controller->stateIndex(name);
        return i < 0 ? nullptr : &controller->states[static_cast<std::size_t>(i)];
    }

    // An argument that holds something other than a string reads as empty, so it fails the
    // comparisons below with a message instead of throwing.
    static std::string text(const engine::Arg& arg) {
        const auto* s = std::get_if<std::string>(&arg);
        return s ? *s : std::string();
    }

    // Must stay declared before content, whose constructor takes it: members are built in the
    // order of declaration.
    engine::TypeRegistry registry;
    engine::AnimationLibrary animations{GAME_CONTENT_DIR};
    engine::ContentLibrary content{GAME_CONTENT_DIR, registry};
    std::shared_ptr<const engine::AnimatorController> controller;
};

struct ParameterCase {
    const char* name;
    ParameterKind kind;
};
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.name; }

class HeroParameters : public HeroClips, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(HeroParameters, AreThereWithTheKindTheCodeWrites) {
    const int i = controller->parameterIndex(GetParam().name);
    // Has to be an assertion that stops the test, since a negative index cast to size_t would read
    // far outside the list.
    ASSERT_GE(i, 0) << GetParam().name;
    EXPECT_EQ(controller->parameters[static_cast<std::size_t>(i)].kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Movement, HeroParameters,
    ::testing::Values(
        ParameterCase{"MoveDir", ParameterKind::Float}, ParameterCase{"IsMoving", ParameterKind::Bool},
        ParameterCase{"Jump", ParameterKind::Trigger}, ParameterCase{"Grounded", ParameterKind::Trigger},
        ParameterCase{"Glide", ParameterKind::Trigger}, ParameterCase{"Gliding", ParameterKind::Bool},
        ParameterCase{"Death", ParameterKind::Bool}, ParameterCase{"DeathTrigger", ParameterKind::Trigger},
        ParameterCase{"Attacked", ParameterKind::Trigger}, ParameterCase{"Attack_00", ParameterKind::Trigger},
        ParameterCase{"Attack_01", ParameterKind::Trigger}, ParameterCase{"Attack_02", ParameterKind::Trigger},
        ParameterCase{"Attack_10", ParameterKind::Trigger}, ParameterCase{"Attack_11", ParameterKind::Trigger},
        ParameterCase{"Attack_20", ParameterKind::Trigger}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroClips, FaceRightUntilTheFirstStep) {
    const int i = controller->parameterIndex("MoveDir");
    ASSERT_GE(i, 0);
    // Positive is right, so a player who has not moved yet already has a side for the states that
    // depend on it.
    EXPECT_EQ(controller->parameters[static_cast<std::size_t>(i)].initial.number, 1.0f);
}

struct AttackCase {
    const char* state;
    const char* strike;  ///< The createSwing argument.
};
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.state; }

class HeroAttackStates : public HeroClips, public ::testing::WithParamInterface<AttackCase> {};

// For Attack_00_R the clip must hold exactly one createSwing, with the argument "00_R", and the
// template Prefabs/FX/Swings/Attack_00_R must exist.
TEST_P(HeroAttackStates, StrikeOnceWithTheirOwnTemplateAndHandControlBackAtTheEnd) {
    const engine::AnimatorState* st = state(GetParam().state);
    ASSERT_NE(st, nullptr) << "no state " << GetParam().state;
    std::vector<std::string> strikes;
    bool handsBack = false;
    for (const auto& e : st->clip->events) {
        // Every createSwing is collected, so a second strike or a missing one fails the comparison
        // just as a wrong name does.
        if (e.method == "createSwing") strikes.push_back(text(e.arg));
        // Only a call within 1e-4 seconds of the clip's end counts, which absorbs rounding in the
        // stored times. An earlier setCanMoveTrue is not enough, as it would free the player in
        // the middle of the cut.
        if (e.method == "setCanMoveTrue" && e.time >= st->clip->length - 1e-4f) handsBack = true;
    }
    EXPECT_EQ(strikes, std::vector<std::string>{GetParam().strike});
    EXPECT_TRUE(handsBack) << GetParam().state << " must call setCanMoveTrue at its end";
    const std::string path = std::string("Prefabs/FX/Swings/Attack_") + GetParam().strike;
    std::string why;
    EXPECT_TRUE(content.templateExists(path, &why)) << path << ": " << why;
}

INSTANTIATE_TEST_SUITE_P(EachStepAndSide, HeroAttackStates,
                         ::testing::Values(AttackCase{"Attack_00_R", "00_R"}, AttackCase{"Attack_00_L", "00_L"},
                                           AttackCase{"Attack_01_R", "01_R"}, AttackCase{"Attack_01_L", "01_L"},
                                           AttackCase{"Attack_02_R", "02_R"}, AttackCase{"Attack_02_L", "02_L"},
                                           AttackCase{"Attack_10_R", "10_R"}, AttackCase{"Attack_10_L", "10_L"},
                                           AttackCase{"Attack_11_R", "11_R"}, AttackCase{"Attack_11_L", "11_L"},
                                           AttackCase{"Attack_20_R", "20_R"}, AttackCase{"Attack_20_L", "20_L"}),
                         [](const auto& info) { return std::string(info.param.state); });

// The checker only knows that some component has a method of the event's name; the player's
// clips must name methods of the player's own components, and arguments that mean something.
TEST_F(HeroClips, EventsNameThePlayersMethodsKnownSoundsAndExistingStrikes) {
    std::vector<const engine::TypeInfo*> receivers;
    for (const char* type : {"PlayerMovement", "PlayerCombat", "PlayerHPAccepter", "Events"}) {
        receivers.push_back(registry.find(type));
        // Stops here on an unregistered type, because the loop below uses each receiver without a
        // null check.
        ASSERT_NE(receivers.back(), nullptr) << type;
    }
    // A fixed seed makes the choice of sounds the same on every run.
    engine::Random random(7);
    // Answers for a catalogue that holds just the minimum number of entries in each field, so
    // sound names can be checked without loading a scene.
    const auto enough = [](std::string_view field) { return game::catalogueMinimumEntries(field); };
    for (const auto& st : controller->states) {
        for (const auto& e : st.clip->events) {
            const std::string where = st.name + ": " + e.method + "(" + text(e.arg) + ")";
            bool known = false;
            // An event may name a plain method or a sequence, and it is enough that one of the
            // four receivers has it.
            for (const engine::TypeInfo* t : receivers) known = known || t->method(e.method) || t->sequence(e.method);
            EXPECT_TRUE(known) << where << " is no method of the player";
            // Only SpawnSound and createSwing have their arguments checked; other events are
            // checked by name alone.
            if (e.method == "SpawnSound") {
                EXPECT_TRUE(game::chooseSound(text(e.arg), random, enough).has_value()) << where << ": no such sound";
            }
            if (e.method == "createSwing") {
                EXPECT_TRUE(content.templateExists("Prefabs/FX/Swings/Attack_" + text(e.arg))) << where;
            }
        }
    }
}

}  // namespace
