#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {
class GameObject;
class LineRenderer;
} // namespace Platform

/// A straight line between two objects, redrawn every frame while both exist.
class SniperLineDrawing final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> startObject;
    Platform::Ref<Platform::GameObject> endObject;
    Platform::Ref<Platform::LineRenderer> line;
    /// Not read.
    Platform::Vector3 _centreInWorld{0, 0, 0};

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Update() override;
};
