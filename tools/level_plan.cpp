// level-plan LEVEL MODE [CONTENT_DIR]: plays a level headless by a player's plan and writes the
// replay of what it pressed to stdout, with the outcomes the run showed:
//
//   0 course      level "0" from the start cliff to level "1": both arenas and the first boss
//                   (tests/replays/level0_course.replay)
//   0 boss-death  the same up to the boss's fight, where the player stands before the knight
//                   until he falls, and the level loads again (tests/replays/level0_boss_death.replay)
//   1 course      level "1" from the start to level "2": the three arenas, the waves of the red
//                   sky and boss 1 with his quick-time finish (tests/replays/level1_course.replay)
//   1 qte-miss    the same up to the quick-time prompt, which the player lets pass: the death
//                   screen, and the level loads again (tests/replays/level1_qte_miss.replay)
//   2 course      level "2" from the shore to level "3": the three arenas with their archers,
//                   the glide under the trunk and boss 2 (tests/replays/level2_course.replay)
//   2 boss-death  the same up to boss 2's fight, where the player stands and strikes no blow
//                   until he falls, and the level loads again (tests/replays/level2_boss_death.replay)
//   3 course      level "3" from the bluff to level "4": the three arenas, the waves of the white
//                   sky, a fall into the hourglass sand that rewinds time, and boss 3 with his
//                   defeat scene (tests/replays/level3_course.replay)
//   3 rewind      the same up to the end of that rewind: the enemy killed before it is back in
//                   his arena with his points (tests/replays/level3_rewind.replay)
//   4 course      level "4" from the bastion to level "5": the three arenas in the rain, the
//                   ground waves glided through, boss 4 and both his quick-time windows
//                   (tests/replays/level4_course.replay)
//   4 qte-miss    the same up to the second window, which the player lets pass: the death
//                   screen, and the level loads again (tests/replays/level4_qte_miss.replay)
//
// The plan, decided afresh every frame from what the game shows: run right; jump at the course's
// places (each level's own: gaps, slabs, steps, some only from a height) and glide where the
// level says; fight the nearest enemy whose arena holds the player: step up to it, face it, the
// special combo while its defence stands and the simple one after, and a glide through it when it
// winds up a blow within reach and stamina allows (never into a gap or out of the boss arena); in
// the boss arena let the introduction walk the player, then the same against the boss from 2
// units. Under a sky that attacks (level "1"), the player starts no combo while the sky is nearly
// red and glides through each wave as it reaches him. The replays are made by it, not by frame
// counts: every enemy draws from the one seeded random source, so an enemy added anywhere in the
// level shifts every fight. Regenerate them with it when the level, its enemies or the player
// change:
//
//     build/bin/level-plan 0 course > tests/replays/level0_course.replay
//     build/bin/level-plan 0 boss-death > tests/replays/level0_boss_death.replay
//     build/bin/level-plan 1 course > tests/replays/level1_course.replay
//     build/bin/level-plan 1 qte-miss > tests/replays/level1_qte_miss.replay
//     build/bin/level-plan 2 course > tests/replays/level2_course.replay
//     build/bin/level-plan 2 boss-death > tests/replays/level2_boss_death.replay
//     build/bin/level-plan 3 course > tests/replays/level3_course.replay
//     build/bin/level-plan 3 rewind > tests/replays/level3_rewind.replay
//     build/bin/level-plan 4 course > tests/replays/level4_course.replay
//     build/bin/level-plan 4 qte-miss > tests/replays/level4_qte_miss.replay
//
// The run is the one `game --replay` makes of the file: the same systems in the same order, the
// replay's seed and delta, fresh settings.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
#include "engine/render/sprite_renderer.h"
#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/bosses/boss_data.h"
#include "game/enemies/attack_41.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/enemies/enemy_place.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/player/stamina_controller.h"
#include "game/register.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenery/camera_movement.h"
#include "game/ui/ui_manager.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Key;

constexpr float kDt = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 1;
constexpr std::uint64_t kMaxFrames = 30000;

constexpr float kGlideLength = 4.0f;
constexpr int kSpecialFrames = 30;  // a thumb on the special combo's button
constexpr int kSimpleFrames = 20;
constexpr int kJumpFrames = 20;  // a third of a second, as a thumb holds it

// Under an attacking sky: the red sky's blue below which no combo starts (the wave is two seconds
// off), how much the white sky's red has risen over its own when its wave is about a second off,
// and how far ahead of the player the wave's leading edge is when he glides through it
// (it comes at 60 units a second, 80 against a glide, which is immune for 0.2 s).
constexpr float kSkyNearlyRed = 0.45f;
constexpr float kSkyBrightening = 0.02f;
constexpr float kWaveGlideDistance = 9.0f;
constexpr float kWaveLeadingEdge = 2.4f;  // from the wave's origin
// Stepping back from a boss's wind-up: from this close, for half a second.
constexpr float kBackOffDistance = 6.0f;
// An enemy standing this much higher than the player is on a raised spot: jumped to from this close.
constexpr float kStepUp = 0.2f;
constexpr float kJumpUpReach = 4.0f;
constexpr int kBackOffFrames = 30;
constexpr int kRetryFrames = 60;  // a jump from a height taken again, after this
constexpr float kLeftBehindReach = 15.0f;
constexpr std::uint64_t kFramingHeld = 10;
// A ground wave is waited for from this far ahead of the player and glided through from this close.
constexpr float kGroundWaveSeen = 9.0f;
constexpr float kGroundWaveGlide = 2.5f;
// The waits that the rewind's replay tries, in frames: up to the recorder's ten seconds.
constexpr int kWaitStep = 15;
constexpr int kLongestWait = 600;

struct Seen;

/// The names of enemies that a rewind brought back: copies of their templates.
const char* const kBroughtBack[] = {"Melee(Clone)", "Witch(Clone)", "Archer(Clone)"};

const char* const kLevel0Enemies[] = {"Melee(1)", "Melee(2)", "Melee(3)", "Witch(1)"};

/// A jump that is taken only from above a height (a slab, a step), also while landing.
struct HighJump {
    float from, to, minHeight;
};

/// How a level's sky warns of its attack wave: it reddens (level "1"), it brightens to white
/// (level "3"), or it sends none.
enum class Sky { Calm, Reddening, Brightening };

/// What a level's plan knows of its course, and the words of its replays.
struct Course {
    const char* scene;
    const char* next;
    const char* failMode;      ///< The second replay's mode.
    std::vector<float> jumps;  ///< Jumps running on the ground, from x (over 2 units).
    std::vector<HighJump> highJumps;
    std::vector<float> glides;  ///< Glides while running, from x (over 2 units).
    float bossArenaStart, bossArenaEnd;
    std::vector<std::array<float, 2>> gaps;  ///< With a margin: a glide never ends over one.
    std::vector<const char*> enemies;
    const char* boss;
    Sky sky;                      ///< "Sky_Block" sends waves that a glide passes through.
    const char* quickTimePrompt;  ///< The boss's quick-time prompt, where he has one.
    bool groundWaves = false;     ///< Ground waves (Attack_41) burst up along the course: glided through.
    /// The quick-time window (counted from 1) that the failing run lets pass.
    std::size_t missedWindow = 1;
    float bossGlideReach;    ///< A wind-up this close is glided through.
    bool bossBackOff;        ///< Out of that reach, or without stamina, step back from it.
    float bossClose = 2.0f;  ///< How close to the boss's middle the player strikes from.
    /// The jump (one of `jumps`) that the course misses once, to fall into the time sand under it
    /// and be rewound to before it; 0 for none.
    float rewindFall = 0.0f;
    /// Where the rewind's replay waits, past the sky's trigger, for as long as it takes the
    /// recorder's history to hold the last kill before the fall (the tool tries waits in turn).
    float waitAt = 0.0f;
    void (*writeHeader)(bool course, const Seen& seen);
    void (*writeInputs)(const Seen& seen, const std::map<std::uint64_t, unsigned long>& record);
    void (*writeCourseOutcomes)(const Seen& seen);
    void (*writeFailOutcomes)(const Seen& seen);
};

unsigned long bit(Key k) { return 1ul << static_cast<unsigned>(k); }

/// What the plan reads of an enemy: its points, its defence and whether a blow is on its way. An
/// enemy on the common health has them in a child and winds up in its "Attack_" states; boss 2 has
/// its own health on itself, no defence, and a brain that says which attack it is in.
struct Vitals {
    bool known = false;
    int hp = 0, def = 0;
    bool winding = false;
};

Vitals vitalsOf(GameObject& enemy) {
    Vitals v;
    if (auto* own = enemy.getComponent<game::Boss2HPManager>()) {
        auto* brain = enemy.getComponent<game::Boss_2>();
        v = {true, own->HPPoints, 0, brain && brain->currentAttack != 0};
    } else if (auto* health = enemy.getComponentInChildren<game::EnemyHPManager>(true)) {
        auto* animator = enemy.getComponent<Animator>();
        v = {true, health->HPPoints, health->DefPoints,
             animator && animator->currentStateName().rfind("Attack_", 0) == 0};
    }
    return v;
}

/// The replay player's place in the frame: writes the held keys the plan chose.
class PlanInput : public engine::System {
public:
    unsigned long held = 0;
    void input(engine::Engine& engine) override { engine.input().setHeldBits(held); }
};

/// What the run showed, for the replay's outcomes.
struct Seen {
    std::map<std::string, std::uint64_t> framed;  ///< First frame the camera framed each enemy.
    std::map<std::string, std::uint64_t> fell;    ///< Frame each enemy was gone.
    std::uint64_t fightOpens = 0, bossFalls = 0, playerFalls = 0, reloaded = 0, end = 0;
    std::uint64_t firstWave = 0, quickTime = 0, pressed = 0;
    std::vector<std::uint64_t> prompts, presses;  ///< Each time the quick-time prompt showed, was pressed.
    int hpAtBossFall = 0, waves = 0, wavesHit = 0, hpAtFightOpens = 0;
    std::vector<std::uint64_t> bossDown;  ///< Each frame the boss's health ran out (a phase each).
    std::map<int, std::uint64_t> stages;  ///< First frame of each stage of his director.
    int hpAtLastDown = 0;
    int bossStartHP = 0;  ///< The boss's points when his fight opened.
    /// An enemy that the first rewind brought back: his name, points, defence and arena as the
    /// rewind left him.
    struct Back {
        std::string name, arena;
        int hp = 0, def = 0;
    };
    std::vector<Back> back;
    int hpBeforeRewind = 0, hpAfterRewind = 0;
    int hazardsHit = 0;                        ///< Ground waves that cost the player a point.
    int waited = 0;                            ///< Frames the player stood past the course's waitAt.
    std::vector<std::uint64_t> rewinds;        ///< The first frame of each rewind.
    std::uint64_t rewindEnds = 0;              ///< The first frame after the first rewind.
    float rewindFrom = 0.0f, rewindTo = 0.0f;  ///< The player's x as the first rewind began and ended.
};

class Plan {
public:
    /// `waitFrames`: how long the player stands still once past the course's `waitAt`.
    Plan(engine::Engine& engine, PlanInput& input, const Course& course, bool courseMode, int waitFrames = 0)
        : waitFrames_(waitFrames),
          engine_(engine),
          input_(input),
          c_(course),
          fight_(courseMode || course.quickTimePrompt),
          fail_(!courseMode) {
        seen.waited = waitFrames;
    }

    /// Chooses the keys of the coming frame.
    void decide(std::uint64_t frame) {
        frameNow_ = frame;
        observe(frame);
        if (pressFrames_ > 1) {
            --pressFrames_;
        } else if (pressFrames_ == 1 || seen.playerFalls) {
            pressFrames_ = 0;
            held_ = 0;  // a press ends with a frame of nothing held
        } else if (rewinding_) {
            held_ = 0;  // the world stands still while time runs back
        } else if (GameObject* player = find("Player")) {
            held_ = 0;
            choose(*player);
        }
        input_.held = held_;
        if (held_) record[frame] = held_;
    }

    /// True once the run has shown what it was made for, a few seconds on.
    bool done(std::uint64_t frame) {
        if (!seen.end) {
            if (!fail_ && seen.bossFalls && engine_.activeSceneName() == c_.next) seen.end = frame + 60;
            // A replay of the rewind ends once the world has run on from the rewound state a while.
            if (fail_ && c_.rewindFall && seen.rewindEnds) seen.end = seen.rewindEnds + 240;
            if (fail_ && seen.reloaded) seen.end = frame + 420;
        }
        return seen.end && frame >= seen.end;
    }

    void trace(std::uint64_t frame) {
        GameObject* player = find("Player");
        const engine::Vec3 at = player ? player->transform().position() : engine::Vec3{};
        GameObject* boss = find(c_.boss);
        const Vitals v = boss ? vitalsOf(*boss) : Vitals{};
        std::fprintf(stderr, "frame %llu scene %s x %.2f y %.2f hp %d stamina %.2f waves %d hit %d boss %d/%d\n",
                     static_cast<unsigned long long>(frame), engine_.activeSceneName().c_str(), at.x, at.y, hp_,
                     stamina(), seen.waves, seen.wavesHit, v.known ? v.hp : -1, v.known ? v.def : -1);
    }

    Seen seen;
    std::map<std::uint64_t, unsigned long> record;  ///< The keys held in each frame, where any.

private:
    GameObject* find(const char* name) { return inLevel() ? engine_.world().find(name) : nullptr; }
    bool inLevel() const { return engine_.activeSceneName() == c_.scene; }

    template <class T>
    T* component(GameObject* go) {
        return go ? go->getComponent<T>() : nullptr;
    }

    /// Open once the introduction has woken the boss: boss 2's own brain, or the HP bar (child 0)
    /// of a boss on the common brain.
    bool bossFightOpen() {
        GameObject* boss = find(c_.boss);
        if (!boss) return false;
        if (auto* brain = boss->getComponent<game::Boss_2>()) return brain->enabled();
        return boss->transform().child(0).gameObject().activeSelf();
    }

    void observe(std::uint64_t frame) {
        engine::World& world = engine_.world();
        if (auto* camera = world.findObjectOfType<game::CameraMovement>()) {
            if (camera->enemyTarget) {
                // A framing counts once it has held a few frames (a glide can carry the player
                // through an arena's edge and back).
                const std::string& name = camera->enemyTarget->name();
                if (name != framing_) {
                    framing_ = name;
                    framingSince_ = frame;
                }
                if (frame >= framingSince_ + kFramingHeld) seen.framed.emplace(name, framingSince_);
            } else {
                framing_.clear();
            }
        }
        for (const char* name : c_.enemies) {
            if (world.find(name)) alive_.emplace(name);
            else if (alive_.count(name)) seen.fell.emplace(name, frame);
        }
        if (auto* hp = world.findObjectOfType<game::PlayerHPManager>()) hp_ = hp->HP;
        if (bossFightOpen() && !seen.fightOpens) {
            seen.fightOpens = frame;
            seen.hpAtFightOpens = hp_;
            if (GameObject* boss = find(c_.boss)) seen.bossStartHP = vitalsOf(*boss).hp;
        }
        if (attackingSky()) observeWave(frame);
        if (c_.groundWaves) observeGroundWaves();
        observeRewind(frame);
        if (c_.quickTimePrompt) {
            const bool shown = quickTimeShown();
            if (shown && !promptShown_) seen.prompts.push_back(frame);
            if (shown && !seen.quickTime) seen.quickTime = frame;
            promptShown_ = shown;
        }
        if (GameObject* boss = find(c_.boss); boss && seen.fightOpens && !seen.bossFalls)
            if (const Vitals v = vitalsOf(*boss); v.known && v.hp <= 0) {
                seen.bossFalls = frame;
                seen.hpAtBossFall = hp_;
            }
        if (GameObject* boss = find(c_.boss); boss && seen.fightOpens) {
            const Vitals v = vitalsOf(*boss);
            const bool down = v.known && v.hp <= 0;
            if (down && !bossWasDown_) {
                seen.bossDown.push_back(frame);
                seen.hpAtLastDown = hp_;
            }
            bossWasDown_ = down;
            if (auto* director = boss->getComponent<game::BossData>()) seen.stages.emplace(director->curStage, frame);
        }
        GameObject* player = find("Player");
        if (fail_ && seen.fightOpens && !seen.playerFalls && player && component<Animator>(player)->getBool("Death"))
            seen.playerFalls = frame;
        // A missed quick-time window opens the death screen without the player's own death.
        if (fail_ && seen.quickTime && !seen.playerFalls && game::UIManager::IsPaused) seen.playerFalls = frame;
        if (seen.playerFalls && !seen.reloaded && player && player->transform().position().x < 10.0f)
            seen.reloaded = frame;
    }

    /// A rewind puts the player back along the course: the places he passed since are ahead again.
    void observeRewind(std::uint64_t frame) {
        const bool now = game::RewindController::IsRewind();
        GameObject* player = find("Player");
        const float me = player ? player->transform().position().x : 0.0f;
        if (now && !rewinding_) {
            seen.rewinds.push_back(frame);
            if (seen.rewinds.size() == 1) {
                seen.rewindFrom = me;
                seen.hpBeforeRewind = hp_;
            }
        }
        if (!now && rewinding_) {
            if (seen.rewinds.size() == 1) {
                seen.rewindEnds = frame;
                seen.rewindTo = me;
                seen.hpAfterRewind = hp_;
                for (const char* kind : kBroughtBack)
                    if (GameObject* enemy = find(kind)) {
                        const Vitals v = vitalsOf(*enemy);
                        auto* data = component<game::EnemyData>(enemy);
                        seen.back.push_back({kind, data && data->place ? data->place->name() : "", v.hp, v.def});
                    }
            }
            const auto passed = [me](auto from) { return static_cast<std::size_t>(from + 2.0f <= me); };
            jumped_ = highJumped_ = glided_ = 0;
            for (float x : c_.jumps) jumped_ += passed(x);
            for (const HighJump& j : c_.highJumps) highJumped_ += passed(j.from);
            for (float x : c_.glides) glided_ += passed(x);
            pressFrames_ = 0;
            waitOutBlow_ = false;
        }
        rewinding_ = now;
    }

    /// A living enemy whose arena held the player once, behind him and near; nullptr when none.
    GameObject* leftBehind(float me) {
        for (const std::string& name : engaged_)
            if (GameObject* enemy = find(name.c_str())) {
                const float him = enemy->transform().position().x;
                if (vitalsOf(*enemy).hp > 0 && him < me && me - him < kLeftBehindReach) return enemy;
            }
        return nullptr;
    }

    /// The nearest living enemy whose arena holds the player (the boss once his fight is open).
    GameObject* opponent(float me) {
        GameObject* best = nullptr;
        float nearest = 1e9f;
        const bool bossOpen = bossFightOpen();
        std::vector<GameObject*> enemies;
        for (const char* name : c_.enemies)
            if (GameObject* enemy = find(name)) enemies.push_back(enemy);
        // An enemy a rewind brought back is a copy of his template.
        for (const char* kind : kBroughtBack)
            if (GameObject* enemy = find(kind)) enemies.push_back(enemy);
        if (GameObject* boss = find(c_.boss); boss && bossOpen) enemies.push_back(boss);
        for (GameObject* enemy : enemies) {
            auto* data = component<game::EnemyData>(enemy);
            auto* arena = data && data->place ? data->place->getComponent<game::EnemyPlace>() : nullptr;
            const Vitals v = vitalsOf(*enemy);
            if (!arena || !arena->hasPlayer || !v.known || v.hp <= 0) continue;
            engaged_.insert(enemy->name());
            const float gap = std::abs(enemy->transform().position().x - me);
            if (gap < nearest) {
                nearest = gap;
                best = enemy;
            }
        }
        return best;
    }

    void press(unsigned long keys, int frames) {
        held_ = keys;
        pressFrames_ = frames;
    }

    void choose(GameObject& player) {
        auto& animator = *component<Animator>(&player);
        auto& movement = *component<game::PlayerMovement>(&player);
        const float me = player.transform().position().x, height = player.transform().position().y;
        const std::string& state = animator.currentStateName();
        const bool free = (state == "Idle" || state == "Run") && !movement.pressed;
        const bool bossOpen = bossFightOpen();
        if (waitFrames_ > 0 && me >= c_.waitAt && free) {
            --waitFrames_;
            return;
        }

        if (c_.quickTimePrompt && quickTimeShown()) {
            // Each window is pressed once as its prompt shows, but for the one a failing run misses
            // (and those after it).
            const std::size_t window = seen.prompts.size();
            if (seen.presses.size() < window && (!fail_ || window < c_.missedWindow)) {
                if (!seen.pressed) seen.pressed = frameNow_;
                seen.presses.push_back(frameNow_);
                press(bit(Key::Enter), 1);
            }
            return;
        }
        if (attackingSky() && meetWave(animator, me, free)) return;
        if (c_.groundWaves && !bossOpen && meetGroundWave(animator, me, free)) return;
        GameObject* enemy = fight_ || !bossOpen ? opponent(me) : nullptr;
        if (enemy) {
            fightWith(*enemy, me, height, animator, free);
            return;
        }
        if (bossOpen || movement.pressed || me >= c_.bossArenaStart) return;  // the introduction walks him
        // An enemy left standing behind him (a glide through a wave carried him out of that arena):
        // back to him.
        if (GameObject* left = leftBehind(me); left && free) {
            held_ = bit(Key::Left);
            return;
        }
        held_ = bit(Key::Right);
        if (!free) {
            highJump(me, height);
            return;
        }
        for (std::size_t i = 0; i < c_.jumps.size(); ++i)
            if (jumped_ <= i && me >= c_.jumps[i] && me < c_.jumps[i] + 2.0f) {
                jumped_ = i + 1;
                if (c_.jumps[i] == c_.rewindFall && !missedForRewind_) {
                    missedForRewind_ = true;  // run on into the chasm
                    return;
                }
                press(bit(Key::Right) | bit(Key::Up), kJumpFrames);
                return;
            }
        if (highJump(me, height)) return;
        if (glided_ < c_.glides.size() && me >= c_.glides[glided_] && me < c_.glides[glided_] + 2.0f) {
            ++glided_;
            press(bit(Key::Right) | bit(Key::Down), 1);
        }
    }

    /// The next jump from a height, when the player is at it; or the last one again, a second
    /// after it, when he is back where he took it from (a wave's glide cut it short).
    bool highJump(float me, float height) {
        const auto at = [&](const HighJump& jump) {
            return height > jump.minHeight && me >= jump.from && me < jump.to;
        };
        if (highJumped_ > 0 && frameNow_ > highJumpedAt_ + kRetryFrames && at(c_.highJumps[highJumped_ - 1])) {
            highJumpedAt_ = frameNow_;
            press(bit(Key::Right) | bit(Key::Up), kJumpFrames);
            return true;
        }
        if (highJumped_ >= c_.highJumps.size() || !at(c_.highJumps[highJumped_])) return false;
        ++highJumped_;
        highJumpedAt_ = frameNow_;
        press(bit(Key::Right) | bit(Key::Up), kJumpFrames);
        return true;
    }

    // ---- the attacking sky ----------------------------------------------------------------------

    GameObject* wave() { return find("AttackWave(Clone)"); }

    bool attackingSky() const { return c_.sky != Sky::Calm; }

    /// The sky's tint; the first one seen is the sky's own.
    engine::Color skyColour() {
        auto* sprite = component<engine::SpriteRenderer>(find("Sky_Block"));
        const engine::Color now = sprite ? sprite->color : engine::Color::white();
        if (!skyOwn_) skyOwn_ = now;
        return now;
    }

    /// Whether the sky has nearly turned for its wave.
    bool skyWarns() {
        const engine::Color now = skyColour();
        if (c_.sky == Sky::Reddening) return now.b < kSkyNearlyRed;
        return c_.sky == Sky::Brightening && now.r > skyOwn_->r + kSkyBrightening;
    }

    /// Whether the next wave is near: the sky is nearly red, or a wave is on its way to the player.
    bool waveComing(float me) {
        if (GameObject* w = wave(); w && w->transform().position().x - kWaveLeadingEdge > me - 1.0f) return true;
        return skyWarns();
    }

    /// Waits for the wave, standing, and glides through it as it reaches the player (turned so
    /// that the glide lands on safe ground). True while the wave takes the player's attention;
    /// false in the air or in a strike, where the plan goes on as it was.
    bool meetWave(Animator& animator, float me, bool free) {
        if (!waveComing(me) || bossFightOpen() || inBossArenaIntro(me)) return false;
        if (!free) return false;  // in the air or striking: the plan goes on as it was
        // The sky is reddening, or the wave is on its way: he stands and waits for it, neither
        // striking nor jumping, and glides through it when it is close.
        GameObject* w = wave();
        if (!w) return true;
        const float ahead = w->transform().position().x - kWaveLeadingEdge - me;
        if (ahead > kWaveGlideDistance) return true;
        const bool facingLeft = animator.getFloat("MoveDir") < 0;
        if (!glideLandsSafely(me + (facingLeft ? -1 : 1) * kGlideLength, false)) {
            press(bit(facingLeft ? Key::Right : Key::Left), 1);
            return true;
        }
        press(bit(Key::Down), 1);
        return true;
    }

    bool inBossArenaIntro(float me) const { return me >= c_.bossArenaStart; }

    void observeWave(std::uint64_t frame) {
        GameObject* w = wave();
        if (w && !waveSeen_) {
            ++seen.waves;
            if (!seen.firstWave) seen.firstWave = frame;
            hpAtWave_ = hp_;
        }
        if (!w && waveSeen_ && hp_ < hpAtWave_) ++seen.wavesHit;
        waveSeen_ = w != nullptr;
    }

    // ---- ground waves ------------------------------------------------------------------------

    /// The running ground wave nearest ahead of the player (its spawner), or nullptr.
    GameObject* groundWaveAhead(float me) {
        GameObject* nearest = nullptr;
        if (!inLevel()) return nullptr;
        for (game::Attack_41* wave : engine_.world().findObjectsOfType<game::Attack_41>()) {
            GameObject& go = wave->gameObject();
            const float x = go.transform().position().x;
            if (!go.activeInHierarchy() || x < me - 0.5f) continue;
            if (!nearest || x < nearest->transform().position().x) nearest = &go;
        }
        return nearest;
    }

    /// Stands while a ground wave runs at the player and glides through it as it reaches him (the
    /// glide is immune to its bursts). True while the wave takes his attention.
    bool meetGroundWave(Animator& animator, float me, bool free) {
        GameObject* wave = groundWaveAhead(me);
        if (!wave || !free) return false;
        const float ahead = wave->transform().position().x - me;
        if (ahead > kGroundWaveSeen) return false;
        if (ahead > kGroundWaveGlide) return true;  // he waits for it
        if (animator.getFloat("MoveDir") < 0) {
            press(bit(Key::Right), 1);
            return true;
        }
        if (stamina() >= 1.0f && glideLandsSafely(me + kGlideLength, false)) press(bit(Key::Down), 1);
        return true;
    }

    void observeGroundWaves() {
        bool running = false;
        if (inLevel())
            for (game::Attack_41* wave : engine_.world().findObjectsOfType<game::Attack_41>())
                running = running || wave->gameObject().activeInHierarchy();
        if (running && !groundWaveRunning_) hpAtGroundWave_ = hp_;
        if (!running && groundWaveRunning_ && hp_ < hpAtGroundWave_) ++seen.hazardsHit;
        groundWaveRunning_ = running;
    }

    bool quickTimeShown() { return find(c_.quickTimePrompt) != nullptr; }

    void fightWith(GameObject& enemy, float me, float height, Animator& animator, bool free) {
        const bool isBoss = enemy.name() == c_.boss;
        const Vitals v = vitalsOf(enemy);
        const float him = enemy.transform().position().x, gap = std::abs(him - me);
        const bool winding = v.winding;
        const Key towards = him < me ? Key::Left : Key::Right;
        const bool facing = (him < me) == (animator.getFloat("MoveDir") < 0);
        const float reach = isBoss ? c_.bossGlideReach : 2.2f, close = isBoss ? c_.bossClose : 1.0f;
        if (waitOutBlow_) {
            waitOutBlow_ = winding;
            return;
        }
        if (!free) return;
        // Under an attacking sky a unit of stamina is kept for the next wave (the boss's
        // introduction calms the sky).
        const float spare = attackingSky() && !isBoss ? 2.05f : 1.05f;
        if (winding && gap < reach && stamina() > spare &&
            glideLandsSafely(me + (him < me ? -1 : 1) * kGlideLength, isBoss)) {
            if (!facing) return press(bit(towards), 1);
            waitOutBlow_ = true;
            return press(bit(Key::Down), 1);
        }
        // Out of reach of his blow: step back from it where the boss's blows carry him forward,
        // else wait for it to pass.
        if (isBoss && winding && c_.bossBackOff && gap < kBackOffDistance)
            return press(bit(him < me ? Key::Right : Key::Left), kBackOffFrames);
        if (isBoss && winding) return;
        if (gap >= close) {
            // An enemy on a raised spot (an archer's shelf) is reached with a jump from its foot.
            if (enemy.transform().position().y > height + kStepUp && gap < kJumpUpReach)
                return press(bit(towards) | bit(Key::Up), kJumpFrames);
            held_ = bit(towards);
            return;
        }
        if (!facing) return press(bit(towards), 1);
        if (v.def > 0) press(bit(Key::Backspace), kSpecialFrames);
        else press(bit(Key::Space), kSimpleFrames);
    }

    bool glideLandsSafely(float landing, bool inBossArena) const {
        for (const auto& gap : c_.gaps)
            if (landing > gap[0] && landing < gap[1]) return false;
        return !inBossArena || (landing > c_.bossArenaStart + 0.5f && landing < c_.bossArenaEnd);
    }

    /// The recorder's history, in seconds.
    float history() const {
        const game::RewindController* recorder = game::RewindController::Instance();
        return recorder ? recorder->rewindTime : 0.0f;
    }

    float stamina() {
        auto* controller = engine_.world().findObjectOfType<game::StaminaController>();
        return controller && controller->stamSlider ? controller->stamSlider->value() : 0.0f;
    }

    int waitFrames_;
    engine::Engine& engine_;
    PlanInput& input_;
    const Course& c_;
    bool fight_, fail_;
    unsigned long held_ = 0;
    int pressFrames_ = 0;
    std::size_t jumped_ = 0, highJumped_ = 0, glided_ = 0;
    bool waitOutBlow_ = false, waveSeen_ = false, bossWasDown_ = false, rewinding_ = false, missedForRewind_ = false;
    bool promptShown_ = false, groundWaveRunning_ = false;
    std::string framing_;
    std::uint64_t framingSince_ = 0;
    int hpAtGroundWave_ = 0;
    int hp_ = 0, hpAtWave_ = 0;
    std::uint64_t frameNow_ = 0, highJumpedAt_ = 0;
    std::set<std::string> alive_, engaged_;
    std::optional<engine::Color> skyOwn_;
};

// ---- the replay's text ------------------------------------------------------------------------

std::string frameOf(const std::map<std::string, std::uint64_t>& frames, const char* name, std::uint64_t after) {
    const auto it = frames.find(name);
    return std::to_string(it == frames.end() ? 0 : it->second + after);
}

/// The held keys as hold lines (a key held over consecutive frames) and tap lines, by frame.
std::vector<std::pair<std::uint64_t, std::string>> inputLines(const std::map<std::uint64_t, unsigned long>& record) {
    static const std::pair<Key, const char*> keys[] = {
        {Key::Left, "Left"},   {Key::Right, "Right"},         {Key::Up, "Up"},      {Key::Down, "Down"},
        {Key::Space, "Space"}, {Key::Backspace, "Backspace"}, {Key::Enter, "Enter"}};
    std::vector<std::pair<std::uint64_t, std::string>> lines;
    for (const auto& [key, name] : keys) {
        std::uint64_t from = 0, frames = 0;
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
            if (frames && frame != from + frames) flush();
            if (!frames) from = frame;
            ++frames;
        }
        flush();
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return lines;
}

/// The note at the end of a course replay's header.
void writeRegenerateNote() {
    std::printf(
        "// Regenerate it with the tool when the level, its enemies, the boss or the player change: every\n"
        "// enemy draws from the one seeded random source, so any of them shifts every fight.\n");
}

/// Every enemy of `enemies` fell to the player's strikes and left its remains, and by `frame` none
/// of `arenas` still frames one.
template <std::size_t N>
void writeEveryEnemyFell(const Seen& seen, const char* const (&enemies)[N], std::initializer_list<const char*> arenas,
                         unsigned long long frame) {
    std::printf("// Every enemy fell to the player's strikes and left its remains; no arena still frames one.\n");
    for (const char* name : enemies)
        std::printf("{\"expect\": \"object\", \"object\": \"%s Remains\", \"frame\": %s}\n", name,
                    frameOf(seen.fell, name, 5).c_str());
    for (const char* arena : arenas)
        std::printf(
            "{\"expect\": \"field\", \"object\": \"%s\", \"component\": \"EnemyPlace\", \"field\": \"target\", "
            "\"value\": null, \"frame\": %llu}\n",
            arena, frame);
}

// ---- level "0" ----

void writeInputs0(const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    const std::uint64_t arenaOne = seen.fell.count("Melee(2)") ? seen.fell.at("Melee(2)") : 0;
    const std::uint64_t arenaTwo = seen.fell.count("Witch(1)") ? seen.fell.at("Witch(1)") : 0;
    int part = 0;
    for (const auto& [frame, line] : inputLines(record)) {
        const int now = frame <= arenaOne ? 0 : frame <= arenaTwo ? 1 : frame < seen.fightOpens ? 2 : 3;
        static const char* const titles[] = {
            "// Arena 1: the two brutes.",
            "// Arena 1 is clear: the first gap, the slab, the ledge, and the drop into Arena 2; its brute and "
            "its witch.",
            "// Arena 2 is clear: the second gap, the ruins, the boss arena and its introduction.",
            "// The fight with the knight."};
        for (; part <= now; ++part) std::printf("%s\n", titles[part]);
        std::printf("%s\n", line.c_str());
    }
}

void writeCourseOutcomes0(const Seen& seen) {
    const std::uint64_t opens = seen.fightOpens, falls = seen.bossFalls;
    std::printf(
        "// The camera frames the enemy being fought: each of Arena 1's brutes in his own area, and in\n"
        "// Arena 2 the witch, with the brute behind the player in view.\n");
    for (const auto& [name, after] : {std::pair{"Melee(1)", 5}, {"Melee(2)", 5}, {"Witch(1)", 10}})
        std::printf(
            "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
            "\"enemyTarget\", \"value\": \"%s\", \"frame\": %s}\n",
            name, frameOf(seen.framed, name, after).c_str());
    std::printf(
        "// Every enemy fell to the player's strikes and left its remains (a fall into a gap leaves none);\n"
        "// no arena still frames an enemy.\n");
    for (const char* name : kLevel0Enemies)
        std::printf("{\"expect\": \"object\", \"object\": \"%s Remains\", \"frame\": %s}\n", name,
                    frameOf(seen.fell, name, 5).c_str());
    for (const char* arena : {"Arena 1a", "Arena 1b", "Arena 2a", "Arena 2b"})
        std::printf(
            "{\"expect\": \"field\", \"object\": \"%s\", \"component\": \"EnemyPlace\", \"field\": \"target\", "
            "\"value\": null, \"frame\": %llu}\n",
            arena, static_cast<unsigned long long>(opens - 500));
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

void writeDeathOutcomes0(const Seen& seen) {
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

void writeHeader0(bool course, const Seen& seen) {
    const auto f = [](std::uint64_t frame) { return static_cast<unsigned long long>(frame); };
    if (course) {
        std::printf(
            "// Level \"0\" from the start cliff to the load of level \"1\", on the keyboard, fighting through both\n"
            "// arenas and the first boss. Made by tools/level_plan.cpp (level-plan 0 course), whose plan it\n"
            "// plays: run right, jump over the gaps and onto the ledge, glide through the ruins; in each arena\n"
            "// step up to the nearest enemy, break its defence with special combos, cut it down with simple\n"
            "// ones, and glide through a blow seen coming. The boss arena's introduction walks the player to\n"
            "// the middle while the knight walks to meet him; the fight opens at frame %llu. The player\n"
            "// glides through the knight whenever he winds up a blow close by, breaks his five defence points\n"
            "// and cuts him down (frame %llu, the player on %d HP); the knight kneels, and six seconds later\n"
            "// the cover hands the player on to level \"1\".\n"
            "//\n",
            f(seen.fightOpens), f(seen.bossFalls), seen.hpAtBossFall);
        writeRegenerateNote();
    } else {
        std::printf(
            "// Level \"0\" lost to the first boss: the course as level0_course plays it, through both arenas\n"
            "// and the boss's introduction; then, when the fight opens (frame %llu), the player stands where the\n"
            "// introduction left him, 3 units in front of the knight, and does nothing. His blows take the\n"
            "// player's last points (frame %llu: the death screen); the level loads again (frame %llu) with the\n"
            "// cover fading away instead of the title, the player back at the start and the knight asleep by\n"
            "// his wall with his bar hidden and full, and nothing stored for Continue.\n"
            "//\n"
            "// Made by tools/level_plan.cpp (level-plan 0 boss-death); regenerate it with the course.\n",
            f(seen.fightOpens), f(seen.playerFalls), f(seen.reloaded));
    }
}

const char* const kLevel1Enemies[] = {"Melee(1)", "Melee(2)", "Melee(3)", "Witch(1)",
                                      "Witch(2)", "Melee(4)", "Witch(3)"};

// ---- level "1" ----

/// The frame the boss's `n`th life ran out, or 0.
std::uint64_t down(const Seen& seen, std::size_t n) { return n < seen.bossDown.size() ? seen.bossDown[n] : 0; }

/// The stages of the boss's director, each a few frames after it began.
void writeStages(const Seen& seen, const char* boss) {
    for (const auto& [stage, frame] : seen.stages)
        std::printf(
            "{\"expect\": \"field\", \"object\": \"%s\", \"component\": \"BossData\", \"field\": \"curStage\", "
            "\"value\": %d, \"frame\": %llu}\n",
            boss, stage, static_cast<unsigned long long>(frame + 5));
}

void writeHeader1(bool course, const Seen& seen) {
    const auto f = [](std::uint64_t frame) { return static_cast<unsigned long long>(frame); };
    if (course) {
        std::printf(
            "// Level \"1\" from the start to the load of level \"2\", on the keyboard, fighting through its three\n"
            "// arenas and boss 1. Made by tools/level_plan.cpp (level-plan 1 course), whose plan it plays: run\n"
            "// right past the wave's lesson (the trigger behind it switches the red sky on), jump onto the\n"
            "// chasm's slab and over the rest, up the two steps onto the mesa, drop into Arena 2, jump the gap;\n"
            "// in each arena step up to the nearest enemy, break its defence with special combos, cut it down\n"
            "// with simple ones, and glide through a blow seen coming. Whenever the sky is nearly red the player\n"
            "// starts no combo, and he glides through each wave as it reaches him: %d waves from frame %llu,\n"
            "// %d of them costing a point. The boss arena's introduction walks him in; the fight opens at\n"
            "// frame %llu. The reaper's first life runs out at frame %llu and he rises again in his rage;\n"
            "// his second at frame %llu (the player on %d HP), and the player presses the quick-time prompt\n"
            "// (shown at frame %llu) with Enter at frame %llu: the finish, and level \"2\".\n"
            "//\n",
            seen.waves, f(seen.firstWave), seen.wavesHit, f(seen.fightOpens), f(down(seen, 0)), f(down(seen, 1)),
            seen.hpAtLastDown, f(seen.quickTime), f(seen.pressed));
        writeRegenerateNote();
    } else {
        std::printf(
            "// Level \"1\" lost at boss 1's finish: the course as level1_course plays it, through the three\n"
            "// arenas, the waves and the fight (open at frame %llu); when the quick-time prompt shows (frame\n"
            "// %llu) the player lets it pass. The death screen follows (frame %llu) and the level loads again\n"
            "// (frame %llu), the player back at the start and nothing stored for Continue.\n"
            "//\n"
            "// Made by tools/level_plan.cpp (level-plan 1 qte-miss); regenerate it with the course.\n",
            f(seen.fightOpens), f(seen.quickTime), f(seen.playerFalls), f(seen.reloaded));
    }
}

void writeInputs1(const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    const auto fell = [&](const char* name) { return seen.fell.count(name) ? seen.fell.at(name) : 0; };
    const std::uint64_t arenaOne = fell("Melee(2)"), arenaTwo = fell("Witch(1)"), arenaThree = fell("Witch(3)");
    int part = 0;
    for (const auto& [frame, line] : inputLines(record)) {
        const int now = frame <= arenaOne                           ? 0
                        : frame <= arenaTwo                         ? 1
                        : frame <= arenaThree                       ? 2
                        : frame < seen.fightOpens                   ? 3
                        : !seen.quickTime || frame < seen.quickTime ? 4
                                                                    : 5;
        static const char* const titles[] = {
            "// The lesson passed by, the sky switched on; Arena 1: the two brutes.",
            "// Arena 1 is clear: the chasm and its slab, the climb onto the mesa, the drop into Arena 2; its "
            "brute and its witch.",
            "// Arena 2 is clear: the gap, the HP points; Arena 3: a witch, a brute and a witch.",
            "// Arena 3 is clear: the boss arena and its introduction.",
            "// The fight with boss 1.",
            "// The quick-time prompt."};
        for (; part <= now; ++part) std::printf("%s\n", titles[part]);
        std::printf("%s\n", line.c_str());
    }
}

void writeCourseOutcomes1(const Seen& seen) {
    const unsigned long long opens = seen.fightOpens;
    std::printf(
        "// The lesson's mark is passed by: the sky's trigger has switched the script on, and the first wave\n"
        "// crosses the screen.\n"
        "{\"expect\": \"object\", \"object\": \"Sky Trigger\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"AttackWave(Clone)\", \"frame\": %llu}\n",
        static_cast<unsigned long long>(seen.firstWave), static_cast<unsigned long long>(seen.firstWave + 5));
    std::printf("// The camera frames the enemy being fought.\n");
    for (const char* name : {"Melee(1)", "Witch(1)", "Witch(2)", "Melee(4)", "Witch(3)"})
        std::printf(
            "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
            "\"enemyTarget\", \"value\": \"%s\", \"frame\": %s}\n",
            name, frameOf(seen.framed, name, 5).c_str());
    writeEveryEnemyFell(seen, kLevel1Enemies,
                        {"Arena 1a", "Arena 1b", "Arena 2a", "Arena 2b", "Arena 3a", "Arena 3b", "Arena 3c"},
                        opens - 300);
    std::printf(
        "// Over the chasm, up on the mesa, over the gap, into the boss arena.\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 69}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"y\", \"op\": \">\", \"value\": 5}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 164}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 225}\n"
        "// The fight opens: the boss's bar and the HUD shown, the gate up, the camera framing him.\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss Gate\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", \"value\": \"Boss1\", \"frame\": %llu}\n",
        opens + 30, opens + 30, opens + 30);
    std::printf(
        "// His two lives, the rage between them and the finish: his director's stages as they come, the\n"
        "// quick-time prompt shown and pressed.\n");
    writeStages(seen, "Boss1");
    std::printf(
        "{\"expect\": \"object\", \"object\": \"Boss1Finish/Prompt\", \"active\": true, \"frame\": %llu}\n"
        "// Still the same life when he falls for good, and level \"2\" stored and loaded.\n"
        "{\"expect\": \"field\", \"object\": \"HUD/Stats/Bars/HP\", \"component\": \"PlayerHPManager\", \"field\": "
        "\"HP\", \"op\": \">\", \"value\": 0, \"frame\": %llu}\n"
        "{\"expect\": \"scene\", \"name\": \"2\", \"when\": \"end\"}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"2\", \"when\": \"end\"}\n",
        // The plan saw the prompt before the frame of its press, which hides it.
        static_cast<unsigned long long>(seen.quickTime - 1), static_cast<unsigned long long>(down(seen, 1) - 5));
}

void writeFailOutcomes1(const Seen& seen) {
    const unsigned long long shown = seen.fightOpens + 30, back = seen.reloaded + 60;
    std::printf(
        "// The fight opens.\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", \"value\": \"Boss1\", \"frame\": %llu}\n"
        "// The quick-time prompt shows and is let pass: the death screen marks the reload as one after a\n"
        "// death.\n"
        "{\"expect\": \"object\", \"object\": \"Boss1Finish/Prompt\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"setting\", \"key\": \"Death\", \"value\": 1, \"when\": \"any\"}\n"
        "// Level \"1\" again, from the start, its sky idle, and no level stored.\n"
        "{\"expect\": \"scene\", \"name\": \"1\", \"when\": \"end\"}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \"<\", \"value\": 5, \"when\": "
        "\"end\"}\n"
        "{\"expect\": \"object\", \"object\": \"Sky Trigger\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"\"}\n",
        shown, static_cast<unsigned long long>(seen.quickTime + 2), back);
}

// ---- level "2" ----

const char* const kLevel2Enemies[] = {"Melee(1)", "Archer(1)", "Archer(2)", "Witch(1)",
                                      "Melee(2)", "Witch(2)",  "Melee(3)",  "Archer(3)"};

void writeHeader2(bool course, const Seen& seen) {
    const auto f = [](std::uint64_t frame) { return static_cast<unsigned long long>(frame); };
    if (course) {
        std::printf(
            "// Level \"2\" from the shore to the load of level \"3\", on the keyboard, fighting through its three\n"
            "// arenas and boss 2. Made by tools/level_plan.cpp (level-plan 2 course), whose plan it plays: run\n"
            "// right along the boardwalk and jump its two breaks, fight Arena 1's brute and the archer on his\n"
            "// shelf, jump to the stump and on to the causeway, glide under the fallen trunk over the channel\n"
            "// (a jump there strikes the trunk), up the shrine's step and terrace, drop into Arena 2 between\n"
            "// its archer and its witch, jump the last water's two breaks past the HP points, and fight Arena\n"
            "// 3's brutes, witch and archer; in each arena step up to the nearest enemy, break its defence\n"
            "// with special combos, cut it down with simple ones, and glide through a blow seen coming. The\n"
            "// boss arena's introduction walks him in: the minion, the falling body, the rocks, the colossus's\n"
            "// rise; the fight opens at frame %llu (the player on %d HP). Simple combos from close in, the only\n"
            "// strikes that hurt him, take his last point at frame %llu (the player on %d HP): his defeat scene\n"
            "// sinks him into the marsh, and level \"3\" loads.\n"
            "//\n",
            f(seen.fightOpens), seen.hpAtFightOpens, f(seen.bossFalls), seen.hpAtBossFall);
        writeRegenerateNote();
    } else {
        std::printf(
            "// Level \"2\" lost to boss 2: the course as level2_course plays it, through the three arenas, then\n"
            "// the player stands before the colossus (the fight open at frame %llu) and strikes no blow, taking\n"
            "// his claw, geysers and stones until he falls (frame %llu); the death screen, and the level loads\n"
            "// again (frame %llu), the player back at the start and nothing stored for Continue.\n"
            "//\n"
            "// Made by tools/level_plan.cpp (level-plan 2 boss-death); regenerate it with the course.\n",
            f(seen.fightOpens), f(seen.playerFalls), f(seen.reloaded));
    }
}

void writeInputs2(const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    const auto fell = [&](const char* name) { return seen.fell.count(name) ? seen.fell.at(name) : 0; };
    const std::uint64_t arenaOne = std::max(fell("Melee(1)"), fell("Archer(1)"));
    const std::uint64_t arenaTwo = std::max(fell("Archer(2)"), fell("Witch(1)"));
    int part = 0;
    for (const auto& [frame, line] : inputLines(record)) {
        const int now = frame <= arenaOne ? 0 : frame <= arenaTwo ? 1 : frame < seen.fightOpens ? 2 : 3;
        static const char* const titles[] = {
            "// The boardwalk and its two breaks; Arena 1: the brute and the archer on his shelf.",
            "// Arena 1 is clear: the stump, the causeway, the glide under the trunk, the shrine's terrace and "
            "the drop into Arena 2; its archer and its witch.",
            "// Arena 2 is clear: the last water and its HP points; Arena 3: a brute, a witch, a brute and an "
            "archer; the boss arena and its introduction.",
            "// The fight with the colossus."};
        for (; part <= now; ++part) std::printf("%s\n", titles[part]);
        std::printf("%s\n", line.c_str());
    }
}

/// The camera framing each enemy that the plan saw framed, a few frames on.
void writeFramed(const Seen& seen, const char* const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (seen.framed.count(names[i]))
            std::printf(
                "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
                "\"enemyTarget\", \"value\": \"%s\", \"frame\": %s}\n",
                names[i], frameOf(seen.framed, names[i], 5).c_str());
}

void writeCourseOutcomes2(const Seen& seen) {
    const unsigned long long opens = seen.fightOpens, falls = seen.bossFalls;
    std::printf("// The camera frames the enemy being fought.\n");
    writeFramed(seen, kLevel2Enemies, std::size(kLevel2Enemies));
    writeEveryEnemyFell(
        seen, kLevel2Enemies,
        {"Arena 1a", "Arena 1b", "Arena 2a", "Arena 2b", "Arena 3a", "Arena 3b", "Arena 3c", "Arena 3d"}, opens - 300);
    std::printf(
        "// Over the boardwalk's breaks, up on the causeway, over the channel, up on the terrace, over the\n"
        "// last water, into the boss arena.\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 41}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"y\", \"op\": \">\", \"value\": 1}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 102.5}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"y\", \"op\": \">\", \"value\": 3.4}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 189}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 245}\n"
        "// The introduction hides the HUD while the minion, the falling body and the rocks play; the\n"
        "// colossus's HP row stays off.\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss2/Body/HPBar\", \"active\": false, \"frame\": %llu}\n"
        "// The fight opens: his HP row and the HUD shown, the gate up, his brain awake, the camera framing him.\n"
        "{\"expect\": \"object\", \"object\": \"Boss2/Body/HPBar\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss Gate\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", \"value\": \"Boss2\", \"frame\": %llu}\n",
        opens - 100, opens - 100, opens + 30, opens + 30, opens + 30, opens + 30);
    std::printf(
        "// Still the same life when his last point goes; his defeat scene takes over: his points spent,\n"
        "// its stage started, the HUD hidden.\n"
        "{\"expect\": \"field\", \"object\": \"HUD/Stats/Bars/HP\", \"component\": \"PlayerHPManager\", \"field\": "
        "\"HP\", \"op\": \">\", \"value\": 0, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Boss2\", \"component\": \"Boss2HPManager\", \"field\": "
        "\"HPPoints\", \"op\": \"<=\", \"value\": 0, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Boss2\", \"component\": \"BossData\", \"field\": \"started\", "
        "\"value\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "// Level \"3\" is loaded at the end, and stored as the level to continue at.\n"
        "{\"expect\": \"scene\", \"name\": \"3\", \"when\": \"end\"}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"3\", \"when\": \"end\"}\n",
        falls - 5, falls + 30, falls + 30, falls + 30);
}

void writeDeathOutcomes2(const Seen& seen) {
    const unsigned long long shown = seen.fightOpens + 30, back = seen.reloaded + 60;
    std::printf(
        "// The fight opens.\n"
        "{\"expect\": \"object\", \"object\": \"Boss2/Body/HPBar\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", \"value\": \"Boss2\", \"frame\": %llu}\n"
        "// The player falls to the colossus: the death screen marks the reload as one after a death.\n"
        "{\"expect\": \"setting\", \"key\": \"Death\", \"value\": 1, \"when\": \"any\"}\n"
        "// Level \"2\" again from the start, the colossus under the marsh with every point and his row off,\n"
        "// and no level stored.\n"
        "{\"expect\": \"scene\", \"name\": \"2\", \"when\": \"end\"}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \"<\", \"value\": 5, \"when\": "
        "\"end\"}\n"
        "{\"expect\": \"object\", \"object\": \"Boss2/Body/HPBar\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Boss2\", \"component\": \"Boss2HPManager\", \"field\": "
        "\"HPPoints\", \"value\": %d, \"frame\": %llu}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"\"}\n",
        shown, shown, back, seen.bossStartHP, back);
}

// ---- level "3" ----

const char* const kLevel3Enemies[] = {"Melee(1)", "Archer(1)", "Witch(1)", "Melee(2)", "Archer(2)",
                                      "Melee(3)", "Witch(2)",  "Melee(4)", "Archer(3)"};

void writeRewindStory(const Seen& seen) {
    const auto f = [](std::uint64_t frame) { return static_cast<unsigned long long>(frame); };
    std::printf(
        "// Past Arena 2 he misses the jump onto the sunken dial's first slab on purpose and falls into\n"
        "// its sand (frame %llu, at x %.1f on %d HP): time runs back, and he stands again at x %.1f on %d\n"
        "// HP (frame %llu)",
        f(seen.rewinds.empty() ? 0 : seen.rewinds[0]), seen.rewindFrom, seen.hpBeforeRewind, seen.rewindTo,
        seen.hpAfterRewind, f(seen.rewindEnds));
    for (const Seen::Back& b : seen.back)
        std::printf(", %s back in %s with %d HP and %d defence", b.name.c_str(), b.arena.c_str(), b.hp, b.def);
    std::printf(".\n");
}

void writeHeader3(bool course, const Seen& seen) {
    const auto f = [](std::uint64_t frame) { return static_cast<unsigned long long>(frame); };
    if (course) {
        std::printf(
            "// Level \"3\" from the bluff to the load of level \"4\", on the keyboard, fighting through its three\n"
            "// arenas and boss 3, with a rewind on the way. Made by tools/level_plan.cpp (level-plan 3 course),\n"
            "// whose plan it plays: run right past the wave's lesson (the trigger behind it switches the white\n"
            "// sky and its recorder on), jump the first crack, fight Arena 1's brute and the archer on the\n"
            "// sundial's ledge, jump the hourglass chasm, climb the step and the terrace and drop into Arena 2\n"
            "// beside its witch; in each arena step up to the nearest enemy, break its defence with special\n"
            "// combos, cut it down with simple ones, and glide through a blow seen coming. Whenever the sky\n"
            "// brightens he starts no combo, and he glides through each wave as it reaches him: %d waves from\n"
            "// frame %llu, %d of them costing a point.\n",
            seen.waves, f(seen.firstWave), seen.wavesHit);
        writeRewindStory(seen);
        std::printf(
            "// He fights whoever came back, jumps the slabs over the sunken dial, glides under the toppled clock\n"
            "// tower and fights Arena 3. The boss arena's introduction walks him in and the Hour-Keeper\n"
            "// descends; the fight opens at frame %llu (the player on %d HP), and his last point goes at\n"
            "// frame %llu (the player on %d HP): his defeat scene, and level \"4\".\n"
            "//\n",
            f(seen.fightOpens), seen.hpAtFightOpens, f(seen.bossFalls), seen.hpAtBossFall);
        writeRegenerateNote();
    } else {
        std::printf(
            "// Level \"3\"'s rewind brings back what it undoes: the course as level3_course plays it, through\n"
            "// the lesson and the first two arenas, with the recorder switched on by the white sky, except\n"
            "// that he stands still for %d frames past the sky's trigger: the recorder starts over every ten\n"
            "// seconds, and the tool tries waits in turn until the history at the fall holds a kill.\n",
            seen.waited);
        writeRewindStory(seen);
        std::printf(
            "// The overlay shows and the HUD hides while time runs back; then the HUD is back, the overlay\n"
            "// gone, and the enemy killed inside the recorded window stands in his arena again with his\n"
            "// points and defence as they were.\n"
            "//\n"
            "// Made by tools/level_plan.cpp (level-plan 3 rewind); regenerate it with the course.\n");
    }
}

void writeInputs3(const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    int part = 0;
    for (const auto& [frame, line] : inputLines(record)) {
        const int now = !seen.rewindEnds || frame < seen.rewindEnds   ? 0
                        : !seen.fightOpens || frame < seen.fightOpens ? 1
                                                                      : 2;
        static const char* const titles[] = {
            "// The lesson, the first crack; Arena 1: the brute and the archer on the ledge; the hourglass chasm, "
            "the climb, the drop into Arena 2: its witch, brute and archer; the fall into the sunken dial's sand.",
            "// Rewound: whoever came back, the slabs over the sunken dial, the HP points, the glide under the "
            "toppled tower; Arena 3: two brutes, a witch and an archer; the boss arena and its introduction.",
            "// The fight with the Hour-Keeper."};
        for (; part <= now; ++part) std::printf("%s\n", titles[part]);
        std::printf("%s\n", line.c_str());
    }
}

void writeRewindOutcomes(const Seen& seen) {
    const unsigned long long during = seen.rewinds.empty() ? 0 : seen.rewinds[0] + 10, after = seen.rewindEnds + 10;
    std::printf(
        "// While time runs back: the overlay shown, the HUD hidden. After it: the HUD back (a player on a\n"
        "// phone needs his buttons), the overlay gone, the player back on the ground before the chasm.\n"
        "{\"expect\": \"object\", \"object\": \"RewindScreen\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"RewindScreen\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \"<\", \"value\": %.1f, "
        "\"frame\": %llu}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"y\", \"op\": \">\", \"value\": -0.5, "
        "\"frame\": %llu}\n",
        during, during, after, after, seen.rewindFrom - 1.0f, after, after);
    for (const Seen::Back& b : seen.back)
        std::printf(
            "{\"expect\": \"field\", \"object\": \"%s/Hit\", \"component\": \"EnemyHPManager\", \"field\": "
            "\"HPPoints\", \"value\": %d, \"frame\": %llu}\n"
            "{\"expect\": \"field\", \"object\": \"%s/Hit\", \"component\": \"EnemyHPManager\", \"field\": "
            "\"DefPoints\", \"value\": %d, \"frame\": %llu}\n"
            "{\"expect\": \"field\", \"object\": \"%s\", \"component\": \"EnemyData\", \"field\": \"place\", "
            "\"value\": \"%s\", \"frame\": %llu}\n",
            b.name.c_str(), b.hp, after, b.name.c_str(), b.def, after, b.name.c_str(), b.arena.c_str(), after);
}

void writeCourseOutcomes3(const Seen& seen) {
    const unsigned long long opens = seen.fightOpens, falls = seen.bossFalls;
    std::printf(
        "// The lesson's mark is passed by: the sky's trigger has switched the script on, and the first wave\n"
        "// crosses the screen.\n"
        "{\"expect\": \"object\", \"object\": \"Sky Trigger\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"AttackWave(Clone)\", \"frame\": %llu}\n",
        static_cast<unsigned long long>(seen.firstWave), static_cast<unsigned long long>(seen.firstWave + 5));
    writeRewindOutcomes(seen);
    std::printf("// The camera frames the enemy being fought.\n");
    writeFramed(seen, kLevel3Enemies, std::size(kLevel3Enemies));
    writeEveryEnemyFell(
        seen, kLevel3Enemies,
        {"Arena 1a", "Arena 1b", "Arena 2a", "Arena 2b", "Arena 2c", "Arena 3a", "Arena 3b", "Arena 3c", "Arena 3d"},
        opens - 300);
    std::printf(
        "// Over the hourglass chasm, up on the terrace, over the sunken dial, under the toppled tower,\n"
        "// into the boss arena.\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 66.5}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"y\", \"op\": \">\", \"value\": 3.4}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 151.5}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 175}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 233}\n"
        "// The introduction switches the recorder off and hides the HUD while the Hour-Keeper descends.\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss3/Hit\", \"active\": false, \"frame\": %llu}\n"
        "// The fight opens: his bar and the HUD shown, the gate up, the camera framing him.\n"
        "{\"expect\": \"object\", \"object\": \"Boss3/Hit\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss Gate\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", \"value\": \"Boss3\", \"frame\": %llu}\n",
        opens - 100, opens - 100, opens + 30, opens + 30, opens + 30, opens + 30);
    std::printf(
        "// Still the same life when his last point goes; his defeat scene takes over: its stage started,\n"
        "// the HUD hidden, the backdrop shown.\n"
        "{\"expect\": \"field\", \"object\": \"HUD/Stats/Bars/HP\", \"component\": \"PlayerHPManager\", \"field\": "
        "\"HP\", \"op\": \">\", \"value\": 0, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Boss3\", \"component\": \"BossData\", \"field\": \"started\", "
        "\"value\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "// Level \"4\" is loaded at the end, and stored as the level to continue at.\n"
        "{\"expect\": \"scene\", \"name\": \"4\", \"when\": \"end\"}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"4\", \"when\": \"end\"}\n",
        falls - 5, falls + 30, falls + 30);
}

// ---- level "4" ----

const char* const kLevel4Enemies[] = {"Melee(1)", "Melee(2)", "Witch(1)",  "Melee(3)", "Archer(1)",
                                      "Melee(4)", "Witch(2)", "Archer(2)", "Melee(5)", "Witch(3)"};

/// The frame of the `n`th (from 0) quick-time prompt or press, or 0.
std::uint64_t nth(const std::vector<std::uint64_t>& frames, std::size_t n) { return n < frames.size() ? frames[n] : 0; }

void writeHeader4(bool course, const Seen& seen) {
    const auto f = [](std::uint64_t frame) { return static_cast<unsigned long long>(frame); };
    if (course) {
        std::printf(
            "// Level \"4\" from the bastion to the load of level \"5\", on the keyboard, in the rain, fighting\n"
            "// through its three arenas and boss 4. Made by tools/level_plan.cpp (level-plan 4 course), whose\n"
            "// plan it plays: run right, jump the first chasm, fight Arena 1's two brutes, jump along the\n"
            "// broken bridge's planks, climb the step onto the high wall walk and fight Arena 2 there, drop to\n"
            "// the bastion's ledge and glide through the breach under the fallen hoarding, fight Arena 3's\n"
            "// five, jump the last chasm; the ground waves that burst up along the way are jumped or glided\n"
            "// through (%d of them cost a point); in each arena step up to the nearest enemy, break its\n"
            "// defence with special combos, cut it down with simple ones, and glide through a blow seen\n"
            "// coming. The boss arena's introduction walks him in and the Storm Herald comes in his wind of\n"
            "// crows; the fight opens at frame %llu (the player on %d HP), his last point goes at frame %llu\n"
            "// (the player on %d HP), and the player presses both quick-time windows with Enter as their\n"
            "// prompts show (frames %llu and %llu): the finish, and level \"5\".\n"
            "//\n",
            seen.hazardsHit, f(seen.fightOpens), seen.hpAtFightOpens, f(seen.bossFalls), seen.hpAtBossFall,
            f(nth(seen.presses, 0)), f(nth(seen.presses, 1)));
        writeRegenerateNote();
    } else {
        std::printf(
            "// Level \"4\" lost at boss 4's finish: the course as level4_course plays it, through the three\n"
            "// arenas and the fight (open at frame %llu); the first quick-time window is pressed (frame %llu),\n"
            "// the second prompt (shown at frame %llu) is let pass: the player falls in the cinematic, the\n"
            "// finish's stage is hidden, the death screen follows (frame %llu) and the level loads again\n"
            "// (frame %llu), the player back at the start and nothing stored for Continue.\n"
            "//\n"
            "// Made by tools/level_plan.cpp (level-plan 4 qte-miss); regenerate it with the course.\n",
            f(seen.fightOpens), f(nth(seen.presses, 0)), f(nth(seen.prompts, 1)), f(seen.playerFalls),
            f(seen.reloaded));
    }
}

void writeInputs4(const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    const auto fell = [&](const char* name) { return seen.fell.count(name) ? seen.fell.at(name) : 0; };
    const std::uint64_t arenaOne = std::max(fell("Melee(1)"), fell("Melee(2)"));
    const std::uint64_t arenaTwo = std::max({fell("Witch(1)"), fell("Melee(3)"), fell("Archer(1)")});
    int part = 0;
    for (const auto& [frame, line] : inputLines(record)) {
        const int now = frame <= arenaOne                                 ? 0
                        : frame <= arenaTwo                               ? 1
                        : !seen.fightOpens || frame < seen.fightOpens     ? 2
                        : seen.prompts.empty() || frame < seen.prompts[0] ? 3
                                                                          : 4;
        static const char* const titles[] = {
            "// The first chasm; Arena 1: the two brutes.",
            "// Arena 1 is clear: the broken bridge, the climb onto the wall walk; Arena 2: the witch, the "
            "brute and the archer on his tower.",
            "// Arena 2 is clear: the drop to the bastion, the glide through the breach, the ground waves; "
            "Arena 3: two brutes, two witches and an archer; the last chasm, the boss arena and its introduction.",
            "// The fight with the Storm Herald.", "// The quick-time windows."};
        for (; part <= now; ++part) std::printf("%s\n", titles[part]);
        std::printf("%s\n", line.c_str());
    }
}

void writeCourseOutcomes4(const Seen& seen) {
    const unsigned long long opens = seen.fightOpens, falls = seen.bossFalls;
    std::printf("// The camera frames the enemy being fought.\n");
    writeFramed(seen, kLevel4Enemies, std::size(kLevel4Enemies));
    writeEveryEnemyFell(seen, kLevel4Enemies,
                        {"Arena 1a", "Arena 1b", "Arena 2a", "Arena 2b", "Arena 2c", "Arena 3a", "Arena 3b", "Arena 3c",
                         "Arena 3d", "Arena 3e"},
                        opens - 300);
    std::printf(
        "// Over the first chasm, along the bridge, up on the wall walk, through the breach, over the\n"
        "// last chasm, into the boss arena.\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 26}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 81.5}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"y\", \"op\": \">\", \"value\": 3.4}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 160.5}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \">\", \"value\": 236.5}\n"
        "// The introduction hides the HUD and his bar while he comes.\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss4/Hit\", \"active\": false, \"frame\": %llu}\n"
        "// The fight opens: his bar and the HUD shown, the gate up, the camera framing him.\n"
        "{\"expect\": \"object\", \"object\": \"Boss4/Hit\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss Gate\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", \"value\": \"Boss4\", \"frame\": %llu}\n",
        opens - 100, opens - 100, opens + 30, opens + 30, opens + 30, opens + 30);
    std::printf(
        "// Still the same life when his last point goes; his finish takes over: the thunder stopped, the\n"
        "// HUD hidden, both prompts shown and pressed.\n"
        "{\"expect\": \"field\", \"object\": \"HUD/Stats/Bars/HP\", \"component\": \"PlayerHPManager\", \"field\": "
        "\"HP\", \"op\": \">\", \"value\": 0, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Sky_Block\", \"component\": \"Level4Thunder\", \"field\": "
        "\"StopThunder\", \"value\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"HUD/DPad\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss4Finish/Prompt\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss4Finish/Prompt\", \"active\": true, \"frame\": %llu}\n"
        "// Level \"5\" is loaded at the end, and stored as the level to continue at.\n"
        "{\"expect\": \"scene\", \"name\": \"5\", \"when\": \"end\"}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"5\", \"when\": \"end\"}\n",
        falls - 5, falls + 30, falls + 30, static_cast<unsigned long long>(nth(seen.presses, 0) - 1),
        static_cast<unsigned long long>(nth(seen.presses, 1) - 1));
}

void writeFailOutcomes4(const Seen& seen) {
    const unsigned long long shown = seen.fightOpens + 30, back = seen.reloaded + 60;
    std::printf(
        "// The fight opens.\n"
        "{\"expect\": \"field\", \"object\": \"Camera\", \"component\": \"CameraMovement\", \"field\": "
        "\"enemyTarget\", \"value\": \"Boss4\", \"frame\": %llu}\n"
        "// The first prompt is pressed, the second shows and is let pass: the finish's stage hidden, and\n"
        "// the death screen marks the reload as one after a death.\n"
        "{\"expect\": \"object\", \"object\": \"Boss4Finish/Prompt\", \"active\": true, \"frame\": %llu}\n"
        "{\"expect\": \"object\", \"object\": \"Boss4Finish/Stage\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"setting\", \"key\": \"Death\", \"value\": 1, \"when\": \"any\"}\n"
        "// Level \"4\" again, from the start, the Storm Herald unseen with every point, and no level stored.\n"
        "{\"expect\": \"scene\", \"name\": \"4\", \"when\": \"end\"}\n"
        "{\"expect\": \"position\", \"object\": \"Player\", \"axis\": \"x\", \"op\": \"<\", \"value\": 5, \"when\": "
        "\"end\"}\n"
        "{\"expect\": \"object\", \"object\": \"Boss4/Hit\", \"active\": false, \"frame\": %llu}\n"
        "{\"expect\": \"field\", \"object\": \"Boss4/Hit\", \"component\": \"EnemyHPManager\", \"field\": "
        "\"HPPoints\", \"value\": %d, \"frame\": %llu}\n"
        "{\"expect\": \"setting\", \"key\": \"LastLevel\", \"value\": \"\"}\n",
        shown, static_cast<unsigned long long>(nth(seen.prompts, 1) + 2),
        static_cast<unsigned long long>(seen.playerFalls), back, seen.bossStartHP, back);
}

const Course kLevel0{
    .scene = "0",
    .next = "1",
    .failMode = "boss-death",
    .jumps = {58.92f, 76.2f, 131.3f},      // the first gap, onto the slab, the second gap
    .highJumps = {{80.54f, 82.0f, 2.0f}},  // from the slab onto the ledge
    .glides = {160.46f},                   // through the ruins
    .bossArenaStart = 199.0f,
    .bossArenaEnd = 229.0f,
    .gaps = {{58.5f, 65.0f}, {131.0f, 137.5f}},
    .enemies = {std::begin(kLevel0Enemies), std::end(kLevel0Enemies)},
    .boss = "Boss0",
    .sky = Sky::Calm,
    .quickTimePrompt = nullptr,
    .bossGlideReach = 3.6f,
    .bossBackOff = false,
    .writeHeader = writeHeader0,
    .writeInputs = writeInputs0,
    .writeCourseOutcomes = writeCourseOutcomes0,
    .writeFailOutcomes = writeDeathOutcomes0,
};

const Course kLevel1{
    .scene = "1",
    .next = "2",
    .failMode = "qte-miss",
    .jumps = {59.3f, 158.9f},               // onto the chasm's slab, over the gap
    .highJumps = {{65.3f, 66.5f, 0.4f},     // from the slab over the rest of the chasm
                  {90.3f, 92.0f, -1.0f},    // onto the first step,
                  {98.3f, 100.0f, 1.5f},    // the second
                  {106.3f, 108.0f, 3.3f}},  // and the mesa
    .glides = {},
    .bossArenaStart = 220.0f,
    .bossArenaEnd = 250.0f,
    .gaps = {{59.5f, 70.0f}, {159.5f, 165.5f}},
    .enemies = {std::begin(kLevel1Enemies), std::end(kLevel1Enemies)},
    .boss = "Boss1",
    .sky = Sky::Reddening,
    .quickTimePrompt = "Boss1Finish/Prompt",
    .bossGlideReach = 3.0f,  // his rush carries him about 3 units: a glide from further lands in it
    .bossBackOff = true,
    .writeHeader = writeHeader1,
    .writeInputs = writeInputs1,
    .writeCourseOutcomes = writeCourseOutcomes1,
    .writeFailOutcomes = writeFailOutcomes1,
};

const Course kLevel2{
    .scene = "2",
    .next = "3",
    .failMode = "boss-death",
    .jumps = {25.3f, 36.3f, 77.3f, 169.3f, 185.3f},  // the boardwalk's breaks, onto the stump, the last water's
    .highJumps = {{83.8f, 84.5f, 0.4f},              // from the stump onto the causeway,
                  {116.3f, 118.0f, -1.0f},           // onto the shrine's step
                  {122.3f, 124.0f, 1.5f}},           // and its terrace
    .glides = {97.0f},                               // from the causeway under the trunk
    .bossArenaStart = 242.0f,
    .bossArenaEnd = 272.0f,
    .gaps = {{25.5f, 29.5f},
             {36.5f, 41.0f},
             {77.5f, 82.0f},
             {84.0f, 88.0f},
             {97.5f, 102.5f},
             {169.5f, 174.0f},
             {185.5f, 189.5f}},
    .enemies = {std::begin(kLevel2Enemies), std::end(kLevel2Enemies)},
    .boss = "Boss2",
    .sky = Sky::Calm,
    .quickTimePrompt = nullptr,
    .bossGlideReach = 0.0f,  // his geysers and stones come from everywhere: no glide helps
    .bossBackOff = false,
    .bossClose = 1.8f,  // his hit area reaches 2.5 units either side of him
    .writeHeader = writeHeader2,
    .writeInputs = writeInputs2,
    .writeCourseOutcomes = writeCourseOutcomes2,
    .writeFailOutcomes = writeDeathOutcomes2,
};

const Course kLevel3{
    .scene = "3",
    .next = "4",
    .failMode = "rewind",
    .jumps = {23.3f, 61.3f, 137.4f,
              160.4f},                      // the first crack, the hourglass chasm, onto the dial's first slab, the rim
    .highJumps = {{82.6f, 84.0f, -1.0f},    // onto the step,
                  {88.6f, 90.0f, 1.5f},     // the terrace,
                  {142.4f, 143.0f, 0.6f},   // from the first slab to the second
                  {147.4f, 148.0f, 1.2f}},  // and on to the far shore
    .glides = {169.0f},                     // from the rim under the toppled tower
    .bossArenaStart = 230.0f,
    .bossArenaEnd = 260.0f,
    .gaps = {{23.5f, 28.0f}, {61.5f, 66.5f}, {137.5f, 151.5f}, {169.5f, 174.5f}},
    .enemies = {std::begin(kLevel3Enemies), std::end(kLevel3Enemies)},
    .boss = "Boss3",
    .sky = Sky::Brightening,
    .quickTimePrompt = nullptr,
    .bossGlideReach = 3.0f,
    .bossBackOff = true,
    .rewindFall = 137.4f,  // the sunken dial, a few seconds after Arena 2's last enemy falls
    .waitAt = 18.0f,
    .writeHeader = writeHeader3,
    .writeInputs = writeInputs3,
    .writeCourseOutcomes = writeCourseOutcomes3,
    .writeFailOutcomes = writeRewindOutcomes,
};

const Course kLevel4{
    .scene = "4",
    .next = "5",
    .failMode = "qte-miss",
    .jumps = {21.3f, 61.3f, 231.3f},        // the first chasm, onto the bridge's first plank, the last chasm
    .highJumps = {{66.8f, 67.5f, 0.2f},     // from plank to plank,
                  {72.3f, 73.0f, 0.7f},     // the highest,
                  {77.8f, 78.5f, 0.2f},     // off the bridge,
                  {110.6f, 112.0f, -1.0f},  // onto the step
                  {116.6f, 118.0f, 1.5f}},  // and the wall walk
    .glides = {155.0f},                     // from the bastion's ledge through the breach
    .bossArenaStart = 246.0f,
    .bossArenaEnd = 280.0f,
    .gaps = {{21.5f, 26.0f}, {61.5f, 81.5f}, {156.0f, 160.5f}, {231.5f, 236.5f}},
    .enemies = {std::begin(kLevel4Enemies), std::end(kLevel4Enemies)},
    .boss = "Boss4",
    .sky = Sky::Calm,
    .quickTimePrompt = "Boss4Finish/Prompt",
    .groundWaves = true,
    .missedWindow = 2,
    .bossGlideReach = 3.0f,
    .bossBackOff = true,
    .writeHeader = writeHeader4,
    .writeInputs = writeInputs4,
    .writeCourseOutcomes = writeCourseOutcomes4,
    .writeFailOutcomes = writeFailOutcomes4,
};

void writeReplay(const Course& c, bool course, const Seen& seen, const std::map<std::uint64_t, unsigned long>& record) {
    engine::ReplayHeader header;
    header.version = 1;
    header.scene = c.scene;
    header.seed = kSeed;
    header.dt = kDt;
    std::printf("%s\n", engine::replayHeaderLine(header).c_str());
    c.writeHeader(course, seen);
    c.writeInputs(seen, record);
    if (course) c.writeCourseOutcomes(seen);
    else c.writeFailOutcomes(seen);
    std::printf("%s\n", engine::replayEndLine(seen.end).c_str());
}

int run(const Course& c, bool course, const std::filesystem::path& content, const std::filesystem::path& settings);

}  // namespace

int main(int argc, char** argv) {
    const std::string level = argc >= 2 ? argv[1] : "", mode = argc >= 3 ? argv[2] : "";
    const Course* c = level == "0"   ? &kLevel0
                      : level == "1" ? &kLevel1
                      : level == "2" ? &kLevel2
                      : level == "3" ? &kLevel3
                      : level == "4" ? &kLevel4
                                     : nullptr;
    if (!c || (mode != "course" && mode != c->failMode) || argc > 4) {
        std::fprintf(stderr,
                     "usage: level-plan 0 course|boss-death [CONTENT_DIR] > FILE.replay\n"
                     "       level-plan 1 course|qte-miss [CONTENT_DIR] > FILE.replay\n"
                     "       level-plan 2 course|boss-death [CONTENT_DIR] > FILE.replay\n"
                     "       level-plan 3 course|rewind [CONTENT_DIR] > FILE.replay\n"
                     "       level-plan 4 course|qte-miss [CONTENT_DIR] > FILE.replay\n");
        return 2;
    }
    const bool course = mode == "course";
    // Fresh settings, as CI plays the replays with.
    const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("level-plan-" + std::to_string(::getpid()));
    std::filesystem::remove_all(settings);
    const int code = run(*c, course, argc == 4 ? argv[3] : GAME_CONTENT_DIR, settings);
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
    return code;
}

namespace {

/// One run of the plan; the replay it makes is written when `write` says the run shows what it
/// was made for. 0 when written, 1 on an error, 3 when the run did not show it.
int play(const Course& c, bool course, int waitFrames, const std::filesystem::path& content,
         const std::filesystem::path& settings, bool (*write)(const Seen&)) {
    std::filesystem::remove_all(settings);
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
    PlanInput& input = *made;
    engine.addSystem(std::move(made));
    engine::RunOptions options;
    options.headless = true;
    options.dt = kDt;
    options.seed = kSeed;
    options.scene = c.scene;
    engine::addPlatformSystems(engine, options);
    if (engine::ContentErrors art; !engine::loadSceneArt(engine, art) || !engine.loadSceneNow(c.scene)) {
        std::fprintf(stderr, "%s\n", engine::toString(art).c_str());
        return 1;
    }

    Plan plan(engine, input, c, course, waitFrames);
    // LEVEL_PLAN_TRACE=N prints where the player is every N frames, to see where a plan fails;
    // LEVEL_PLAN_UNTIL=N stops the run at frame N and writes what it pressed so far, to look at a
    // moment of a plan that does not reach its end yet.
    const char* traceEvery = std::getenv("LEVEL_PLAN_TRACE");
    const std::uint64_t every = traceEvery ? std::max<std::uint64_t>(1, std::strtoull(traceEvery, nullptr, 10)) : 0;
    const char* until = std::getenv("LEVEL_PLAN_UNTIL");
    const std::uint64_t stopAt = until ? std::strtoull(until, nullptr, 10) : 0;
    std::uint64_t frame = 1;
    for (; frame <= kMaxFrames; ++frame) {
        plan.decide(frame);
        engine.runFrame(kDt);
        if (every && frame % every == 0) plan.trace(frame);
        if (plan.done(frame)) break;
        if (stopAt && frame >= stopAt) {
            plan.seen.end = frame;
            break;
        }
    }
    if (frame > kMaxFrames) {
        std::fprintf(stderr, "level-plan: the plan did not %s within %llu frames\n",
                     course ? "reach the next level" : "lose the level", static_cast<unsigned long long>(kMaxFrames));
        return 1;
    }
    if (!write(plan.seen)) return 3;
    writeReplay(c, course, plan.seen, plan.record);
    return 0;
}

/// The rewind's replay is the one whose rewind brings an enemy back: the shortest wait that gives it.
bool bringsBack(const Seen& seen) { return !seen.back.empty(); }
bool always(const Seen&) { return true; }

int run(const Course& c, bool course, const std::filesystem::path& content, const std::filesystem::path& settings) {
    if (course || !c.rewindFall) return play(c, course, 0, content, settings, always);
    for (int wait = 0; wait <= kLongestWait; wait += kWaitStep)
        if (const int code = play(c, course, wait, content, settings, bringsBack); code != 3) return code;
    std::fprintf(stderr, "level-plan: no wait up to %d frames made the rewind bring an enemy back\n", kLongestWait);
    return 1;
}

}  // namespace
