// The silhouette of boss 4's level on the scene of tests/fixtures/boss4code: the player walking
// into its area brings out its first child, which stays out when he leaves; nobody else does.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/game_statics.h"
#include "tests/game/bosses/boss4_code_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

class Boss4Silhuette : public boss4_code::Boss4Code {
protected:
    bool shown(std::string_view child) {
        return world_fixture::at(s.world(), "Silhouette/" + std::string(child)).activeSelf();
    }
};

TEST_F(Boss4Silhuette, ThePlayerBringsOutTheFirstChildForGood) {
    ASSERT_FALSE(shown("Shown"));
    put("Player", 20.0f);
    s.step(2);
    EXPECT_TRUE(shown("Shown"));
    EXPECT_FALSE(shown("Second")) << "only the first child";
    put("Player", 0.0f);
    s.step(10);
    EXPECT_TRUE(shown("Shown")) << "it stays out after he leaves";
}

TEST_F(Boss4Silhuette, NobodyButThePlayerBringsItOut) {
    put("Stranger", 20.0f);
    s.step(10);
    EXPECT_FALSE(shown("Shown"));
    // The area works: the player still can.
    put("Player", 20.0f);
    s.step(2);
    EXPECT_TRUE(shown("Shown"));
}

}  // namespace
