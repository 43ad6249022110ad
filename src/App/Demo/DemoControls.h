#pragma once
#include <string>

#include "Platform/Core/Component.h"

namespace App {

/// Engine settings that the demo scene and scripts reach through operations.
class DemoControls final : public Platform::Component {
public:
    void Bind(Platform::Binder& binder) override;

    void SetTimeScale(float scale);
    void SetPhysicsStep(float seconds);
    /// Loads a scene at the end of the frame, as game code does.
    void LoadScene(std::string name);
    void WriteLog(std::string line);
};

} // namespace App
