#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// Where the sound is heard from, for 3D attenuation and panning.
struct ListenerPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

/// The ears of the scene, usually on the main camera. The mixer hears 3D sources from the first
/// enabled listener's placement; with none, from the world origin facing +Z.
class AudioListener final : public Component {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
    ListenerPose Pose() const;

private:
    bool listed_ = false;
};

} // namespace Platform
