#pragma once
// A tutorial mark: a trigger area with a prompt. While the player stands in it the prompt is shown;
// tapping it (or pressing Interact) plays a short staged lesson. The HUD hides, a backdrop fades
// from clear to white, and a black silhouette of the player (the figure) acts the lesson out in
// front of it: being hit, gliding away, attacking an enemy figure whose HP and defence icons react,
// gliding through a sweeping wave. At the end the world freezes for an instant, the real player is
// moved to where the figure ended, the backdrop fades on real time, the HUD comes back and the
// taught buttons are unlocked. Types 0 (glide) and 1 (attacks) can be replayed; types 2 and 3
// (the wave) hand over to the level's sky script on "Sky_Block" and the mark goes for good.
//
// The figures are world sprites drawn on the "UI" sorting layer in front of the backdrop (HUD
// rects lay out by anchors and are never mirrored, and a figure stands where the player stands
// and faces his way). A figure's own SpriteRenderer is the one its animator drives and is not
// drawn; what shows is the SpriteRenderer of its child 0, its image, which the sprite copiers keep
// in step. Its colour is the image's.
//
// What the lessons address, by child index of `eventObjects`: 1 the four afterimages; 2 the enemy
// figure (0), its appear effect (1) and its vanish effect (2); 3 the tap indicator, drawn black,
// whose child 0 is its icon, drawn white; 4 the wave (child 0). `HPEnemy`: child 0's child 0
// holds the HP icons, child 1's child 0 the defence icons.

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace engine {
class Animator;
class HudImage;
class SpriteRenderer;
}  // namespace engine

namespace game {

class UIManager;

class InstructionMark : public engine::Component {
public:
    /// How long the prompt's "End" animation plays before the prompt is switched off.
    static constexpr float kButtonHideDelay = 0.3f;

    engine::Ref<engine::GameObject> button;        ///< The prompt; its animator's "End" hides it.
    engine::Ref<engine::GameObject> BG;            ///< The backdrop, a full-screen HudImage.
    engine::Ref<engine::GameObject> eventObjects;  ///< The lessons' props, by child index.
    engine::Ref<engine::GameObject> player;        ///< The player figure.
    engine::Ref<engine::GameObject> HPEnemy;       ///< The HP and defence panel of lesson 1.
    /// 0 glide, 1 attacks, 2 and 3 the wave (enabling Level1 or Level3 on "Sky_Block" at the end).
    std::uint8_t type = 0;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void SetButtonFalse();
    /// The prompt's click: starts "animationEvent".
    void StartAnimation();
    /// Ends a lesson: every sequence of the mark stops, the backdrop, the figure and the prompt go,
    /// the HUD comes back and the time scale is 1 again.
    void stop();

    /// The opening: the backdrop darkens a little, the HUD hides, the backdrop turns white in one
    /// second while the figure fades in, and the lesson of this type starts.
    engine::Sequence animationEvent();
    /// Keep the figures' images showing what their animators draw, every frame until stopped.
    engine::Sequence updatePlayerSprites();
    engine::Sequence updateEnemySprites(engine::Ref<engine::GameObject> enemy);
    /// The figure dashes about 4 units its facing way, leaving afterimages.
    engine::Sequence playerGliding();
    engine::Sequence glideShading();
    /// Afterimage `obj` waits `startTimer` tenths of a second, then catches up with the figure,
    /// fading in, and goes when it reaches it.
    engine::Sequence moveToPlayer(engine::Ref<engine::GameObject> obj, float startTimer);
    /// The tap indicator under the figure: it swells to twice its size over 4 seconds, fading out
    /// in the first 2.
    engine::Sequence buttonSpawn();

    // The lessons (tutorial_lessons.cpp).
    engine::Sequence AnimationEvent_0();  ///< The glide.
    engine::Sequence AnimationEvent_1();  ///< The simple and the special attack.
    engine::Sequence AnimationEvent_2();  ///< Gliding through the wave.

    static void reflect(engine::TypeBuilder<InstructionMark>& t);

private:
    engine::Animator& animatorOf(const engine::Ref<engine::GameObject>& object) const;
    /// A figure's image: the SpriteRenderer of its child 0 (for props, their own renderer).
    static engine::SpriteRenderer& imageOf(engine::GameObject& figure);
    static engine::SpriteRenderer& rendererOf(engine::GameObject& object);
    UIManager& ui() const;
    engine::HudImage& backdrop() const;
    /// Child `index` of `eventObjects`.
    engine::GameObject& prop(int index) const;
    engine::GameObject& enemyFigure() const;
    /// Shows on `figure`'s image what its animator drew.
    static void copySprite(engine::GameObject& figure);
    float figureDir() const;

    /// Puts the tap indicator at the figure's x, at its own height.
    void placeTapIndicator();
    /// The tap indicator's run inside a lesson, where it was placed: swelling and fading while its
    /// timer goes from 0 to 2 (`onStep` sees the timer after each step), then hidden with its
    /// colours back. buttonSpawn is this without a step.
    engine::Sequence tapIndicator(std::function<void(float)> onStep);
    engine::Sequence enemyEntrance();
    engine::Sequence enemyExit();
    /// Time frozen, the real player moved to the figure, the backdrop and the figure fading out on
    /// real time.
    engine::Sequence closing();

    bool playerInside_ = false;
};

}  // namespace game
