#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"

/// Applies the player's comfort settings to the HUD, at once when they change: the left-handed
/// layout mirrors the listed elements across the screen (fire and reload to the left, the zoom to
/// the right), and the colour-blind-safe set repaints the listed warnings and shows a crosshair in
/// a colour that reads on any background. What the layout and colours were is taken when the HUD
/// starts, so turning a setting off restores them exactly.
class ComfortHud final : public Platform::Component {
public:
    /// Elements that change sides with the left-handed layout.
    std::vector<Platform::Ref<Platform::RectTransform>> mirrored;
    /// Warnings (texts or images) painted in the safe set's warning colour.
    std::vector<Platform::Ref<Platform::Graphic>> warnings;
    /// A centre crosshair shown only with the safe set.
    Platform::Ref<Platform::GameObject> safeCrosshair;

    /// An element's horizontal placement turned round the screen's centre line.
    static void Mirror(Platform::RectTransform& rect);

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void Update() override;

private:
    void ApplyHandedness(bool leftHanded);
    void ApplyColours(bool safe);

    std::vector<Platform::Color> warningColours_;
    bool started_ = false, leftHanded_ = false, safe_ = false;
};
