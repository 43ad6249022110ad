#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

/// Draws less of the gameplay scene's terrain on devices with little memory: at 3072 MB or less
/// the grass, detail objects and trees reach less far when the scene starts.
class QualityManager final : public Platform::Component {
public:
    /// The scene's terrain object (it carries the Terrain settings).
    Platform::Ref<Platform::GameObject> Env_Terrain;

    /// Devices with this much memory or less get the reduced terrain.
    static constexpr int lowMemoryMegabytes = 3072;
    static constexpr float reducedDetailObjectDistance = 12;
    static constexpr float reducedDetailObjectDensity = 0.15f;
    static constexpr float reducedTreeDistance = 100;
    static constexpr float reducedTreeBillboardDistance = 1000;

    void Bind(Platform::Binder& binder) override;
    void Start() override;
};
