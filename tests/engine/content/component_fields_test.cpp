// A component entry's own keys ("type", "enabled") are not its fields, so a component whose field
// has one of those names sets it through the entry's "fields" object, in templates and in the
// overrides of their instances alike, with the same checks and error places as any field.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/engine.h"
#include "tests/engine/content/project_folder.h"
#include "tests/support/probe.h"
#include "tests/support/scenario.h"

using content_tests::Library;
using content_tests::ProjectFolder;
using engine::ContentErrors;

namespace {

/// A component with fields named like an entry's own keys, as strike and boss components have.
class Kinded : public engine::Component {
public:
    std::uint8_t type = 0;
    bool enabled = false;
    int count = 0;

    static void reflect(engine::TypeBuilder<Kinded>& t) {
        t.field("type", &Kinded::type).field("enabled", &Kinded::enabled).field("count", &Kinded::count);
    }
};

void registerKinded(engine::TypeRegistry& registry) {
    testing_support::registerProbes(registry);
    registry.add<Kinded>("Kinded");
}

}  // namespace

TEST(ComponentFields, NamedLikeTheEntrysKeysAreSetThroughFieldsAndOverriddenTheSameWay) {
    ProjectFolder project;
    project.write(
        "resources/Prefabs/Strike.json",
        R"({ "components": [ { "type": "Kinded", "fields": { "type": 1, "enabled": true }, "count": 4 } ] })");
    project.write("scenes/S.json", R"({ "objects": [
        { "template": "Prefabs/Strike", "name": "Plain" },
        { "template": "Prefabs/Strike", "name": "Other", "components": [ { "type": "Kinded", "fields": { "type": 2 } } ] },
        { "name": "Off", "components": [ { "type": "Kinded", "enabled": false, "fields": { "enabled": true } } ] } ] })");
    testing_support::Scenario::Options o;
    o.content = project.root();
    o.gameComponents = false;
    o.extraComponents = registerKinded;
    testing_support::Scenario s(o);
    ASSERT_TRUE(s.load("S"));

    const Kinded& plain = *s.component<Kinded>("Plain");
    EXPECT_EQ(plain.type, 1);
    EXPECT_TRUE(plain.enabled);
    EXPECT_EQ(plain.count, 4);
    const Kinded& other = *s.component<Kinded>("Other");
    EXPECT_EQ(other.type, 2) << "the override replaces the template's setting";
    EXPECT_TRUE(other.enabled) << "and keeps the rest";
    // The entry's "enabled" is the component's switch; the field of that name is another thing.
    engine::GameObject* off = s.find("Off");
    ASSERT_NE(off, nullptr);
    const Kinded& offKinded = *off->getComponent<Kinded>();
    EXPECT_FALSE(static_cast<const engine::Component&>(offKinded).enabled());
    EXPECT_TRUE(offKinded.enabled);
}

TEST(ComponentFields, MistakesInFieldsAreReportedWhereTheyAre) {
    struct Case {
        const char* name;
        const char* entry;
        const char* place;
        const char* fragment;
    };
    const Case cases[] = {
        {"not an object", R"({ "type": "Kinded", "fields": 1 })", "/objects/0/components/0/fields",
         "expected an object of fields"},
        {"unknown field", R"({ "type": "Kinded", "fields": { "tpye": 1 } })", "/objects/0/components/0/fields/tpye",
         "unknown field 'tpye' of Kinded"},
        {"wrong value", R"({ "type": "Kinded", "fields": { "type": 300 } })", "/objects/0/components/0/fields/type",
         "from 0 to 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFolder project;
        project.write("scenes/S.json",
                      std::string(R"({ "objects": [ { "name": "A", "components": [ )") + c.entry + " ] } ] }");
        Library lib(project.root());
        lib.registry.add<Kinded>("Kinded");
        ContentErrors errors;
        ASSERT_TRUE(lib.content.loadProject(errors)) << engine::toString(errors);

        EXPECT_EQ(lib.content.scene("S", errors), nullptr);
        ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
        EXPECT_EQ(errors[0].place, c.place);
        EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].message;
    }
}
