#include "game/ui/menu.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "engine/platform/host_loop.h"
#include "game/audio/audio_manager.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Ref;

void Menu::start() {
    if (TransitionController* t = TransitionController::Instance.get()) t->Fade(false);
    // The pause panel's Menu button leaves the flag set until a level clears it; the menu's own
    // clicks must not stay silent because of it.
    UIManager::IsPaused = false;
    const engine::SettingsStore& settings = engine().settings();
    ContinueButton->setActive(settings.getInt("Started") == 1);
    if (QuitButton.get() && !engine::hostCanQuit()) QuitButton->setActive(false);
    showSwitch(*SoundButton, settings.getInt("Sound"));
    showSwitch(*MusicButton, settings.getInt("Music"));
    if (settings.getInt("Music") == 0) music()->play();
}

Ref<engine::AudioSource> Menu::music() {
    Ref<engine::GameObject> object = world().find("Music");
    return object->getComponent<engine::AudioSource>();
}

void Menu::showSwitch(engine::HudImage& button, int off) {
    button.color.a = off == 1 ? kSwitchOffAlpha : kSwitchOnAlpha;
}

void Menu::SetSound() {
    engine::SettingsStore& settings = engine().settings();
    const int off = settings.getInt("Sound") == 0 ? 1 : 0;
    settings.setInt("Sound", off);
    showSwitch(*SoundButton, off);
}

void Menu::SetMusic() {
    engine::SettingsStore& settings = engine().settings();
    const int off = settings.getInt("Music") == 0 ? 1 : 0;
    settings.setInt("Music", off);
    showSwitch(*MusicButton, off);
    if (off == 0) music()->play();
    else music()->stop();
}

void Menu::coverThen(const char* method) {
    if (TransitionController* t = TransitionController::Instance.get()) t->ShowTransition();
    invoke(method, TransitionController::currentAnimTimer());
}

void Menu::StartNewGame() {
    mutableTime().setVSync(false);
    mutableTime().setTargetFrameRate(60);
    // One save for the whole reset: a kill half-way must not leave a started game with no level.
    engine().settings().update([](engine::SettingsStore& settings) {
        const int musicOff = settings.getInt("Music");
        const int soundOff = settings.getInt("Sound");
        settings.deleteAll();
        settings.setInt("Started", 1);
        settings.setInt("Sound", soundOff);
        settings.setInt("Music", musicOff);
        settings.setString("LastLevel", kFirstLevel);
    });
    startSequence(StopSound(), "StopSound");
    coverThen("LoadNewGame");
}

void Menu::ContinueGame() {
    startSequence(StopSound(), "StopSound");
    coverThen("LoadLastLevel");
}

void Menu::LoadNewGame() { engine().loadScene(kFirstLevel); }

void Menu::LoadLastLevel() {
    // A store from an older build, or edited by hand, may name no scene: that would load nothing
    // and leave the cover up for good, so such a game goes on from the first level.
    const std::string level = engine().settings().getString("LastLevel");
    const auto& scenes = engine().sceneList();
    const bool known = std::find(scenes.begin(), scenes.end(), level) != scenes.end();
    engine().loadScene(known ? level : std::string(kFirstLevel));
}

void Menu::LL(std::string v) { engine().loadScene(v); }

void Menu::Quit() { engine().quit(); }

void Menu::ClickSound() { AudioManager::SpawnSound(engine(), "click"); }

engine::Sequence Menu::StopSound() {
    Ref<engine::AudioSource> source = music();
    while (source->volume > 0.0f) {
        source->volume -= time().deltaTime();
        co_await engine::nextFrame();
    }
    source->stop();
}

void Menu::reflect(engine::TypeBuilder<Menu>& t) {
    t.field("ContinueButton", &Menu::ContinueButton)
        .field("SoundButton", &Menu::SoundButton)
        .field("MusicButton", &Menu::MusicButton)
        .field("QuitButton", &Menu::QuitButton)
        .method("StartNewGame", &Menu::StartNewGame)
        .method("ContinueGame", &Menu::ContinueGame)
        .method("SetSound", &Menu::SetSound)
        .method("SetMusic", &Menu::SetMusic)
        .method("Quit", &Menu::Quit)
        .method("LL", &Menu::LL)
        .method("ClickSound", &Menu::ClickSound)
        .method("LoadNewGame", &Menu::LoadNewGame)
        .method("LoadLastLevel", &Menu::LoadLastLevel)
        .sequence("StopSound", &Menu::StopSound);
}

}  // namespace game
