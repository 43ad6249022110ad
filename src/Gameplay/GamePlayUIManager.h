#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Weapons/SliderController.h"

/// The heads-up display of the gameplay scene. It turns presses of its touch controls and of its
/// pause button into static events, and shows the read-outs the gameplay hub feeds it (bullets,
/// kills, zoom, health). It decides nothing: the hub listens to its events and drives it.
class GamePlayUIManager final : public Platform::Component {
public:
    using ButtonDownEvent = Platform::Event<Platform::GameObject*>;
    using ButtonUpEvent = Platform::Event<Platform::GameObject*>;
    using PauseButtonEvent = Platform::Event<>;

    /// Ammunition read-out: bullets left in the magazine "/" magazine size.
    Platform::Ref<Platform::Text> clipText;
    /// Kill read-out, formatted by the hub.
    Platform::Ref<Platform::Text> killCountText;
    /// Magnification read-out of the zoom slider.
    Platform::Ref<Platform::Text> zoomFactorText;
    /// The health bar; shown as laid out, nothing reads it.
    Platform::Ref<Platform::GameObject> healthBar;
    /// Fill of the health bar, 0 to 1.
    Platform::Ref<Platform::Image> healthBarFiller;
    /// The countdown display (it carries the Timer), shown at the start of a timed level.
    Platform::Ref<Platform::GameObject> timer;
    /// Blood overlay: the player's health reached 0 or the player was killed.
    Platform::Ref<Platform::GameObject> bloodImage;
    /// Broken-glass overlay shown with the glass-break sound when the player is killed.
    Platform::Ref<Platform::GameObject> mirrorImage;
    /// The zoom slider (the hub sets its maximum magnification).
    Platform::Ref<QuillCustomeSlider::SliderController> _sliderController;

    /// A touch control went down / came up; carries the control's object (the hub hands it to InputControl).
    static inline ButtonDownEvent OnButtonDown;
    static inline ButtonUpEvent OnButtonUp;
    /// The pause button was pressed (the hub pauses the game).
    static inline PauseButtonEvent OnPauseBtnEvent;

    /// Placement of the interstitial asked for 1 s of real time after the pause button.
    static constexpr int pauseInterstitialPlacement = 2;
    static constexpr double pauseInterstitialDelay = 1;

    /// Bound to the press and the release of the touch controls.
    void ButtonDown(Platform::GameObject* obj);
    void ButtonUp(Platform::GameObject* obj);
    /// Bound to the pause button: schedules the interstitial 1 s of real time later (it comes even
    /// though the pause hides the HUD), then raises OnPauseBtnEvent.
    void pauseButtonAction();
    /// "Ammo", "Kills" or "ZoomFactor" (exactly so) sets that read-out to value; other keys do nothing.
    void UpdateText(std::string str, std::string value);
    /// The health bar's fill, 0 to 1.
    void UpdateHealthFiller(float value);
    /// The ammunition read-out as remainingBullets/clipSize ("3/5").
    void updateRemainingBullets(int clipSize, int remainingBullets);

    void Bind(Platform::Binder& binder) override;
    /// The back key (Esc on the desktop) pauses as the pause button does, while the HUD shows.
    void Update() override;

private:
    void ScheduleInterstitial();
};
