#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

/// Rain on the camera's lens: while the component is enabled its overlay (a full-screen picture of
/// drops on the interface) is shown, and hidden again when it is disabled. Weather presets switch
/// it on; it starts disabled in the scene.
class RainCameraEffect final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> overlay;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowOverlay(bool shown) const;
};
