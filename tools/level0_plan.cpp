// level0-plan course|boss-death [CONTENT_DIR]: plays level "0" headless by a player's plan and
// writes the replay of what it pressed to stdout, with the outcomes the run showed:
//
//   course      from the start cliff to level "1": both arenas and the first boss
//                 (tests/replays/level0_course.replay)
//   boss-death  the same up to the boss's fight, where the player stands before the knight until
//                 he falls, and the level loads again (tests/replays/level0_boss_death.replay)
//
// The plan, decided afresh every frame from what the game shows: run right; jump at the course's
// places (the first gap, the slab, from the slab onto the ledge, the second gap) and glide once in
// the ruins; fight the nearest enemy whose arena holds the player: step up to it, face it, the
// special combo while its defence stands and the simple one after, and a glide through it when it
// winds up a blow within reach and stamina allows (never into a gap or out of the boss arena); in
// the boss arena let the introduction walk the player, then the same against the knight from 2
// units. The replays are made by it, not by frame counts: every enemy draws from the one seeded
// random source, so an enemy added anywhere in the level shifts every fight. Regenerate them with
// it when the level, its enemies or the player change:
//
//     build/bin/level0-plan course > tests/replays/level0_course.replay
//     build/bin/level0-plan boss-death > tests/replays/level0_boss_death.replay
//
// The run is the one `game --replay` makes of the file: the same systems in the same order, the
// replay's seed and delta, fresh settings.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/anim/animator.h"
#include "engine/art/scene_art.h"
#include "engine/core/engine.h"
#include "engine/core/system.h"
#include "engine/hud/hud_slider.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/platform_systems.h"
#include "engine/platform/replay_file.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/enemies/enemy_place.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/player/stamina_controller.h"
#include "game/register.h"
#include "game/scenery/camera_movement.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Key;

// The run steps the engine by this delta and the replay's header carries the same constant, as
// with the seed. Were the two to differ, a playback would drift away from the run whose frames the
// outcomes name.
constexpr float kDt = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 1;
// The limit that ends a plan that got stuck: 30000 frames at 60 a second are 500 seconds of play.
constexpr std::uint64_t kMaxFrames = 30000;

// Where the course is jumped or glided, running right at full speed (x of the player's feet).
constexpr float kJumps[] = {58.92f, 76.2f, 131.3f};  // the first gap, onto the slab, the second gap
// The window up to kLedgeJumpEnd is only 1.46 units wide, and the height test in choose() keeps a
// player who runs along below the slab from jumping in it.
constexpr float kLedgeJump = 80.54f;                 // from the slab (y above 2) onto the ledge
constexpr float kLedgeJumpEnd = 82.0f;
constexpr float kGlide = 160.46f;  // through the ruins
// Used twice: choose() stops steering right from here on, and glideLandsSafely() accepts a landing
// in the boss fight only inside these two bounds.
constexpr float kBossArenaStart = 199.0f;
constexpr float kBossArenaEnd = 229.0f;
// The gaps' spans with a margin: a glide (4 units) never ends over one.
constexpr float kGaps[][2] = {{58.5f, 65.0f}, {131.0f, 137.5f}};
constexpr float kGlideLength = 4.0f;
// Half a second at 60 frames a second. The key is down for exactly this many frames, and one frame
// with nothing held follows before the plan chooses again.
constexpr int kSpecialFrames = 30;  // a thumb on the special combo's button
constexpr int kSimpleFrames = 20;
constexpr int kJumpFrames = 20;  // a third of a second, as a thumb holds it

// These must match the object names in the scene. writeInputs() also looks up "Melee(2)" and
// "Witch(1)" by name to divide the course into parts, so a renamed enemy has to be changed there
// too.
const char* const kEnemies[] = {"Melee(1)", "Melee(2)", "Melee(3)", "Witch(1)"};
const char* const kBoss = "Boss0";

// The key's enum value is the bit's index, so it must be smaller than the width of unsigned long.
// inputLines() decodes the record with the same function.
unsigned long bit(Key k) { return 1ul << static_cast<unsigned>(k); }

/// The replay player's place in the frame: writes the held keys the plan chose.
class PlanInput : public engine::System {
public:
    // Plan::decide() sets this before each runFrame(), so the keys chosen for a frame act in that
    // same frame.
    unsigned long held = 0;
    void input(engine::Engine& engine) override { engine.input().setHeldBits(held); }
};

/// What the run showed, for the replay's outcomes.
struct Seen {
    // Filled with emplace, which leaves an existing entry alone, so the first frame stays even
    // when the camera returns to an enemy.
    std::map<std::string, std::uint64_t> framed;  ///< First frame the camera framed each enemy.
    std::map<std::string, std::uint64_t> fell;    ///< Frame each enemy was gone.
    // Zero means "not yet" in each of these, which is why run() counts its frames from 1. Once
    // set, a value is not overwritten.
    std::uint64_t fightOpens = 0, bossFalls = 0, playerFalls = 0, reloaded = 0, end = 0;
    int hpAtBossFall = 0;
};

// Steers the player one frame at a time. run() alternates decide(), which looks at the world the
// last frame left and chooses keys, with the engine's frame and then done(). Longer actions are
// started by press() and play out over later calls, while `seen` and `record` gather what the
// replay is written from. It keeps references to the engine and to the input system, so both must
// outlive it.
class Plan {
public:
    Plan(engine::Engine& engine, PlanInput& input, bool fightBoss)
        : engine_(engine), input_(input), fight_(fightBoss) {}

    /// Chooses the keys of the coming frame.
    void decide(std::uint64_t frame) {
        // Observing comes first because the branches below and choose() depend on it: a fall
        // noticed now already stops the player in this frame.
        observe(frame);
        // A press in progress runs to its end without a new choice. press(keys, 20) at frame 100
        // holds the keys in frames 100 to 119; frame 120 releases them, and frame 121 chooses
        // again.
        if (pressFrames_ > 1) {
            --pressFrames_;
        } else if (pressFrames_ == 1 || seen.playerFalls) {
            // Once the player has fallen this branch is taken for the rest of the run, so after
            // the reload he stays at the start, as the outcomes for the end expect.
            pressFrames_ = 0;
            held_ = 0;  // a press ends with a frame of nothing held
        } else if (GameObject* player = find("Player")) {
            held_ = 0;
            choose(*player);
        }
        input_.held = held_;
        // Only frames with a key down are stored. A missing frame number therefore means that
        // nothing was held, and inputLines() ends a hold there.
        if (held_) record[frame] = held_;
    }

    /// True once the run has shown what it was made for, a few seconds on.
    bool done(std::uint64_t frame) {
        // The end is fixed once and then waited for: 60 frames after level "1" is active, or 420
        // after the reload. A reload seen at frame 9000 ends the run at 9420, which leaves room
        // for the outcomes written for 60 frames after it.
        if (!seen.end) {
            if (fight_ && seen.bossFalls && engine_.activeSceneName() == "1") seen.end = frame + 60;
            if (!fight_ && seen.reloaded) seen.end = frame + 420;
        }
        return seen.end && frame >= seen.end;
    }

    Seen seen;
    std::map<std::uint64_t, unsigned long> record;  ///< The keys held in each frame, where any.

private:
    // Gives nullptr in any scene but level "0", so the plan stops steering and stops reading the
    // boss when level "1" takes over.
    GameObject* find(const char* name) { return inLevel() ? engine_.world().find(name) : nullptr; }
    bool inLevel() const { return engine_.activeSceneName() == "0"; }

    template <class T>
    T* component(GameObject* go) {
        // Passes a null object through as a null component, so a lookup by name can be handed in
        // directly.
        return go ? go->getComponent<T>() : nullptr;
    }

    // The state of the boss's first child stands for the fight, so the order of his children in
    // the scene matters. A missing boss counts as a fight not open.
    bool bossFightOpen() {
        GameObject* boss = find(kBoss);
        return boss && boss->transform().child(0).gameObject().activeSelf();
    }

    // Records each event the first time it shows. The order matters: the player's points and the
    // opening of the fight are read before the boss's fall, which needs both.
    void observe(std::uint64_t frame) {
        engine::World& world = engine_.world();
        if (auto* camera = world.findObjectOfType<game::CameraMovement>())
            if (camera->enemyTarget) seen.framed.emplace(camera->enemyTarget->name(), frame);
        for (const char* name : kEnemies) {
            // An enemy counts as fallen only after it was seen alive, so one that is not in the
            // world yet is not taken for a kill.
            if (world.find(name)) alive_.emplace(name);
            else if (alive_.count(name)) seen.fell.emplace(name, frame);
        }
        if (auto* hp = world.findObjectOfType<game::PlayerHPManager>()) hp_ = hp->HP;
        if (bossFightOpen() && !seen.fightOpens) seen.fightOpens = frame;
        // The boss's fall is his points reaching zero, not his object disappearing, and it counts
        // only after the fight has opened. The player's points are stored in the same frame for
        // the replay's header.
        if (GameObject* boss = find(kBoss); boss && seen.fightOpens && !seen.bossFalls)
            if (auto* health = boss->getComponentInChildren<game::EnemyHPManager>(true);
                health && health->HPPoints <= 0) {
                seen.bossFalls = frame;
                seen.hpAtBossFall = hp_;
            }
        GameObject* player = find("Player");
        // Only the boss-death run watches for this, and only once the fight is open; the course
        // run does not record a death of the player.
        if (!fight_ && seen.fightOpens && !seen.playerFalls && player && component<Animator>(player)->getBool("Death"))
            seen.playerFalls = frame;
        // A player left of x = 10 is also what the run begins with, so the fall has to come first.
        // After it, only a level loaded afresh puts him back there from the boss arena, which
        // starts at 199.
        if (seen.playerFalls && !seen.reloaded && player && player->transform().position().x < 10.0f)
            seen.reloaded = frame;
    }

    /// The nearest living enemy whose arena holds the player (the boss once his fight is open).
    GameObject* opponent(float me) {
        // Candidates are the four enemies and the boss. One drops out when it is gone, has no
        // arena or health, has no points left, or its arena does not hold the player; of the rest
        // the smallest horizontal distance wins, and on a tie the earlier name.
        GameObject* best = nullptr;
        float nearest = 1e9f;
        const bool bossOpen = bossFightOpen();
        std::vector<const char*> names(std::begin(kEnemies), std::end(kEnemies));
        names.push_back(kBoss);
        for (const char* name : names) {
            GameObject* enemy = find(name);
            // This compares pointers, not text. It works because the very pointer kBoss was pushed
            // into the list above; a second literal with the same letters need not compare equal.
            if (!enemy || (name == kBoss && !bossOpen)) continue;
            auto* data = component<game::EnemyData>(enemy);
            auto* arena = data && data->place ? data->place->getComponent<game::EnemyPlace>() : nullptr;
            auto* health = enemy->getComponentInChildren<game::EnemyHPManager>(true);
            if (!arena || !arena->hasPlayer || !health || health->HPPoints <= 0) continue;
            const float gap = std::abs(enemy->transform().position().x - me);
            if (gap < nearest) {
                nearest = gap;
                best = enemy;
            }
        }
        return best;
    }

    // Takes effect in the current frame, since decide() hands held_ on after choose() returns. The
    // count includes this frame, so a count of 1 is a tap.
    void press(unsigned long keys, int frames) {
        held_ = keys;
        pressFrames_ = frames;
    }

    // Decides what a player who is not in the middle of a press does: fight first, then stand for
    // the introduction, then run and take the course's jumps and the glide. It starts with no keys
    // held, so every early return means standing still. The player must have an Animator and a
    // PlayerMovement, as both are dereferenced unchecked.
    void choose(GameObject& player) {
        auto& animator = *component<Animator>(&player);
        auto& movement = *component<game::PlayerMovement>(&player);
        const float me = player.transform().position().x, height = player.transform().position().y;
        const std::string& state = animator.currentStateName();
        // New strikes, ground jumps and glides start only from these two states; in the others the
        // plan merely keeps running right or waits.
        const bool free = (state == "Idle" || state == "Run") && !movement.pressed;
        const bool bossOpen = bossFightOpen();

        // In the boss-death run no opponent is looked for once the boss's fight is open. The next
        // test then returns with nothing held, and the player stands there until he falls.
        GameObject* enemy = fight_ || !bossOpen ? opponent(me) : nullptr;
        if (enemy) {
            fightWith(*enemy, me, animator, free);
            return;
        }
        if (bossOpen || movement.pressed || me >= kBossArenaStart) return;  // the introduction walks him
        // Set directly and not through press(), so running is decided anew each frame and can turn
        // into a jump at once.
        held_ = bit(Key::Right);
        if (!free) {
            // The ledge jump is also tried while the player is not free, because he may still be
            // landing on the slab as he crosses the short window.
            if (!ledgeJumped_ && height > 2.0f && me >= kLedgeJump && me < kLedgeJumpEnd) {
                ledgeJumped_ = true;
                press(bit(Key::Right) | bit(Key::Up), kJumpFrames);
            }
            return;
        }
        // The places must stay in ascending order. At x = 59 the first window (58.92 to 60.92)
        // matches and jumped_ becomes 1, so the next frames in that window do not jump again, and
        // a later jump also rules out those before it.
        for (std::size_t i = 0; i < std::size(kJumps); ++i)
            if (jumped_ <= i && me >= kJumps[i] && me < kJumps[i] + 2.0f) {
                jumped_ = i + 1;
                press(bit(Key::Right) | bit(Key::Up), kJumpFrames);
                return;
            }
        if (!ledgeJumped_ && height > 2.0f && me >= kLedgeJump && me < kLedgeJumpEnd) {
            ledgeJumped_ = true;
            press(bit(Key::Right) | bit(Key::Up), kJumpFrames);
        } else if (!glided_ && me >= kGlide && me < kGlide + 2.0f) {
            // Right is held together with Down for this single frame, and the flag keeps the rest
            // of the two-unit window from starting a second glide.
            glided_ = true;
            press(bit(Key::Right) | bit(Key::Down), 1);
        }
    }

    // Handles one frame against one enemy, and the order of the tests is the order of priority:
    // let a blow already glided through pass, wait until free, glide through a new blow, hold off
    // from the boss while he winds up, close in, turn, strike. At most one action comes out of a
    // call.
    void fightWith(GameObject& enemy, float me, Animator& animator, bool free) {
        const bool isBoss = enemy.name() == kBoss;
        auto& health = *enemy.getComponentInChildren<game::EnemyHPManager>(true);
        const float him = enemy.transform().position().x, gap = std::abs(him - me);
        // rfind with position 0 can match only at the start, so this is a prefix test for the
        // attack states.
        const bool winding = component<Animator>(&enemy)->currentStateName().rfind("Attack_", 0) == 0;
        const Key towards = him < me ? Key::Left : Key::Right;
        // Both sides ask "left?", so they agree when the player looks at the enemy. With him at 50
        // and me at 52 the left side is true, and a MoveDir of 1 makes facing false.
        const bool facing = (him < me) == (animator.getFloat("MoveDir") < 0);
        const float reach = isBoss ? 3.6f : 2.2f, close = isBoss ? 2.0f : 1.0f;
        // After a glide the attack state can still be running. Without this pause the same blow
        // would set off another glide; the flag clears in the first frame that finds the enemy out
        // of that state.
        if (waitOutBlow_) {
            waitOutBlow_ = winding;
            return;
        }
        if (!free) return;
        // The landing is worked out towards the enemy, so a player facing away spends a tap on
        // turning first and all the conditions are tested again afterwards. Against the boss at
        // 212.5 with the player at 210, the gap of 2.5 is within 3.6 and the landing at 214 lies
        // inside the arena, so he glides.
        if (winding && gap < reach && stamina() > 1.05f &&
            glideLandsSafely(me + (him < me ? -1 : 1) * kGlideLength, isBoss)) {
            if (!facing) return press(bit(towards), 1);
            waitOutBlow_ = true;
            return press(bit(Key::Down), 1);
        }
        // Also reached when stamina or the landing rules the glide out. Ordinary enemies are not
        // waited for: the player goes on closing in and striking.
        if (isBoss && winding) return;  // out of reach of his blow: wait for it to pass
        if (gap >= close) {
            // Held for one frame at a time, so that he stops as soon as the distance falls below
            // `close` or a blow begins.
            held_ = bit(towards);
            return;
        }
        if (!facing) return press(bit(towards), 1);
        // Defence is read afresh before each combo, so the change to the simple one comes with the
        // first choice after it reaches zero.
        if (health.DefPoints > 0) press(bit(Key::Backspace), kSpecialFrames);
        else press(bit(Key::Space), kSimpleFrames);
    }

    // Looks at the landing point only, not at what is crossed. From x = 57 to the right a glide
    // lands at 61, inside the first gap, and is refused; in the boss arena one from 227 would land
    // at 231, beyond 229, and is refused as well.
    static bool glideLandsSafely(float landing, bool inBossArena) {
        for (const auto& gap : kGaps)
            if (landing > gap[0] && landing < gap[1]) return false;
        return !inBossArena || (landing > kBossArenaStart + 0.5f && landing < kBossArenaEnd);
    }

    // A missing controller or slider reads as 0, which simply rules out gliding in fights. The one
    // glide of the course does not ask for stamina.
    float stamina() {
        auto* controller = engine_.world().findObjectOfType<game::StaminaController>();
        return controller && controller->stamSlider ? controller->stamSlider->value() : 0.0f;
    }

    engine::Engine& engine_;
    PlanInput& input_;
    bool fight_;
    // Kept between calls, because a press in progress repeats the keys without choosing them
    // again.
    unsigned long held_ = 0;
    int pressFrames_ = 0;
    // Index of the first place in kJumps that may still be jumped.
    std::size_t jumped_ = 0;
    bool ledgeJumped_ = false, glided_ = false, waitOutBlow_ = false;
    int hp_ = 0;
    std::set<std::string> alive_;
};

// ---- the replay's text ------------------------------------------------------------------------

std::string frameOf(const std::map<std::string, std::uint64_t>& frames, const char* name, std::uint64_t after) {
    // An event that never happened gives "0" without the offset; one seen at frame 1200 with an
    // offset of 5 gives "1205".
    const auto it = frames.find(name);
    return std::to_string(it == frames.end() ? 0 : it->second + after);
}

/// The held keys as hold lines (a key held over consecutive frames) and tap lines, by frame.
std::vector<std::pair<std::uint64_t, std::string>> inputLines(const std::map<std::uint64_t, unsigned long>& record) {
    // These are all the keys the plan presses. A key added to the plan must be added here too, or
    // its presses will be missing from the replay without any error.
    static const std::pair<Key, const char*> keys[] = {{Key::Left, "Left"},   {Key::Right, "Right"},
                                                       {Key::Up, "Up"},       {Key::Down, "Down"},
                                                       {Key::Space, "Space"}, {Key::Backspace, "Backspace"}};
    std::vector<std::pair<std::uint64_t, std::string>> lines;
    for (const auto& [key, name] : keys) {
        std::uint64_t from = 0, frames = 0;
        // Writes the run of frames collected so far, if there is one, and empties it. It is called
        // at each break and once more after the loop, since the last run has no later frame to end
        // it.
        const auto flush = [&] {
            if (frames == 1)
                lines.emplace_back(from,
                                   "{\"tap\": \"" + std::string(name) + "\", \"frame\": " + std::to_string(from) + "}");
            else if (frames > 1)
                lines.emplace_back(from, "{\"hold\": \"" + std::string(name) + "\", \"from\": " + std::to_string(from) +
                                             ", \"frames\": " + std::to_string(frames) + "}");
            frames = 0;
        };
        for (const auto& [frame, held] : record) {
            if (!(held & bit(key))) continue;
            // `from + frames` is the frame that would continue the run. With a key held in 10, 11,
            // 12 and 15, frame 15 is not 13, so a hold from 10 over 3 frames is written, and 15
            // becomes a tap.
            if (frames && frame != from + frames) flush();
            if (!frames) from = frame;
            ++frames;
        }
        flush();
    }
    // The lines were gathered key by key and have to come out by frame. The stable sort leaves
    // keys that start in the same frame in the order of the table, such as Right before Up.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return lines;
}

void writeInputs(const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    // "Melee(2)" stands for the end of Arena 1 and "Witch(1)" for the end of Arena 2, so they have
    // to be the last to fall there. If one never fell, its 0 lies before every frame and its part
    // is passed over.
    const std::uint64_t arenaOne = seen.fell.count("Melee(2)") ? seen.fell.at("Melee(2)") : 0;
    const std::uint64_t arenaTwo = seen.fell.count("Witch(1)") ? seen.fell.at("Witch(1)") : 0;
    int part = 0;
    for (const auto& [frame, line] : inputLines(record)) {
        // A line belongs to the part in which its key went down, even when the hold runs on into
        // the next. With ends at 900 and 2500 and the fight opening at 4000, a line from frame
        // 2600 goes under the third title.
        const int now = frame <= arenaOne ? 0 : frame <= arenaTwo ? 1 : frame < seen.fightOpens ? 2 : 3;
        static const char* const titles[] = {
            "// Arena 1: the two brutes.",
            "// Arena 1 is clear: the first gap, the slab, the ledge, and the drop into Arena 2; its brute and "
            "its witch.",
            "// Arena 2 is clear: the second gap, the ruins, the boss arena and its introduction.",
            "// The fight with the knight."};
        // Prints each title once and catches up on skipped ones, so the titles stay in order. A
        // title appears only when an input line follows it.
        for (; part <= now; ++part) std::printf("%s\n", titles[part]);
        std::printf("%s\n", line.c_str());
    }
}

void writeCourseOutcomes(const Seen& seen) {
    const std::uint64_t opens = seen.fightOpens, falls = seen.bossFalls;
    std::printf(
        "// The camera frames the enemy being fought: each of Arena 1's brutes in his own area, and in\n"
        "// Arena 2 the witch, with the brute behind the player in view.\n");
    // The offsets give the camera's target a few frames to stand before the replay checks it.
    for (const auto& [name, after] : {std::pair{"Melee(1)", 5}, {"Melee(2)", 5}, {"Witch(1)", 10}})
        std::printf(
            "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
            "\"enemyTarget\", \"value\": \"%s\", \"frame\": %s}\n",
            name, frameOf(seen.framed, name, after).c_str());
    std::printf(
        "// Every enemy fell to the player's strikes and left its remains (a fall into a gap leaves none);\n"
        "// no arena still frames an enemy.\n");
    for (const char* name : kEnemies)
        std::printf("{\"expect\": \"object\", \"object\": \"%s Remains\", \"frame\": %s}\n", name,
                    frameOf(seen.fell, name, 5).c_str());
    // The check lies 500 frames before the fight opens, so both arenas must be clear by then. The
    // subtraction is unsigned, so the fight has to open later than frame 500.
    for (const char* arena : {"Arena 1a", "Arena 1b", "Arena 2a", "Arena 2b"})
        std::printf(
            "{\"expect\": \"field\", \"object\": \"%s\", \"component\": \"EnemyPlace\", \"field\": \"target\", "
            "\"value\": null, \"frame\": %llu}\n",
            arena, static_cast<unsigned long long>(opens - 500));
    // The positions carry no frame of their own, while the two objects are checked 100 frames
    // before the fight opens, when the introduction is still meant to be playing.
    std::printf(
        "// Over the first gap, up on the ledge, over the second gap, into the boss arena.\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 63.5}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"y\", \"op\": \">\", \"value\": 3}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 136}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">=\", \"value\": 214}\n"
        "// The introduction hides the HUD and the knight's bar while the player is walked in.\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss0/HPBar\", \"active\": false, \"frame\": %llu}\n",
        static_cast<unsigned long long>(opens - 100), static_cast<unsigned long long>(opens - 100));
    // Half a second after each event, so that what it switches on or off is already in place when
    // the replay looks.
    const unsigned long long shown = opens + 30, after = falls + 30;
    std::printf(
        "// The fight opens: the knight's bar and the HUD shown, the gate up, the camera framing him.\n"
        "{\"expect\": \"object\", \"object\": \"Boss0/HPBar\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss Gate\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", "
        "\"value\": \"Boss0\", \"frame\": %llu}\n",
        shown, shown, shown, shown);
    std::printf(
        "// Still the same life when he falls (a death would have reloaded the level), and his director\n"
        "// has taken over: the HUD hidden.\n"
        "{\"expect\": \"field\", \"object\": \"HUD/Stats/Bars/HP\", \"component\": \"PlayerHPManager\", \"field\": "
        "\"HP\", "
        "\"op\": \">\", \"value\": 0, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Boss0\", \"component\": \"BossData\", \"field\": \"curStage\", "
        "\"value\": 1, "
        "\"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Boss0\", \"component\": \"BossData\", \"field\": \"started\", "
        "\"value\": true, "
        "\"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "// Level \"1\" is loaded at the end, and stored as the level to continue at.\n"
        "{\"expect\": \"scene\", \"name\": \"1\", \"when\": \"end\"}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"1\", \"when\": \"end\"}\n",
        static_cast<unsigned long long>(falls - 5), after, after, after);
}

void writeDeathOutcomes(const Seen& seen) {
    // `back` is one second after the reload; the run goes on for 420 frames after it, so this
    // check falls before the end.
    const unsigned long long shown = seen.fightOpens + 30, back = seen.reloaded + 60;
    std::printf(
        "// The fight opens.\n"
        "{\"expect\": \"object\", \"object\": \"Boss0/HPBar\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", "
        "\"value\": \"Boss0\", \"frame\": %llu}\n"
        "// The player falls to the knight: the death screen marks the reload as one after a death.\n"
        "{\"expect\": \"setting\", \"key\": \"Death\", \"value\": 1, \"when\": \"any\"}\n"
        "// Level \"0\" again, without its title (the mark is read and cleared), from the start, the knight\n"
        "// as he was before the fight, and no level stored.\n"
        "{\"expect\": \"object\", \"object\": \"Screens/Title\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"setting\", \"key\": \"Death\", \"value\": 0, \"when\": \"end\"}\n"
        "{\"expect\": \"scene\", \"name\": \"0\", \"when\": \"end\"}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \"<\", \"value\": 5, \"when\": "
        "\"end\"}\n"
        "{\"expect\": \"object\", \"object\": \"Boss0/HPBar\", \"active\": false}\n"
        "{\"expect\": \"field\", \"object\": \"Boss0/Hit\", \"component\": \"EnemyHPManager\", \"field\": "
        "\"HPPoints\", "
        "\"value\": 24}\n"
        "{\"expect\": \"field\", \"object\": \"Boss0\", \"component\": \"BossData\", \"field\": \"curStage\", "
        "\"value\": 0}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"\"}\n",
        shown, shown, back);
}

// Writes the parts in a fixed order: header line, description, inputs, outcomes and the end line.
// It needs a finished run, because the description and the outcomes quote frames out of `seen`.
void writeReplay(bool course, const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    engine::ReplayHeader header;
    header.version = 1;
    header.scene = "0";
    header.seed = kSeed;
    header.dt = kDt;
    std::printf("%s\n", engine::replayHeaderLine(header).c_str());
    // std::uint64_t may be a different type from the unsigned long long that %llu requires, hence
    // the conversion.
    const auto f = [](std::uint64_t frame) { return static_cast<unsigned long long>(frame); };
    if (course) {
        std::printf(
            "// Level \"0\" from the start cliff to the load of level \"1\", on the keyboard, fighting through both\n"
            "// arenas and the first boss. Made by tools/level0_plan.cpp (level0-plan course), whose plan it\n"
            "// plays: run right, jump over the gaps and onto the ledge, glide through the ruins; in each arena\n"
            "// step up to the nearest enemy, break its defence with special combos, cut it down with simple\n"
            "// ones, and glide through a blow seen coming. The boss arena's introduction walks the player to\n"
            "// the middle while the knight walks to meet him; the fight opens at frame %llu. The player\n"
            "// glides through the knight whenever he winds up a blow close by, breaks his five defence points\n"
            "// and cuts him down (frame %llu, the player on %d HP); the knight kneels, and six seconds later\n"
            "// the cover hands the player on to level \"1\".\n"
            "//\n"
            "// Regenerate it with the tool when the level, its enemies, the boss or the player change: every\n"
            "// enemy draws from the one seeded random source, so any of them shifts every fight.\n",
            f(seen.fightOpens), f(seen.bossFalls), seen.hpAtBossFall);
    } else {
        std::printf(
            "// Level \"0\" lost to the first boss: the course as level0_course plays it, through both arenas\n"
            "// and the boss's introduction; then, when the fight opens (frame %llu), the player stands where the\n"
            "// introduction left him, 3 units in front of the knight, and does nothing. His blows take the\n"
            "// player's last points (frame %llu: the death screen); the level loads again (frame %llu) with the\n"
            "// cover fading away instead of the title, the player back at the start and the knight asleep by\n"
            "// his wall with his bar hidden and full, and nothing stored for Continue.\n"
            "//\n"
            "// Made by tools/level0_plan.cpp (level0-plan boss-death); regenerate it with the course.\n",
            f(seen.fightOpens), f(seen.playerFalls), f(seen.reloaded));
    }
    writeInputs(seen, record);
    if (course) writeCourseOutcomes(seen);
    else writeDeathOutcomes(seen);
    std::printf("%s\n", engine::replayEndLine(seen.end).c_str());
}

// Declared here so that main() can call it; the definition follows in the same unnamed namespace,
// reopened below.
int run(bool course, const std::filesystem::path& content, const std::filesystem::path& settings);

}  // namespace

// Returns 2 for wrong arguments, otherwise what run() gives: 0 with the replay written, 1 when
// startup, loading or the plan failed.
int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if ((mode != "course" && mode != "boss-death") || argc > 3) {
        std::fprintf(stderr, "usage: level0-plan course|boss-death [CONTENT_DIR] > FILE.replay\n");
        return 2;
    }
    const bool course = mode == "course";
    // Fresh settings, as CI plays the replays with.
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("level0-plan-" + std::to_string(::getpid()));
    std::filesystem::remove_all(settings);
    // The engine lives inside run(), so it is destroyed before the settings directory is removed
    // below.
    const int code = run(course, argc == 3 ? argv[2] : GAME_CONTENT_DIR, settings);
    std::error_code ignored;
    // Unlike the removal before the run, this one cannot throw over a file it fails to delete, so
    // the result of the run is still returned.
    std::filesystem::remove_all(settings, ignored);
    return code;
}

namespace {

int run(bool course, const std::filesystem::path& content, const std::filesystem::path& settings) {
    engine::EngineConfig config;
    config.contentDir = content;
    config.settingsDir = settings;
    config.seed = kSeed;
    config.appName = game::kAppName;
    engine::Engine engine(config, engine::withEngineTypes(game::registerComponents));
    for (const auto& e : engine.startupErrors()) std::fprintf(stderr, "%s\n", e.toString().c_str());
    if (!engine.startupErrors().empty()) return 1;

    // The systems of `game --replay`: the replay's input first, then the platform's.
    auto made = std::make_unique<PlanInput>();
    // The reference is taken before the pointer moves into the engine. The object itself stays
    // where it is, so the plan can go on writing to it for as long as the engine lives.
    PlanInput& input = *made;
    engine.addSystem(std::move(made));
    engine::RunOptions options;
    options.headless = true;
    options.dt = kDt;
    options.seed = kSeed;
    options.scene = "0";
    engine::addPlatformSystems(engine, options);
    // The scene is loaded only when its art was, as || stops at the first failure.
    if (engine::ContentErrors art; !engine::loadSceneArt(engine, art) || !engine.loadSceneNow("0")) {
        std::fprintf(stderr, "%s\n", engine::toString(art).c_str());
        return 1;
    }

    Plan plan(engine, input, course);
    std::uint64_t frame = 1;
    for (; frame <= kMaxFrames; ++frame) {
        // The keys have to be chosen before the frame that reads them, and done() comes after it,
        // so that a level loaded in that frame is noticed at once.
        plan.decide(frame);
        engine.runFrame(kDt);
        if (plan.done(frame)) break;
    }
    // Only a loop that ran out gets here with kMaxFrames + 1; a break leaves the counter within
    // the limit, even at the very last frame.
    if (frame > kMaxFrames) {
        std::fprintf(stderr, "level0-plan: the plan did not %s within %llu frames\n",
                     course ? "reach level \"1\"" : "lose to the boss", static_cast<unsigned long long>(kMaxFrames));
        return 1;
    }
    writeReplay(course, plan.seen, plan.record);
    return 0;
}

}  // namespace
