#include "Weapons/SliderController.h"

#include <algorithm>
#include <cmath>

#include "Ads/Services/AdsUtility.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/FirstPerson/IronSights.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/RectTransform.h"
#include "Weapons/TouchesHandler.h"
#include "Weapons/WeaponBehavior.h"

SNIPER_COMPONENT_NAMED(QuillCustomeSlider::SliderController, "SliderController");

namespace QuillCustomeSlider {

namespace {
/// Game seconds a tick copy lives: long enough for its click to play out.
constexpr double tickLifetime = 2.0;
/// Drags add up float steps: a drag to exactly a step must show that step, not the next one up.
constexpr float stepSlack = 1e-4f;
} // namespace

void SliderController::Bind(Platform::Binder& binder) {
    binder("tickSoundObject", tickSoundObject)("handleRT", handleRT)("handleLeverRT", handleLeverRT)(
        "sliderXFactorValue", sliderXFactorValue)("maxYRect", maxYRect)("sliderValue", sliderValue)(
        "prevPosY", prevPosY)("lastVal", lastVal);
}

void SliderController::OnEnable() {
    // The events are static and outlive this component. The scoped connections are dropped in
    // OnDisable so that a disabled slider gets no more calls.
    dragBegin_ = Platform::ScopedConnection(
        TouchesHandler::THonDragBegin, TouchesHandler::THonDragBegin.Add(this, &SliderController::onDragBegin));
    drag_ = Platform::ScopedConnection(TouchesHandler::THonDrag,
                                       TouchesHandler::THonDrag.Add(this, &SliderController::onDrag));
    RegisterDriverHook();
}

void SliderController::OnDisable() {
    dragBegin_.Reset();
    drag_.Reset();
    Platform::DriverHooks::Current().ClearZoomSlider(*this);
}

void SliderController::Start() {
    MoveHandleTo(0);
    if (const Platform::RectTransform* track = handleLeverRT.Get()) maxYRect = track->rect().height;
    UpdateXFactorText();
}

void SliderController::onDragBegin(Platform::PointerEventData& data) {
    AdsUtility::hideBanner(AdsUtility::BannerViewNormal);  // no banner over the scope
    // The first onDrag measures from here, so the handle moves by the finger's travel and does not
    // jump to where the finger landed.
    prevPosY = FingerHeight(data);
}

void SliderController::onDrag(Platform::PointerEventData& data) {
    if (maxYRect <= 0 || !handleRT) return;  // no track to travel along
    const float y = FingerHeight(data);
    const float delta = y - prevPosY;
    prevPosY = y;

    // The max keeps the upper bound at 0 or more when the handle is taller than the track, as
    // std::clamp needs ordered bounds.
    const float top = std::max(0.0f, maxYRect - handleRT->rect().height);
    const float height = std::clamp(HandleHeight() + delta, 0.0f, top);
    MoveHandleTo(height);
    // The handle's own height shortens the travel, so the division alone would stop short of 1.
    // With a track of 400 and a handle of 40, height 180 gives 0.45, a height just under 360 gives
    // almost 0.9, and 360 gives 1.
    sliderValue = height >= top ? 1.0f : height / maxYRect;  // the top reads as full zoom

    onSliderValueChange.Raise(sliderValue);
    if (sliderValue == 0) LeaveWeaponUnzoomed();
    OnSetZoomBG.Raise(sliderValue != 0);
    if (sliderValue >= 1) OnTutorialSliderDelegate.Raise();
    UpdateXFactorText();
}

int SliderController::XFactorFor(float value, int maximum) {
    // With a maximum of 8, value 0.5 gives 4 less the slack, which rounds up to 4, while 0.51
    // gives 4.08 and shows 5. Value 0 rounds to 0 and the clamp lifts it to 1.
    const int shown = static_cast<int>(std::ceil(value * static_cast<float>(maximum) - stepSlack));
    return std::clamp(shown, 1, std::max(1, maximum));
}

float SliderController::FingerHeight(const Platform::PointerEventData& data) const {
    const Platform::RectTransform* track = handleLeverRT.Get();
    return track ? track->ScreenPointToLocal(data.position).y : data.position.y;
}

float SliderController::HandleHeight() const {
    return handleRT ? handleRT->anchoredPosition.y : 0.0f;
}

void SliderController::MoveHandleTo(float height) {
    if (Platform::RectTransform* handle = handleRT.Get()) handle->anchoredPosition.y = height;
}

void SliderController::LeaveWeaponUnzoomed() {
    // At zoom 0 the gun goes back to its unzoomed side position.
    WeaponBehavior* weapon = WeaponBehavior::instance;
    if (!weapon) return;
    weapon->weaponZoomXPosition = weapon->weaponUnzoomXPosition;
    if (Platform::IronSights* sights = weapon->ironSights.Get()) sights->gunPositionX = weapon->weaponUnzoomXPosition;
}

void SliderController::UpdateXFactorText() {
    const int shown = XFactorFor(sliderValue, sliderXFactorValue);
    // The tick sounds only on a change, while the text event below is raised on each call. A
    // lastVal of -1 matches no magnification, so the first call ticks too.
    if (shown != lastVal)
        if (const Platform::GameObject* tick = tickSoundObject.Get())
            Platform::Destroy(Platform::Instantiate(*tick), tickLifetime);
    lastVal = shown;
    OnUpdateXFactor.Raise(std::to_string(shown) + "X");
}

void SliderController::RegisterDriverHook() {
    Platform::DriverHooks::ZoomSlider hook;
    hook.value = [this] { return sliderValue; };
    hook.travelPixels = [this] {
        const Platform::RectTransform* track = handleLeverRT.Get();
        if (!track) return 0.0f;
        const float local = track->rect().height;
        // Converts the travel from the track's own units to screen pixels: 400 units on a track
        // 400 units high that covers 800 pixels gives 800.
        return local > 0 ? maxYRect * track->ScreenRect().height / local : 0.0f;
    };
    hook.dragTarget = [this]() -> Platform::GameObject* {
        if (auto* surface = GetComponentInChildren<TouchesHandler>()) return &surface->gameObject();
        return nullptr;
    };
    Platform::DriverHooks::Current().SetZoomSlider(*this, std::move(hook));
}

} // namespace QuillCustomeSlider
