#pragma once

namespace Platform {

class Scene;

/// A module that takes part in the frame (physics, animation, tweens, audio, the renderer...).
/// The engine calls these hooks at fixed places of the frame; see Engine::RunFrame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of the frame, before any component call (input polling).
    virtual void BeginFrame() {}
    /// One physics step of Time::fixedDeltaTime, after the components' FixedUpdate calls.
    virtual void PhysicsStep() {}
    /// After the per-frame calls and routines: tweens, animation, audio.
    virtual void AfterUpdate() {}
    /// After the late per-frame calls: drawing.
    virtual void Render() {}
    /// Last step of the frame, after destruction.
    virtual void EndFrame() {}
    /// A scene is about to be freed.
    virtual void SceneUnloading(Scene&) {}
};

} // namespace Platform
