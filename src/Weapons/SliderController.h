#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/UI/Pointer.h"

namespace Platform {
class RectTransform;
}

namespace QuillCustomeSlider {

using SliderDelegate = Platform::Event<float>;
using SetZoomBG = Platform::Event<bool>;
using UpdateXFactor = Platform::Event<std::string>;
using TutorialSliderDelegate = Platform::Event<>;

/// The vertical zoom slider: a finger's vertical drag on its touch surface moves the handle along
/// the track and turns into a zoom value in [0, 1], announced with the matching magnification text
/// ("1X" up to sliderXFactorValue). It starts at 0 with the handle at the bottom.
class SliderController final : public Platform::Component {
public:
    /// Copied into the scene each time the shown magnification changes (its own sound plays).
    Platform::Ref<Platform::GameObject> tickSoundObject;

    /// The zoom value changed.
    static inline SliderDelegate onSliderValueChange;
    /// The zoom background is wanted (value above 0) or not.
    static inline SetZoomBG OnSetZoomBG;
    /// The magnification text changed ("4X").
    static inline UpdateXFactor OnUpdateXFactor;
    /// The slider reached the top.
    static inline TutorialSliderDelegate OnTutorialSliderDelegate;

    /// The moving handle, and the track whose height is the travel.
    Platform::Ref<Platform::RectTransform> handleRT;
    Platform::Ref<Platform::RectTransform> handleLeverRT;
    /// Highest magnification shown; the gameplay manager sets it per weapon.
    int sliderXFactorValue = 8;
    /// Track height, read when the slider starts.
    float maxYRect = 0;
    /// Current value in [0, 1].
    float sliderValue = 0;
    /// Last finger height in the track's own units.
    float prevPosY = 0;
    /// Last magnification shown (-1: none yet).
    int lastVal = -1;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void onDragBegin(Platform::PointerEventData& data);
    void onDrag(Platform::PointerEventData& data);

    /// The magnification shown for a value: ceiling(value x maximum), kept within [1, maximum].
    static int XFactorFor(float value, int maximum);

private:
    float FingerHeight(const Platform::PointerEventData& data) const;
    float HandleHeight() const;
    void MoveHandleTo(float height);
    void LeaveWeaponUnzoomed();
    void UpdateXFactorText();
    void RegisterDriverHook();

    Platform::ScopedConnection dragBegin_, drag_;
};

} // namespace QuillCustomeSlider
