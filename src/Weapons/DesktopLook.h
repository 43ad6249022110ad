#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

class SmoothMouseLook;

/// The desktop's own look, beside the drag look (which stays for touch and for scripts): while it
/// is enabled (on the HUD, so during play only) the window holds the pointer, the mouse turns the
/// view, and the right button scopes in to the rifle's full zoom and out again. The turn per mouse
/// pixel follows the view's width, times the player's sensitivity at 1X and at full zoom (two
/// settings, blended by the zoom), and the vertical turn can be inverted; all three are stored
/// preferences, set in the settings panel. The gamepad's right stick turns the view too, at a rate
/// in real time (so also in slow motion) under the same settings.
class DesktopLook final : public Platform::Component {
public:
    static constexpr const char* sensitivityKey = "LookSensitivity";
    static constexpr const char* zoomedSensitivityKey = "LookSensitivityZoomed";
    static constexpr const char* invertKey = "LookInvertY";
    /// Degrees per mouse pixel at a sensitivity of 1 with a 60 degree view.
    static constexpr float degreesPerPixel = 0.1f;
    static constexpr float defaultSensitivity = 1.0f;
    /// Degrees a second the view turns with the stick held right over, at a sensitivity of 1 with a
    /// 60 degree view.
    static constexpr float stickDegreesPerSecond = 120.0f;

    /// Degrees the view turns for a mouse move of one pixel: through a view fieldOfView wide, at
    /// zoom (0 to 1) between the two sensitivities.
    static float DegreesPerPixel(float fieldOfView, float zoom, float sensitivity, float zoomedSensitivity);

    /// The player's look sensitivity at zoom (0 to 1): the two settings blended by the zoom.
    static float PlayerSensitivity(float zoom);
    /// -1 when the player has turned vertical look round, else 1.
    static float VerticalSign();
    /// The scope's zoom now (the zoom slider's value, 0 to 1), 0 without a slider.
    static float CurrentZoom();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static SmoothMouseLook* Look();
    /// The turn this frame, in mouse pixels' worth, from the mouse and the right stick.
    static Platform::Vector2 LookMovement();
    static void ToggleScope();
};
