#pragma once
#include <vector>

#include "Platform/Animation/Easing.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Core/Component.h"
#include "Platform/UI/RectTransform.h"

namespace Sniper {

/// Animates an interface element each time it is shown: a slide of its anchored position, a
/// uniform scale (with a shake once it lands) and a fade of its images and texts. Everything but
/// the shake runs on real time, so pause screens animate while the game stands still. Every
/// enabling restarts the animation from the start values; disabling stops it where it is.
class TweenManager final : public Platform::Component {
public:
    bool isScale = false;
    /// Repeats the scale tween for ever, restarting it each time.
    bool isScaleLoop = false;
    float startScale = 2;
    float endScale = 1;
    /// Seconds before the scale tween starts.
    float delayDuration = 0;
    /// Kept for scene data; the scale tween always restarts.
    Platform::LoopType scaleLoopType = Platform::LoopType::Yoyo;

    bool isPosition = true;
    /// Repeats the position tween for ever, restarting it each time.
    bool isLoopable = false;
    /// Requests the Whoosh effect when the position tween completes.
    bool playSound = false;
    /// Requests the Whoosh effect when the position tween starts.
    bool playSoundOnStart = false;
    /// Seconds before the position tween starts.
    float positionDelay = 0;
    /// x is driven from startX to endX; otherwise it keeps its current value.
    bool isX = false;
    float startX = 0, endX = 0;
    /// y is driven from startY to endY; otherwise it keeps its current value.
    bool isY = true;
    float startY = 0, endY = 0;

    /// Shakes the anchored position once the scale tween completes.
    bool isShake = false;
    float strength = 0;
    /// Seconds.
    float shakeDuration = 0;

    bool isFade = false;
    /// Also fades every image and text under the element.
    bool isChild = true;
    /// Repeats the images' fades for ever with fadeLoopType.
    bool isLoop = false;
    Platform::LoopType fadeLoopType = Platform::LoopType::Yoyo;
    float startFadeVal = 1;
    float endFadeVal = 0;

    /// Seconds of every tween of the component.
    float duration = 1;
    /// Curve of the position tween and the children's fades.
    Platform::Ease ease = Platform::Ease::Linear;
    /// The element's own rectangle, taken when it is enabled.
    Platform::Ref<Platform::RectTransform> rect;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shakes the anchored position when isShake is set (on game time: it stops while paused).
    void Shake();

private:
    void StopTweens();
    void StartPosition(Platform::RectTransform& element);
    void StartScale();
    void StartFades();
    void FadeOwnImage();
    void FadeChildren();
    Platform::Tween Keep(Platform::Tween tween);

    /// Every tween this component started, stopped together.
    std::vector<Platform::Tween> tweens_;
};

} // namespace Sniper
