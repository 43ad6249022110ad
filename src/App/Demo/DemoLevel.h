#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

namespace App {

/// A demo level: lists its animals and tells the script driver about itself while enabled
/// (selectors `level` and `animal:N`).
class DemoLevel final : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> animals;
    int kills = 0;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Takes the animal off the list and switches it off.
    void Kill(Platform::GameObject* animal);
};

} // namespace App
