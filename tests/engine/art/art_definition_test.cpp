// Reading art definitions: mistakes name their file and place, sprites get the documented
// names, and animations sample their keys as the format says.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/art/art_definition.h"
#include "engine/art/art_names.h"
#include "tests/engine/art/art_fixture.h"

using namespace engine;
using namespace engine::art;

namespace {

// A row of the mistake table. The text is parsed as a whole atlas, and one and the same error has
// to match both the place and the message.
struct BrokenCase {
    const char* what;
    std::string text;
    // Either a path of keys and zero-based list indices from the root, such as
    // /sprites/a/shapes/0/fill, or a line and column counted from 1 when the syntax itself is
    // broken and there is no key to point at.
    std::string place;
    std::string message;  ///< A part of the message.
};

// A rig with one bone and a pose, for the cases that need something valid around their mistake.
const std::string kRig =
    R"("rigs": { "r": { "bones": [ { "name": "b" } ], "poses": { "p": { "bones": { "b": 10 } } } } })";

}  // namespace

// Table-driven: each text goes through parseAtlas on its own, with a fresh error list. A new rule
// of the format is covered by adding a row whose text is valid apart from the one mistake, since a
// second mistake could hide whether the intended one is found.
TEST(ArtDefinition, MistakesNameTheFileAndThePlace) {
    // Some expectations are derived from the text. In the syntax case the stray brace follows two
    // spaces, nine characters of quoted key, a colon and a space, hence column 14. A canvas of 30
    // by 1 units at 100 pixels per unit gives 3000 x 100. Two frames of "w" are called w_0 and
    // w_1, so a static sprite "w_1" collides with the second.
    const std::vector<BrokenCase> cases = {
        {"syntax", "{\n  \"sprites\": }", "line 2, column 14", "syntax error"},
        {"unknown top-level key", R"({ "sprite": {} })", "/sprite", "unknown key 'sprite' of an atlas"},
        {"colour not in the palette",
         R"({ "sprites": { "a": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 1, "fill": "inky" } ] } } })",
         "/sprites/a/shapes/0/fill", "no colour 'inky' in the palette"},
        {"short hex colour", R"({ "palette": { "ink": "#12345" } })", "/palette/ink", "a colour \"#RRGGBB\""},
        {"unknown shape", R"({ "sprites": { "a": { "shapes": [ { "type": "star" } ] } } })", "/sprites/a/shapes/0/type",
         "unknown shape type 'star' (known: circle, ellipse, rect, polygon, limb, curve, arc)"},
        {"key of another shape",
         R"({ "sprites": { "a": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 1, "size": [1, 1] } ] } } })",
         "/sprites/a/shapes/0/size", "unknown key 'size' of a circle"},
        {"missing radius", R"({ "sprites": { "a": { "shapes": [ { "type": "circle", "at": [0, 0] } ] } } })",
         "/sprites/a/shapes/0", "missing key 'radius'"},
        {"parent listed later",
         R"({ "rigs": { "r": { "bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ] } } })",
         "/rigs/r/bones/0/parent", "no bone 'b' above this one"},
        {"part on no bone",
         R"({ "rigs": { "r": { "bones": [ { "name": "a" } ], "parts": [ { "type": "circle", "bone": "x", "at": [0, 0], "radius": 1 } ] } } })",
         "/rigs/r/parts/0/bone", "no bone 'x'"},
        {"undeclared var",
         R"({ "rigs": { "r": { "bones": [ { "name": "a" } ], "parts": [ { "type": "circle", "at": [0, 0], "radius": "$r" } ] } } })",
         "/rigs/r/parts/0/radius", "no var 'r'"},
        {"poses based on each other",
         R"({ "rigs": { "r": { "bones": [ { "name": "a" } ], "poses": { "p": { "base": "q" }, "q": { "base": "p" } } } } })",
         "/rigs/r/poses/p/base", "builds on itself"},
        {"pose of a missing bone",
         R"({ "rigs": { "r": { "bones": [ { "name": "a" } ], "poses": { "p": { "bones": { "z": 1 } } } } } })",
         "/rigs/r/poses/p/bones/z", "no bone 'z'"},
        {"unknown pose in a key",
         "{ " + kRig + R"(, "animations": { "w": { "rig": "r", "length": 1, "fps": 4, "keys": [[0, "nope"]] } } })",
         "/animations/w/keys/0/1", "no pose 'nope'"},
        {"key times that do not rise",
         "{ " + kRig +
             R"(, "animations": { "w": { "rig": "r", "length": 1, "fps": 4, "keys": [[0, "p"], [0, "p"]] } } })",
         "/animations/w/keys/1/0", "key times rise"},
        {"key past the length",
         "{ " + kRig +
             R"(, "animations": { "w": { "rig": "r", "length": 1, "fps": 4, "keys": [[0, "p"], [2, "p"]] } } })",
         "/animations/w/keys/1/0", "within the length"},
        {"no frame rate", "{ " + kRig + R"(, "animations": { "w": { "rig": "r", "length": 1, "keys": [[0, "p"]] } } })",
         "/animations/w", "needs \"fps\" or \"frames\""},
        {"unknown rig", R"({ "animations": { "w": { "rig": "x", "length": 1, "fps": 4, "keys": [] } } })",
         "/animations/w/rig", "no rig 'x'"},
        {"unknown ease",
         "{ " + kRig +
             R"(, "animations": { "w": { "rig": "r", "length": 1, "fps": 4, "keys": [[0, "p", "bouncy"]] } } })",
         "/animations/w/keys/0/2", "unknown ease 'bouncy' (known: linear, smooth, in, out, step)"},
        {"canvas too large",
         R"({ "sprites": { "a": { "canvas": { "size": [30, 1], "pixelsPerUnit": 100 }, "shapes": [] } } })",
         "/sprites/a/canvas", "3000 x 100 pixels"},
        {"sprite named like a frame",
         "{ " + kRig + R"(, "animations": { "w": { "rig": "r", "length": 1, "frames": 2, "keys": [[0, "p"]] } },
              "sprites": { "w_1": { "rig": "r" } } })",
         "/sprites/w_1", "the name of an animation's frame"},
        {"trim that is not a bool", R"({ "trim": "yes" })", "/trim", "true or false"},
        {"a sprite's trim that is not a bool", R"({ "sprites": { "a": { "trim": 1, "shapes": [] } } })",
         "/sprites/a/trim", "true or false"},
        {"an animation's trim that is not a bool",
         "{ " + kRig +
             R"(, "animations": { "w": { "rig": "r", "length": 1, "fps": 4, "trim": null, "keys": [[0, "p"]] } } })",
         "/animations/w/trim", "true or false"},
        {"stops that fall", R"({ "sprites": { "a": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 1,
              "gradient": { "type": "radial", "at": [0, 0], "radius": 1, "stops": [[0.5, "#ffffff"], [0.2, "#000000"]] } } ] } } })",
         "/sprites/a/shapes/0/gradient/stops/1/0", "rise from 0 to 1"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ContentErrors errors;
        parseAtlas(c.text, "test", "art/test.json", errors);
        // Being an assertion, this ends the whole test at the first text that parses without
        // complaint, while the check after the search only records a failure and lets the
        // remaining cases run.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // The list is searched rather than compared whole, so a case still passes when its mistake
        // draws further errors. File, place and message must agree on one entry; a right place on
        // one error and a right message on another do not count.
        for (const ContentError& e : errors)
            if (e.file == "art/test.json" && e.place == c.place && e.message.find(c.message) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << "expected at " << c.place << ": " << c.message << "\ngot:\n" << toString(errors);
    }
}

// Recovery works per entry: the unknown colour drops "bad" from the atlas, while its neighbour in
// the same "sprites" object stays usable.
TEST(ArtDefinition, AMistakeLeavesOutOnlyItsEntry) {
    ContentErrors errors;
    const AtlasDefinition atlas = parseAtlas(R"({ "sprites": {
        "good": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 0.2 } ] },
        "bad": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 0.2, "fill": "nothing" } ] } } })",
                                             "icons", "icons.json", errors);
    // Exactly one error also shows that dropping the sprite does not set off follow-up complaints
    // about it.
    ASSERT_EQ(errors.size(), 1u) << toString(errors);
    EXPECT_EQ(spriteNames(atlas), std::vector<std::string>{"icons/good"});
}

// Names come from three routes that have to agree: spriteNames lists them from a definition,
// frameJobs attaches them to what gets drawn, and readArtNames collects them from a content
// folder. If they drifted apart, a name could be accepted for which nothing is drawn.
TEST(ArtNames, SpritesAndFramesAreNamedAsDocumented) {
    ContentErrors errors;
    // The second argument becomes the prefix of the sprite names, "hero/"; the third is only the
    // file name that errors carry.
    const AtlasDefinition hero =
        parseAtlas(art_test::readFile(art_test::kFixture / "art/hero.json"), "hero", "hero.json", errors);
    ASSERT_TRUE(errors.empty()) << toString(errors);
    // Static sprites first, then each animation by name: "fall" (0.2 s at 10 fps, not looping:
    // two steps and the last key) and "run" (0.4 s at 10 fps, looping: its end is its start).
    const std::vector<std::string> expected = {"hero/stand", "hero/fall_0", "hero/fall_1", "hero/fall_2",
                                               "hero/run_0", "hero/run_1",  "hero/run_2",  "hero/run_3"};
    EXPECT_EQ(spriteNames(hero), expected);
    std::vector<std::string> jobs;
    for (const FrameJob& j : frameJobs(hero)) jobs.push_back(j.name);
    // Order is compared as well as content, so the drawing jobs have to follow the same sequence
    // as the names.
    EXPECT_EQ(jobs, expected) << "what is drawn is what is named";

    // Frame n is sampled at n divided by the frame rate: at 10 fps, frame 3 of "run" falls on 0.3
    // s. The ending animation has a frame right on its length, 0.2 s, whereas the loop stops one
    // step short of 0.4 s, because that moment would repeat frame 0.
    struct TimeCase {
        const char* animation;
        int frame;
        float seconds;
    };
    for (const TimeCase& t :
         std::vector<TimeCase>{{"fall", 2, 0.2f}, {"fall", 1, 0.1f}, {"run", 3, 0.3f}, {"run", 0, 0.0f}})
        for (const Animation& a : hero.animations) {
            if (a.name != t.animation) continue;
            EXPECT_NEAR(a.frameTime(t.frame), t.seconds, 1e-6) << t.animation << " " << t.frame;
        }

    ContentErrors folderErrors;
    // Reads the folder instead of one text, so names of both fixture atlases have to be known to
    // the same object.
    const ArtNames names = readArtNames(art_test::kFixture, folderErrors);
    EXPECT_TRUE(folderErrors.empty()) << toString(folderErrors);
    for (const char* name : {"hero/run_3", "hero/stand", "icons/dot", "icons/ring"})
        EXPECT_TRUE(names.accepts(name)) << name;
    // Near misses, each wrong in its own way: one past the last frame, an animation without a
    // frame number, a frame number on a static sprite, a name without its atlas, and an atlas
    // without a name.
    for (const char* name : {"hero/run_4", "hero/run", "icons/dot_0", "dot", "hero/"})
        EXPECT_FALSE(names.accepts(name)) << name;
}

// Five animations share the length 0.4 and have keys at 0 and 0.2, so differences between the
// samples come from looping, easing and the poses alone. The time from 0.2 to 0.4 lies after the
// last key, which is where looping and ending animations part.
TEST(ArtPose, KeysInterpolateWrapAroundAndHold) {
    // The poses "left" and "right" give a bone as a bare number, which is its angle, and set no
    // vars, so "v" keeps its declared 0 throughout "across".
    const std::string rig = R"({ "rigs": { "r": { "bones": [ { "name": "b" } ], "vars": { "v": 0 },
        "poses": { "zero": { "bones": { "b": { "angle": 0, "z": 0 } } }, "ninety": { "bones": { "b": { "angle": 90, "z": 5 } }, "vars": { "v": 1 } },
                   "left": { "bones": { "b": 170 } }, "right": { "bones": { "b": -170 } } } } },
      "animations": {
        "loop": { "rig": "r", "length": 0.4, "frames": 4, "loop": true, "keys": [[0, "zero"], [0.2, "ninety"]] },
        "once": { "rig": "r", "length": 0.4, "frames": 4, "keys": [[0, "zero"], [0.2, "ninety"]] },
        "step": { "rig": "r", "length": 0.4, "frames": 4, "ease": "step", "keys": [[0, "zero"], [0.2, "ninety"]] },
        "smooth": { "rig": "r", "length": 0.4, "frames": 4, "ease": "smooth", "keys": [[0, "zero"], [0.2, "ninety"]] },
        "across": { "rig": "r", "length": 0.4, "frames": 4, "keys": [[0, "left"], [0.2, "right"]] } } })";
    const AtlasDefinition atlas = art_test::atlasOf(rig);
    struct SampleCase {
        const char* animation;
        float time;
        float angle, z, var;
    };
    // Angle and var are blended by the same eased fraction, while z switches at keys. For "smooth"
    // at 0.05 the fraction of the way to the next key is 0.05 / 0.2 = 1/4, eased to 0.1875 -
    // 0.03125 = 0.15625, so the angle is 14.0625. For "loop" at 0.3 the blend is halfway from the
    // key at 0.2 to the end at 0.4, which counts as the first key again.
    const std::vector<SampleCase> cases = {
        {"loop", 0.1f, 45, 0, 0.5f},                    // halfway, z still the earlier key's
        {"loop", 0.3f, 45, 5, 0.5f},                    // after the last key a loop heads back to its first pose
        {"once", 0.3f, 90, 5, 1},                       // and an animation that ends holds its last
        {"step", 0.1f, 0, 0, 0},                        // step holds until the next key
        {"smooth", 0.05f, 90 * 0.15625f, 0, 0.15625f},  // 3u^2 - 2u^3 at u = 1/4
        {"across", 0.1f, 180, 0, 0},                    // 170 to -170 the short way, through 180, not through 0
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(c.time));
        const Animation* a = nullptr;
        for (const Animation& x : atlas.animations)
            if (x.name == c.animation) a = &x;
        // Stops a misspelt animation name in the table from being dereferenced as a null pointer.
        ASSERT_NE(a, nullptr);
        const Pose p = a->sample(c.time);
        // Angles are compared modulo a full turn: remainder brings the difference into -180 to
        // 180. A sample of -180 against the expected 180 differs by -360, which becomes 0, so
        // either way of writing the same direction passes.
        EXPECT_NEAR(std::remainder(p.bones[0].angle - c.angle, 360.0f), 0.0f, 1e-3);
        // z is taken over from a key without arithmetic, so it gets a tighter comparison than the
        // blended angle and var.
        EXPECT_FLOAT_EQ(p.bones[0].z, c.z);
        EXPECT_NEAR(p.vars[0], c.var, 1e-5);
    }
}

// "child" is written before the "parent" it builds on, so bases have to be resolved independently
// of their order in the text. Inheritance goes down to single fields of a bone: setting the scale
// of "b" must not reset its angle.
TEST(ArtPose, APoseStartsFromItsBaseAndChangesOnlyWhatItNames) {
    const AtlasDefinition atlas = art_test::atlasOf(R"({ "rigs": { "r": {
        "bones": [ { "name": "a" }, { "name": "b", "parent": "a" } ],
        "poses": { "child": { "base": "parent", "bones": { "b": { "scale": 2 } } },
                   "parent": { "bones": { "a": { "angle": 30, "offset": [1, 2] }, "b": 5 } } } } } })");
    ASSERT_EQ(atlas.rigs.size(), 1u);
    // A reference into the atlas, valid as long as the atlas lives; at() throws if the pose was
    // left out.
    const Pose& p = atlas.rigs[0].poses.at("child");
    EXPECT_FLOAT_EQ(p.bones[0].angle, 30) << "from the base, listed after it";
    EXPECT_EQ(p.bones[0].offset, (Vec2{1, 2}));
    EXPECT_FLOAT_EQ(p.bones[1].angle, 5) << "only the scale is the child's own";
    // A single number for the scale stands for both axes, so 2 is read as (2, 2).
    EXPECT_EQ(p.bones[1].scale, (Vec2{2, 2}));
}
