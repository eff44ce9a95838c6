// A definition file of one sound is a clip named after the file, and no two files may give the
// same clip name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "tests/support/temp_dir.h"

using namespace engine;

// Writes four definition files into a temporary folder and loads them as a ClipLibrary. A clip's
// name is the file's path under the sounds folder without its extension, followed by the sound's
// key if the file holds several. So 'Menu' in Music.json and the one sound of Music/Menu.json both
// claim 'Music/Menu', and only one may have it.
TEST(SoundFileForms, AFileOfOneSoundIsNamedAfterItAndEveryNameIsDefinedOnce) {
    testing_support::TempDir dir;
    const auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir.path() / "content/sounds" / file).parent_path());
        std::ofstream(dir.path() / "content/sounds" / file) << text;
    };
    write("Click.json", R"({ "sound": { "length": 0.1 } })");
    write("Music.json", R"({ "sounds": { "Menu": { "length": 1 }, "Level0": { "length": 2 } } })");
    write("Music/Menu.json", R"({ "sound": { "length": 3 } })");
    write("UI/Back.json", R"({ "sound": { "length": 0.2 } })");
    ClipLibrary lib(dir.path() / "content/sounds", {});
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"Click", "Music/Level0", "Music/Menu", "UI/Back"}));
    ASSERT_NE(lib.find("Music/Menu"), nullptr);
    // 1 s is the length given in Music.json; 3 s would mean that Music/Menu.json had replaced it.
    EXPECT_DOUBLE_EQ(lib.find("Music/Menu")->length(), 1.0) << "the first file read keeps the name";
    // Loading the library and checking the content must report the clash alike, at the later file.
    for (const ContentErrors& errors : {lib.errors(), checkSoundDefinitions(dir.path() / "content")}) {
        ASSERT_EQ(errors.size(), 1u) << toString(errors);
        EXPECT_EQ(errors[0].file, (dir.path() / "content/sounds/Music/Menu.json").string());
        EXPECT_EQ(errors[0].place, "/sound");
        EXPECT_NE(errors[0].message.find("the clip 'Music/Menu' is defined already in"), std::string::npos)
            << errors[0].message;
    }
}
