/*
 * Prepares a headless run on a screen of a chosen size and turns object paths into touches. SetUp
 * must run before a test loads or taps, since only there does the screen get its size. A tap
 * resolves its path to an object, takes the centre of its placed rectangle and sends that point
 * down and up.
 */
#include "tests/game/game_run.h"

#include "engine/core/engine.h"
#include "engine/hud/hud_layout.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/world_fixture.h"

namespace game_run {

namespace {

testing_support::Scenario::Options options() {
    testing_support::Scenario::Options o;
    o.dt = kDt;
    o.platformSystems = true;
    return o;
}

}  // namespace

GameRun::GameRun(int width, int height) : s(options()), width_(width), height_(height) {}

void GameRun::SetUp() {
    player_fixture::resetStatics();
    engine::Screen& screen = s.engine().screen();
    screen.width = width_;
    screen.height = height_;
    screen.safeArea = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void GameRun::TearDown() { player_fixture::resetStatics(); }

engine::GameObject& GameRun::at(std::string_view path) { return world_fixture::at(s.world(), path); }

engine::Vec2 GameRun::centreOf(std::string_view path) {
    auto placed = engine::placeOnScreen(at(path), s.engine().screen());
    EXPECT_TRUE(placed.has_value()) << path << " is under no canvas";
    if (!placed) return {};
    return {placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2};
}

void GameRun::tap(std::string_view path) {
    const engine::Vec2 centre = centreOf(path);
    // Each touch gets a frame of its own, so the press is processed before the release arrives.
    s.touch(engine::PointerEvent::Kind::Down, 1, centre);
    s.step();
    s.touch(engine::PointerEvent::Kind::Up, 1, centre);
    s.step();
}

}  // namespace game_run
