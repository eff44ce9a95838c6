// The tutorial's marks as a player meets them in level "0", on a phone's screen: the prompt that
// comes and goes with the player, the lessons played to their end through the real template, the
// closing that freezes the world for an instant and moves the player to where the figure ended,
// the buttons it unlocks, and the hand-over of the wave's lesson to a level's sky script.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/hud/hud_image.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/content_check.h"
#include "engine/platform/engine_types.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/register.h"
#include "game/scenes/level1.h"
#include "game/scenes/level3.h"
#include "game/tutorial/instruction_mark.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"

namespace {

using engine::GameObject;
using engine::Key;
using game::InstructionMark;

using game_run::kSecond;

/// Long enough for any lesson from the tap to its stop (the attack lesson, the longest, takes
/// about 23 s with its opening and closing).
constexpr int kLessonFrames = 40 * kSecond;

class Tutorial : public game_run::GameRun {
protected:
    Tutorial() : GameRun(844, 390) {}
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("0"));
        s.step();
    }

    GameObject& player() { return at("Player"); }
    float playerX() { return player().transform().position().x; }
    game::UIManager& ui() { return *s.component<game::UIManager>("HUD"); }

    /// A mark of the real template on the meadow, left of where the player starts, clear of the
    /// level's own marks.
    GameObject& place(int type, float x = -4.0f) {
        GameObject* mark = s.engine().instantiate("Prefabs/Tutorial/InstructionMark", engine::Vec3(x, 0, 0));
        EXPECT_NE(mark, nullptr);
        mark->getComponent<InstructionMark>()->type = static_cast<std::uint8_t>(type);
        s.step();
        return *mark;
    }
    static GameObject& part(GameObject& mark, std::string_view path) {
        engine::Transform* t = mark.transform().find(path);
        if (!t) throw std::runtime_error("no " + std::string(path) + " in the mark");
        return t->gameObject();
    }
    static GameObject& prompt(GameObject& mark) { return part(mark, "Prompt/Button"); }
    static GameObject& backdrop(GameObject& mark) { return part(mark, "Backdrop/BG"); }
    static GameObject& figure(GameObject& mark) { return part(mark, "PlayerFigure"); }
    static engine::Animator& animator(GameObject& object) { return *object.getComponent<engine::Animator>(); }

    /// Walks the player (by the arrow keys) until he stands at `x`.
    void walkTo(float x) {
        const Key key = x < playerX() ? Key::Left : Key::Right;
        s.hold(key);
        ASSERT_TRUE(s.runUntil([&] { return std::fabs(playerX() - x) < 0.3f; }, 20 * kSecond)) << playerX();
        s.release(key);
        s.step(10);
    }
    /// Into the mark, and waits for its prompt.
    void enter(GameObject& mark) {
        walkTo(mark.transform().position().x);
        ASSERT_TRUE(prompt(mark).activeSelf()) << "the prompt shows while the player stands in the mark";
    }
    void tapPrompt(GameObject& mark) { tap(pathOf(prompt(mark))); }
    /// Plays the lesson from the prompt's press to its stop; false when it does not end.
    bool playToTheEnd(GameObject& mark) {
        return s.runUntil([&] { return !backdrop(mark).activeSelf(); }, kLessonFrames);
    }
    static std::string pathOf(const GameObject& object) {
        std::string path = object.name();
        for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }
};

TEST_F(Tutorial, ThePromptShowsWhileThePlayerStandsInTheMarkAndGoesWithItsEndAnimation) {
    GameObject& mark = place(0);
    EXPECT_FALSE(prompt(mark).activeSelf()) << "hidden until the player comes";
    s.tap(Key::Interact);
    s.step(3);
    EXPECT_FALSE(backdrop(mark).activeSelf()) << "Interact away from the mark plays nothing";
    enter(mark);
    EXPECT_TRUE(animator(prompt(mark)).isInState("Show"));

    s.hold(Key::Right);
    ASSERT_TRUE(s.runUntil([&] { return animator(prompt(mark)).isInState("Hide"); }, 5 * kSecond))
        << "leaving plays the hide animation";
    s.release(Key::Right);
    EXPECT_GT(playerX(), mark.transform().position().x + 1.0f) << "out of the mark";
    s.tap(Key::Interact);
    s.runFor(InstructionMark::kButtonHideDelay - 0.05f);
    EXPECT_TRUE(prompt(mark).activeSelf()) << "still hiding";
    EXPECT_FALSE(backdrop(mark).activeSelf()) << "Interact on a hiding prompt plays nothing";
    s.runFor(0.1f);
    EXPECT_FALSE(prompt(mark).activeSelf()) << "off 0.3 s after the player left";

    enter(mark);
    EXPECT_TRUE(animator(prompt(mark)).isInState("Show")) << "coming back shows it again, from its start";
}

// Each lesson played to its end by a tap or by the Interact key: the world is frozen for an
// instant at the closing and runs again after stop, the HUD is back, the taught buttons are
// unlocked and shown, and the real player stands where the figure ended.
TEST_F(Tutorial, ALessonEndsWithTheWorldFrozenForAnInstantThePlayerAtTheFigureAndItsButtonsUnlocked) {
    struct Case {
        const char* name;
        int type;
        bool byKey;
        bool attacks, gliding;  ///< Unlocked at the end.
    };
    const Case cases[] = {
        {"glide lesson, tapped", 0, false, false, true},
        {"attack lesson, Interact", 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.load("0"));
        s.step();
        GameObject& mark = place(c.type);
        enter(mark);
        const float before = playerX();
        if (c.byKey) s.tap(Key::Interact);
        else tapPrompt(mark);
        s.step();
        EXPECT_TRUE(backdrop(mark).activeSelf()) << "the lesson opens";
        ASSERT_TRUE(s.runUntil([&] { return figure(mark).activeSelf(); }, 2 * kSecond));
        EXPECT_FALSE(ui().isActive()) << "the HUD hides for the lesson";

        ASSERT_TRUE(s.runUntil([&] { return s.time().timeScale() == 0.0f; }, kLessonFrames)) << "the closing freezes";
        EXPECT_TRUE(backdrop(mark).activeSelf());
        ASSERT_TRUE(playToTheEnd(mark));
        EXPECT_EQ(s.time().timeScale(), 1.0f) << "stop sets the time scale back";
        EXPECT_TRUE(ui().isActive()) << "the HUD is back";
        EXPECT_FALSE(figure(mark).activeSelf());
        EXPECT_FALSE(prompt(mark).activeSelf());
        EXPECT_TRUE(mark.activeSelf()) << "a glide or attack lesson can be played again";

        EXPECT_EQ(ui().ActiveAttacks, c.attacks);
        EXPECT_EQ(ui().ActiveGliding, c.gliding);
        if (c.attacks) {
            EXPECT_TRUE(ui().Attack_0Button->activeInHierarchy());
            EXPECT_TRUE(ui().Attack_1Button->activeInHierarchy());
        }
        if (c.gliding) {
            EXPECT_TRUE(ui().GlidingButton->activeInHierarchy());
        }

        EXPECT_NEAR(playerX(), figure(mark).transform().position().x, 1e-3f) << "moved to the figure's end";
        if (c.type == 0) {
            EXPECT_GT(std::fabs(playerX() - before), 3.0f) << "the figure glided about 4 units";
        }
    }
}

TEST_F(Tutorial, LeavingTheMarkDuringALessonHidesThePromptAndTheLessonGoesOn) {
    GameObject& mark = place(0);
    enter(mark);
    tapPrompt(mark);
    s.runFor(0.5f);
    // A keyboard still moves the player with the HUD hidden: out of the mark.
    s.hold(Key::Right);
    ASSERT_TRUE(s.runUntil([&] { return playerX() > mark.transform().position().x + 3.0f; }, 5 * kSecond));
    s.release(Key::Right);
    s.step();
    EXPECT_FALSE(prompt(mark).activeSelf()) << "the lesson took the prompt away as it opened";
    s.runFor(0.4f);
    EXPECT_FALSE(prompt(mark).activeSelf()) << "off 0.3 s after the player left";
    EXPECT_TRUE(backdrop(mark).activeSelf()) << "the lesson goes on";
    ASSERT_TRUE(playToTheEnd(mark));
    EXPECT_TRUE(ui().ActiveGliding);
    EXPECT_FALSE(prompt(mark).activeSelf());
    EXPECT_NEAR(playerX(), figure(mark).transform().position().x, 1e-3f) << "brought back to the figure";
}

// The special attack breaks a shield when the tap indicator's timer first passes 0.3 (its scale
// is 1 + timer / 2), not as the attack starts; at the end, and when the lesson is played again,
// the panel is whole and opaque.
TEST_F(Tutorial, TheAttackLessonBreaksAShieldAtTheIndicatorsThirdAndShowsAWholePanelWhenReplayed) {
    GameObject& mark = place(1);
    GameObject& tapIndicator = part(mark, "EventObjects/Tap");
    GameObject& panel = part(mark, "HPEnemy");
    GameObject& firstShield = part(mark, "HPEnemy/Defence/Icons").transform().child(0).gameObject();
    GameObject& firstPoint = part(mark, "HPEnemy/HP/Icons").transform().child(0).gameObject();
    const auto icons = [&] {
        std::vector<GameObject*> all;
        for (const char* row : {"HPEnemy/HP/Icons", "HPEnemy/Defence/Icons"})
            for (engine::Transform* t : part(mark, row).transform().children()) all.push_back(&t->gameObject());
        return all;
    };
    const auto wholeAndOpaque = [&] {
        for (GameObject* icon : icons())
            if (!icon->activeSelf() || icon->getComponent<engine::SpriteRenderer>()->color.a < 1.0f) return false;
        return true;
    };

    enter(mark);
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play == 0 ? "first play" : "replay");
        tapPrompt(mark);
        ASSERT_TRUE(s.runUntil([&] { return panel.activeSelf(); }, 5 * kSecond));
        ASSERT_TRUE(s.runUntil([&] { return animator(figure(mark)).isInState("Attack_00"); }, 5 * kSecond));
        EXPECT_TRUE(wholeAndOpaque()) << "faded in whole before the first attack";

        ASSERT_TRUE(s.runUntil([&] { return animator(figure(mark)).isInState("Attack_10"); }, 10 * kSecond));
        EXPECT_TRUE(firstShield.activeSelf()) << "not broken as the special attack starts";
        float scaleBefore = tapIndicator.transform().localScale().x;
        while (firstShield.activeSelf()) {
            scaleBefore = tapIndicator.transform().localScale().x;
            s.step();
            ASSERT_TRUE(tapIndicator.activeSelf()) << "the indicator ended before the shield broke";
        }
        const float timerAt = 2.0f * (tapIndicator.transform().localScale().x - 1.0f);
        const float timerBefore = 2.0f * (scaleBefore - 1.0f);
        EXPECT_GE(timerAt, 0.3f - 1e-4f);
        EXPECT_LT(timerBefore, 0.3f);

        ASSERT_TRUE(s.runUntil([&] { return !firstPoint.activeSelf(); }, 5 * kSecond)) << "an HP point goes";
        ASSERT_TRUE(playToTheEnd(mark));
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(wholeAndOpaque()) << "whole again for the next play";
        EXPECT_TRUE(ui().ActiveAttacks);
        // The prompt comes back when the player leaves the mark and enters it again.
        walkTo(mark.transform().position().x + 4.0f);
        enter(mark);
    }
}

/// Entries of an animator into `state` while `frames` frames run.
int entriesInto(testing_support::Scenario& s, engine::Animator& a, std::string_view state,
                const std::function<bool()>& until, int frames) {
    int entries = 0;
    bool inside = a.isInState(state);
    for (int i = 0; i < frames && !until(); ++i) {
        s.step();
        const bool now = a.isInState(state);
        if (now && !inside) ++entries;
        inside = now;
    }
    return entries;
}

// The wave's first pass strikes the figure once however long they overlap; the second starts one
// glide as it comes within 4 units, with all four afterimages; and the stone goes at the end.
TEST_F(Tutorial, TheWaveLessonHitsTheFigureOnceAndStartsTheGlideOnce) {
    GameObject& mark = place(2);
    GameObject& sky = s.world().createObject("Sky_Block");
    sky.addComponent<game::Level1>().setEnabled(false);
    sky.addComponent<game::Level3>().setEnabled(false);
    GameObject& wave = part(mark, "EventObjects/Obstacle/Wave");
    engine::Animator& fig = animator(figure(mark));
    enter(mark);
    tapPrompt(mark);
    ASSERT_TRUE(s.runUntil([&] { return wave.activeSelf(); }, 5 * kSecond));

    // From the first pass to the wave's return for the second.
    bool passed = false;
    const auto waveBack = [&] {
        if (wave.transform().localPosition().x <= -74.0f) passed = true;
        return passed && wave.transform().localPosition().x > 20.0f;
    };
    EXPECT_EQ(entriesInto(s, fig, "Attacked", waveBack, 10 * kSecond), 1) << "first pass";
    ASSERT_TRUE(passed);
    EXPECT_EQ(fig.getFloat("MoveDir"), -1.0f) << "he faced the way he walked in";

    std::vector<bool> shadesSeen(4, false);
    int glides = 0;
    bool gliding = fig.isInState("Glide");
    ASSERT_TRUE(s.runUntil(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (part(mark, "EventObjects/Afterimages").transform().child(i).gameObject().activeSelf())
                    shadesSeen[i] = true;
            const bool now = fig.isInState("Glide");
            if (now && !gliding) ++glides;
            gliding = now;
            return s.time().timeScale() == 0.0f;
        },
        20 * kSecond));
    EXPECT_EQ(glides, 1) << "second pass";
    EXPECT_EQ(fig.getFloat("MoveDir"), 1.0f) << "it glides towards the wave";
    EXPECT_EQ(shadesSeen, std::vector<bool>(4, true));
    EXPECT_FALSE(part(mark, "Stone").activeSelf()) << "the stone goes before the closing";
}

// The wave's lesson hands over to a level's sky script and takes its mark away for good: type 2
// to Level1, type 3 to Level3; neither unlocks a button.
TEST_F(Tutorial, TheWaveLessonEnablesTheSkyScriptOfItsType) {
    struct Case {
        int type;
        bool level1, level3;
    };
    for (const Case& c : {Case{2, true, false}, Case{3, false, true}}) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        ASSERT_TRUE(s.load("0"));
        s.step();
        GameObject& sky = s.world().createObject("Sky_Block");
        auto& level1 = sky.addComponent<game::Level1>();
        auto& level3 = sky.addComponent<game::Level3>();
        level1.setEnabled(false);
        level3.setEnabled(false);
        GameObject& mark = place(c.type);
        enter(mark);
        tapPrompt(mark);
        ASSERT_TRUE(s.runUntil([&] { return !mark.activeSelf(); }, kLessonFrames)) << "the mark goes";
        EXPECT_EQ(level1.enabled(), c.level1);
        EXPECT_EQ(level3.enabled(), c.level3);
        EXPECT_EQ(s.time().timeScale(), 1.0f);
        EXPECT_TRUE(ui().isActive());
        EXPECT_NEAR(playerX(), figure(mark).transform().position().x, 1e-3f);
    }
}

}  // namespace

// ---- level 0's own tutorial ----------------------------------------------------------------

// On a phone the attack and glide buttons are hidden until taught, and a pause, which shows and
// hides the whole HUD, does not bring them back.
TEST_F(Tutorial, Level0StartsWithTheTaughtButtonsHiddenAndAPauseKeepsThemHidden) {
    const auto shown = [&](const engine::Ref<GameObject>& button) { return button->activeInHierarchy(); };
    EXPECT_FALSE(shown(ui().Attack_0Button));
    EXPECT_FALSE(shown(ui().Attack_1Button));
    EXPECT_FALSE(shown(ui().GlidingButton));
    EXPECT_TRUE(at("HUD/Jump").activeInHierarchy());
    ui().Pause(true);
    s.step();
    ui().Pause(false);
    s.step();
    EXPECT_TRUE(ui().isActive());
    EXPECT_FALSE(shown(ui().Attack_0Button)) << "SetAllUI(true) shows the slots, not the locked buttons";
    EXPECT_FALSE(shown(ui().GlidingButton));
    ui().SetActiveAttackButtons();
    ui().Pause(true);
    s.step();
    ui().Pause(false);
    s.step();
    EXPECT_TRUE(shown(ui().Attack_0Button)) << "an unlocked button stays through a pause";
    EXPECT_TRUE(shown(ui().Attack_1Button));
    EXPECT_FALSE(shown(ui().GlidingButton));
}

// A new player meets both lessons on the meadow before the first fight, one after the other, and
// the buttons are unlocked before it whatever he watched.
TEST_F(Tutorial, Level0sLessonsStandOnTheMeadowBeforeArenaOneAndApart) {
    GameObject& instructions = at("Instructions");
    ASSERT_EQ(instructions.transform().childCount(), 2);
    std::vector<int> types;
    float lastRight = 0.0f;  // the player starts at 0
    const float arena = at("Arena 1a").getComponent<engine::BoxCollider2D>()->bounds().x;
    for (engine::Transform* t : instructions.transform().children()) {
        InstructionMark& mark = *t->gameObject().getComponent<InstructionMark>();
        types.push_back(mark.type);
        const engine::Rect area = t->gameObject().getComponent<engine::BoxCollider2D>()->bounds();
        EXPECT_GT(area.x, lastRight + 1.0f) << t->gameObject().name() << ": apart from the start and the other";
        lastRight = area.x + area.width;
    }
    EXPECT_EQ(types, (std::vector<int>{1, 0})) << "the attacks, then the glide";
    const engine::Rect unlockArea = at("Unlock Buttons").getComponent<engine::BoxCollider2D>()->bounds();
    const float unlock = unlockArea.x + unlockArea.width;
    EXPECT_GT(unlock, lastRight);
    EXPECT_LT(unlock, arena) << "every button before the first fight";
}

// The tap indicator shows the button the figure presses, as the HUD draws it: the special attack's
// icon in the attack lesson, the glide's in the glide lesson.
TEST_F(Tutorial, EachLessonsTapIndicatorShowsTheIconOfTheButtonItTeaches) {
    const auto name = [](const engine::SpritePtr& sprite) { return sprite ? sprite->name : std::string("(none)"); };
    const auto icon = [&](std::string_view lesson) -> engine::SpriteRenderer& {
        return *at("Instructions/" + std::string(lesson) + "/EventObjects/Tap/Icon")
                    .getComponent<engine::SpriteRenderer>();
    };
    const auto hudIconOf = [&](const engine::Ref<GameObject>& button) {
        return name(button->getComponent<engine::HudImage>()->sprite);
    };
    EXPECT_EQ(hudIconOf(ui().Attack_1Button), "hud/attack_special");
    EXPECT_EQ(name(icon("Attack Lesson").sprite), hudIconOf(ui().Attack_1Button));
    EXPECT_EQ(name(icon("Glide Lesson").sprite), hudIconOf(ui().GlidingButton));
    EXPECT_EQ(icon("Glide Lesson").color, engine::Color(1, 1, 1, 1)) << "white on the black disc";
}

// The unlocking area shows what the flags say is still locked, and goes on the first entry.
TEST_F(Tutorial, TheUnlockingAreaShowsWhatIsStillLockedAndRemovesItself) {
    struct Case {
        const char* name;
        bool attacksFlag, glidingFlag;    ///< The flags as the player arrives (buttons still hidden).
        bool attacksShown, glidingShown;  ///< After the area.
    };
    const Case cases[] = {
        {"nothing taught", false, false, true, true},
        {"attacks taught", true, false, false, true},
        {"both taught", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.load("0"));
        s.step();
        // The flags alone, the buttons left hidden: what the area does shows.
        ui().ActiveAttacks = c.attacksFlag;
        ui().ActiveGliding = c.glidingFlag;
        const float x = at("Unlock Buttons").transform().position().x;
        player().transform().setPosition(engine::Vec3(x - 2.0f, 0.0f, 0.0f));
        s.step(5);
        walkTo(x + 1.5f);
        EXPECT_EQ(s.find("Unlock Buttons"), nullptr) << "it removes itself";
        EXPECT_TRUE(ui().ActiveAttacks);
        EXPECT_TRUE(ui().ActiveGliding);
        EXPECT_EQ(ui().Attack_0Button->activeInHierarchy(), c.attacksShown);
        EXPECT_EQ(ui().Attack_1Button->activeInHierarchy(), c.attacksShown);
        EXPECT_EQ(ui().GlidingButton->activeInHierarchy(), c.glidingShown);
    }
}

// A mark of a lesson there is not would hide the HUD for a lesson that never starts: the content
// check refuses it at its place.
TEST(TutorialContent, AMarksTypeIsOneOfItsFourLessons) {
    engine::TypeRegistry registry;
    engine::registerEngineTypes(registry);
    game::registerComponents(registry);
    const std::filesystem::path root = TEST_FIXTURES_DIR "/tutorial_check";
    engine::ContentLibrary library(root, registry);
    const engine::CheckSummary s = engine::checkAllContent(library);
    std::vector<std::string> places;
    for (const engine::ContentError& e : s.errors) {
        places.push_back(e.place);
        EXPECT_NE(e.message.find("a lesson from 0 to 3"), std::string::npos) << e.message;
    }
    EXPECT_EQ(places,
              (std::vector<std::string>{"/objects/4/components/0/fields/type", "/objects/5/components/0/fields/type"}))
        << engine::toString(s.errors);
}
