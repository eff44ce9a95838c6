// Level "0"'s far hills and tree lines, parallax layers that repeat as they wrap: wherever the
// camera goes along the course, either way and at any height it reaches, the widest view (a
// framed fight at half-height 7 widened by a run to 9, on a 21:9 phone) finds no end of either
// layer, and the tree lines' foot stays under the walking line.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenery/camera_movement.h"
#include "game/scenery/parallax.h"
#include "tests/game/game_run.h"

namespace {

using engine::GameObject;

class Level0Parallax : public game_run::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("0"));
        s.step();
        // The test drives the camera.
        s.component<game::CameraMovement>("Camera")->IsDontFollow = true;
    }
    void moveCamera(float x, float y) {
        engine::Transform& t = s.find("Camera")->transform();
        t.setPosition({x, y, t.position().z});
    }
    /// How far the layer's sprites reach without a gap on either side of x, and their lowest foot.
    struct Reach {
        float left, right, foot;
    };
    Reach reach(const char* layer, float x) {
        std::vector<std::pair<float, float>> spans;
        float foot = 1e9f;
        for (engine::Transform* child : s.find(layer)->transform().children()) {
            const engine::Rect r = child->gameObject().getComponent<engine::SpriteRenderer>()->worldBounds();
            spans.emplace_back(r.x, r.x + r.width);
            foot = std::min(foot, r.y);
        }
        std::sort(spans.begin(), spans.end());
        // Merge overlapping sprites into runs and take the one that holds x.
        float left = x, right = x;
        float runA = 0, runB = -1e9f;
        for (const auto& [a, b] : spans) {
            if (a > runB) {
                runA = a;
                runB = b;
            } else {
                runB = std::max(runB, b);
            }
            if (runA <= x && x <= runB) {
                left = runA;
                right = runB;
            }
        }
        return {left, right, foot};
    }
};

}  // namespace

TEST_F(Level0Parallax, TheWidestViewNeverFindsTheEndOfTheHillsOrTheTreeLines) {
    const float halfWidth = 9.0f * 21.0f / 9.0f;
    // The camera's heights: following a fall into a gap, on the walking line, on the ledge, over
    // a jump from it.
    for (const float y : {-1.5f, 3.0f, 6.2f, 9.0f}) {
        SCOPED_TRACE(testing::Message() << "camera at height " << y);
        // Along the course and back, a little under a unit a frame, as a run is.
        std::vector<float> xs;
        for (float x = -30.0f; x <= 260.0f; x += 0.7f) xs.push_back(x);
        for (float x = 260.0f; x >= -30.0f; x -= 0.7f) xs.push_back(x);
        int misses = 0;
        for (const float x : xs) {
            moveCamera(x, y);
            s.step();
            for (const char* layer : {"Far Hills", "Tree Lines"}) {
                const Reach r = reach(layer, x);
                if (r.left > x - halfWidth || r.right < x + halfWidth) {
                    if (++misses <= 5)
                        ADD_FAILURE() << layer << " covers " << r.left << " .. " << r.right << " with the camera at "
                                      << x;
                }
            }
            EXPECT_LT(reach("Tree Lines", x).foot, 0.0f) << "camera at " << x;
        }
        EXPECT_EQ(misses, 0);
    }
}

TEST_F(Level0Parallax, TheLayersMoveSlowerThanTheCameraTheHillsSlowest) {
    moveCamera(0, 3);
    s.step();
    const float hills = s.find("Far Hills")->transform().position().x;
    const float trees = s.find("Tree Lines")->transform().position().x;
    moveCamera(10, 3);
    s.step();
    const float hillsMoved = s.find("Far Hills")->transform().position().x - hills;
    const float treesMoved = s.find("Tree Lines")->transform().position().x - trees;
    // Seen from the camera, a layer that follows it by more passes by slower: the hills the least.
    EXPECT_GT(hillsMoved, treesMoved);
    EXPECT_GT(treesMoved, 0.0f);
    EXPECT_LT(hillsMoved, 10.0f);
}
