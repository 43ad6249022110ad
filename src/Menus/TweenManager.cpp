#include "Menus/TweenManager.h"

#include <string>

#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

namespace Sniper {

SNIPER_COMPONENT(TweenManager);

using Platform::Color;
using Platform::Graphic;
using Platform::LoopType;
using Platform::RectTransform;
using Platform::Tween;
using Platform::TweenClock;
using Platform::Tweens;
using Platform::Vector2;
using Platform::Vector3;

namespace {

/// The slide's sound, only when the scene has a sound manager.
void RequestWhoosh() {
    if (SoundManager::Instance) SoundManager::PlayFX(SoundManager::FX::Whoosh);
}

/// Sets the graphic's opacity to from (colour kept) and fades it to to, on real time.
Tween FadeGraphic(Graphic& graphic, float from, float to, float duration) {
    graphic.SetAlpha(from);
    Graphic* target = &graphic;
    return Tweens::Current()
        .FadeAlpha(graphic, [target] { return target->color; }, [target](Color c) { target->color = c; }, to,
                   duration)
        .SetClock(TweenClock::RealTime);
}

} // namespace

void TweenManager::Bind(Platform::Binder& binder) {
    binder("isScale", isScale)("isScaleLoop", isScaleLoop)("startScale", startScale)("endScale", endScale)
        ("delayDuration", delayDuration)("scaleLoopType", scaleLoopType)("isPosition", isPosition)
        ("isLoopable", isLoopable)("playSound", playSound)("playSoundOnStart", playSoundOnStart)
        ("positionDelay", positionDelay)("isX", isX)("startX", startX)("endX", endX)("isY", isY)("startY", startY)
        ("endY", endY)("isShake", isShake)("strength", strength)("shakeDuration", shakeDuration)("isFade", isFade)
        ("isChild", isChild)("isLoop", isLoop)("fadeLoopType", fadeLoopType)("startFadeVal", startFadeVal)
        ("endFadeVal", endFadeVal)("duration", duration)("ease", ease)("rect", rect);
    binder.Operation("Shake", this, &TweenManager::Shake);
}

void TweenManager::OnEnable() {
    rect = GetComponent<RectTransform>();
    // Whatever still runs on the element (a showing cut short, or other code) stops where it is.
    if (RectTransform* element = rect.Get()) Tweens::Current().Kill(*element);
    StopTweens();

    if (isPosition) {
        if (RectTransform* element = rect.Get()) StartPosition(*element);
        else Platform::Log::Write("TweenManager: " + gameObject().Path() + " has no RectTransform, no slide");
    }
    if (isScale) StartScale();
    if (isFade) StartFades();
}

// Hidden elements do not go on animating (or sounding) until they are shown again.
void TweenManager::OnDisable() { StopTweens(); }

void TweenManager::StopTweens() {
    for (Tween& tween : tweens_) tween.Kill();
    tweens_.clear();
}

Tween TweenManager::Keep(Tween tween) {
    tweens_.push_back(tween);
    return tween;
}

void TweenManager::StartPosition(RectTransform& element) {
    const Vector2 current = element.anchoredPosition;
    element.anchoredPosition = {isX ? startX : current.x, isY ? startY : current.y};
    const Vector2 end{isX ? endX : current.x, isY ? endY : current.y};

    RectTransform* target = &element;
    Tween slide = Keep(Tweens::Current().To<Vector2>(
        element, [target] { return target->anchoredPosition; },
        [target](Vector2 position) { target->anchoredPosition = position; }, end, duration));
    slide.SetEase(ease).SetClock(TweenClock::RealTime).SetDelay(positionDelay);
    if (isLoopable) slide.SetLoops(-1, LoopType::Restart);
    slide.OnStart([this] {
        if (playSoundOnStart) RequestWhoosh();
    });
    slide.OnComplete([this] {
        if (playSound) RequestWhoosh();
    });
}

void TweenManager::StartScale() {
    transform().SetLocalScale(Vector3(startScale));
    // The library's own curve, as the slide's ease is for the slide only.
    Tween grow = Keep(Tweens::Current().Scale(transform(), endScale, duration));
    grow.SetClock(TweenClock::RealTime).SetDelay(delayDuration);
    if (isScaleLoop) grow.SetLoops(-1, LoopType::Restart);
    grow.OnComplete([this] { Shake(); });  // never, when it repeats for ever
}

void TweenManager::Shake() {
    if (!isShake) return;
    RectTransform* target = rect ? rect.Get() : GetComponent<RectTransform>();
    if (!target) return;
    Keep(Tweens::Current().Shake(
        *target, [target] { return target->anchoredPosition; },
        [target](Vector2 position) { target->anchoredPosition = position; }, shakeDuration, strength, 10, 90, true));
}

void TweenManager::StartFades() {
    // With isChild the element's own image is among the children and takes their fade; a second,
    // plainer fade on the same opacity would only be overwritten by it.
    if (isChild) FadeChildren();
    else FadeOwnImage();
}

void TweenManager::FadeOwnImage() {
    if (auto* image = GetComponent<Platform::Image>())
        Keep(FadeGraphic(*image, startFadeVal, endFadeVal, duration));
}

void TweenManager::FadeChildren() {
    for (Platform::Image* image : gameObject().GetComponentsInChildren<Platform::Image>()) {
        Tween fade = Keep(FadeGraphic(*image, startFadeVal, endFadeVal, duration));
        fade.SetEase(ease);
        if (isLoop) fade.SetLoops(-1, fadeLoopType);
    }
    for (Platform::Text* text : gameObject().GetComponentsInChildren<Platform::Text>())
        Keep(FadeGraphic(*text, startFadeVal, endFadeVal, duration)).SetEase(ease);
}

} // namespace Sniper
