/*
 * Measures a loaded level's geometry from its colliders' and sprites' bounds, so that the level
 * tests can assert on where a player can get to and what the camera can see. The ground rects from
 * groundTops are meant for the flood fill, which grows outward from the stretch under x 0, and its
 * result feeds the ceiling and walking line checks. The other checks look at breaks in the ground,
 * arena areas and parallax cover. Nothing is kept between calls, so each answer describes the
 * scene as it stands at that moment.
 */
#include "tests/game/level_checks.h"

#include <algorithm>
#include <set>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/death_trigger.h"
#include "game/enemies/enemy_place.h"

namespace level_checks {

using engine::Rect;

std::vector<Rect> groundTops(testing_support::Scenario& s) {
    std::vector<Rect> tops;
    const int layer = s.engine().project().layerIndex("Ground");
    for (engine::BoxCollider2D* box : s.world().findObjectsOfType<engine::BoxCollider2D>()) {
        if (box->gameObject().layer() != layer || box->isTrigger() || !box->gameObject().activeInHierarchy()) continue;
        const Rect r = box->bounds();
        // Ground topped at -1 or lower is the bottom of a chasm, not a place to walk;
        // expectEveryBreakKillsAndHasABottom collects those boxes as its floors.
        if (topOf(r) > -1.0f) tops.push_back(r);
    }
    return tops;
}

// Exactly one stretch must lie under x 0 as the seed, otherwise a failure is recorded and the
// result is empty. The result follows the order of tops, not the order of reaching.
std::vector<Rect> reachedFromTheStart(const std::vector<Rect>& tops,
                                      const std::function<bool(const Rect& from, const Rect& to)>& reaches) {
    std::set<std::size_t> reached;
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (walkingLineAt(tops[i], 0.0f)) reached.insert(i);
    if (reached.size() != 1u) {
        ADD_FAILURE() << reached.size() << " stretches under the start, not one";
        return {};
    }
    // Passes repeat until one adds nothing, because a later stretch may lead back to an earlier
    // one: if 0 reaches only 2, and 2 reaches 1, the first pass adds 2 and the second adds 1.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            if (reached.count(i)) continue;
            for (std::size_t from : reached) {
                if (reaches(tops[from], tops[i])) {
                    reached.insert(i);
                    grew = true;
                    // Once reached, a stretch is not asked about again, so a predicate that counts
                    // its successes counts each stretch at most once.
                    break;
                }
            }
        }
    }
    std::vector<Rect> out;
    for (std::size_t i : reached) out.push_back(tops[i]);
    return out;
}

testing::AssertionResult staysUnder(const std::vector<Rect>& reached, float ceiling) {
    testing::AssertionResult result = testing::AssertionSuccess();
    for (const Rect& r : reached) {
        if (topOf(r) < ceiling) continue;
        // Turned to a failure only once, since a fresh result for each offender would drop the
        // text gathered so far. A top exactly at the ceiling counts as too high.
        if (result) result = testing::AssertionFailure();
        result << "a top at " << topOf(r) << " over x " << r.x << " .. " << r.x + r.width << " is reached; ";
    }
    return result;
}

bool reachesTheWalkingLineAt(const std::vector<Rect>& reached, float x) {
    return std::any_of(reached.begin(), reached.end(), [&](const Rect& r) { return walkingLineAt(r, x); });
}

// glidesNeeded is reset here, then grows by one for each stretch whose first successful link is a
// glide that no jump could replace.
std::vector<Rect> reachedByJumpsAndGlides(const std::vector<Rect>& tops, int& glidesNeeded) {
    const auto overhung = [&](const Rect& a, float from, float to) {
        for (const Rect& r : tops)
            if (r.x < to && r.x + r.width > from && r.y > topOf(a) && r.y < topOf(a) + kJumpClearance) return true;
        return false;
    };
    glidesNeeded = 0;
    return reachedFromTheStart(tops, [&](const Rect& a, const Rect& b) {
        const bool right = b.x >= a.x + a.width;
        // The gap runs left to right whichever side b is on: from a at 0..10 to b at 14 it is
        // 10..14, and to b at -6..-3 it is -3..0. Stretches that overlap in x give a negative
        // width, clamped to 0.
        const float gapFrom = right ? a.x + a.width : b.x + b.width, gapTo = right ? b.x : a.x;
        const float across = std::max(0.0f, gapTo - gapFrom);
        const bool jump = across <= kJumpAcross && topOf(b) - topOf(a) <= kJumpUp && !overhung(a, gapFrom, gapTo);
        // A low roof rules out the jump but not the glide, which instead needs b to lie at least
        // kGlideDrop lower.
        const bool glide = across <= kGlideAcross && topOf(a) - topOf(b) >= kGlideDrop;
        if (!jump && glide) ++glidesNeeded;
        return jump || glide;
    });
}

// Takes tops by value because it filters and sorts them. The number of breaks is returned so that
// a caller can also check that there were some.
int expectEveryBreakKillsAndHasABottom(testing_support::Scenario& s, std::vector<Rect> tops, float overhead) {
    tops.erase(std::remove_if(tops.begin(), tops.end(), [&](const Rect& r) { return r.y > overhead; }), tops.end());
    if (tops.empty()) {
        ADD_FAILURE() << "no ground";
        return 0;
    }
    std::sort(tops.begin(), tops.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    std::vector<Rect> zones;
    for (game::DeathTrigger* trigger : s.world().findObjectsOfType<game::DeathTrigger>())
        zones.push_back(trigger->gameObject().getComponent<engine::BoxCollider2D>()->bounds());
    std::vector<Rect> floors;
    const int ground = s.engine().project().layerIndex("Ground");
    for (engine::BoxCollider2D* box : s.world().findObjectsOfType<engine::BoxCollider2D>())
        if (box->gameObject().layer() == ground && !box->isTrigger() && topOf(box->bounds()) <= -1.0f)
            floors.push_back(box->bounds());
    int breaks = 0;
    // The furthest right edge so far, not the previous rect's: with tops 0..20, 5..8 and 24..40
    // the only break is 20..24.
    float reach = tops.front().x + tops.front().width;
    for (const Rect& r : tops) {
        if (r.x > reach + 0.01f) {
            ++breaks;
            const float from = reach, to = r.x;
            SCOPED_TRACE(testing::Message() << "the break from " << from << " to " << to);
            // A single rect must span the whole break; two that meet halfway do not count.
            const auto spans = [&](const Rect& z) { return z.x <= from && z.x + z.width >= to; };
            const auto zone = std::find_if(zones.begin(), zones.end(), spans);
            if (zone == zones.end()) {
                ADD_FAILURE() << "no kill zone across it";
            } else {
                EXPECT_LT(topOf(*zone), -1.0f) << "under the walking line";
                EXPECT_TRUE(std::any_of(floors.begin(), floors.end(), [&](const Rect& f) {
                    // The floor lies at or below the zone's lower edge, so a falling player meets
                    // the zone first.
                    return spans(f) && topOf(f) <= zone->y;
                })) << "a bottom under the kill zone";
            }
        }
        reach = std::max(reach, r.x + r.width);
    }
    return breaks;
}

std::vector<Rect> arenaAreas(engine::World& world) {
    std::vector<Rect> areas;
    for (game::EnemyPlace* place : world.findObjectsOfType<game::EnemyPlace>())
        areas.push_back(place->gameObject().getComponent<engine::BoxCollider2D>()->bounds());
    return areas;
}

testing::AssertionResult fillsTheWidestView(const Rect& sprite, engine::Vec3 camera) {
    if (sprite.x <= camera.x - kWidestHalfWidth && sprite.x + sprite.width >= camera.x + kWidestHalfWidth &&
        sprite.y <= camera.y - kWidestHalfHeight && sprite.y + sprite.height >= camera.y + kWidestHalfHeight)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "x " << sprite.x << " .. " << sprite.x + sprite.width << ", y " << sprite.y
                                       << " .. " << topOf(sprite) << " leaves part of the view around (" << camera.x
                                       << ", " << camera.y << ") uncovered";
}

testing::AssertionResult coversItsReach(game::Parallax& layer) {
    engine::GameObject& go = layer.gameObject();
    if (layer.length <= 0.0f) return testing::AssertionFailure() << go.name() << " has no length";
    std::vector<Rect> pieces;
    for (engine::Transform* child : go.transform().children())
        if (auto* sprite = child->gameObject().getComponent<engine::SpriteRenderer>())
            pieces.push_back(sprite->worldBounds());
    if (pieces.empty()) return testing::AssertionFailure() << go.name() << " has no pieces";
    std::sort(pieces.begin(), pieces.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    float reach = pieces.front().x + pieces.front().width;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].x > reach + 0.01f)
            return testing::AssertionFailure() << go.name() << ": a gap from " << reach << " to " << pieces[i].x;
        reach = std::max(reach, pieces[i].x + pieces[i].width);
    }
    // The pieces must extend the layer's length plus half the widest view to both sides: with a
    // length of 40 and a half view of 25, a layer at 100 needs 35..165.
    const float middle = go.transform().position().x, need = layer.length + kWidestHalfWidth;
    if (pieces.front().x > middle - need || reach < middle + need)
        return testing::AssertionFailure() << go.name() << " covers " << pieces.front().x << " .. " << reach
                                           << ", short of " << middle - need << " .. " << middle + need;
    return testing::AssertionSuccess();
}

int expectEveryLayerCoversItsReach(engine::World& world) {
    int layers = 0;
    for (game::Parallax* layer : world.findObjectsOfType<game::Parallax>()) {
        ++layers;
        EXPECT_TRUE(coversItsReach(*layer));
    }
    return layers;
}

}  // namespace level_checks
