#include "App/Demo/DemoLevel.h"

#include <algorithm>

#include "Platform/Core/Log.h"
#include "Platform/Services/DriverHooks.h"

namespace App {

SNIPER_COMPONENT(DemoLevel);

void DemoLevel::Bind(Platform::Binder& binder) {
    binder("animals", animals)("kills", kills);
    binder.Operation("Kill", this, &DemoLevel::Kill);
}

void DemoLevel::OnEnable() {
    Platform::DriverHooks::Level level;
    level.root = [this] { return &gameObject(); };
    // Reads the list at each call, so an animal removed by Kill is missing from the next answer.
    level.animals = [this] {
        std::vector<Platform::GameObject*> listed;
        for (const auto& animal : animals) listed.push_back(animal.Get());
        return listed;
    };
    Platform::DriverHooks::Current().SetLevel(*this, std::move(level));
}

void DemoLevel::OnDisable() { Platform::DriverHooks::Current().ClearLevel(*this); }

void DemoLevel::Kill(Platform::GameObject* animal) {
    if (!animal) return;
    const auto listed = std::find(animals.begin(), animals.end(), animal);
    // An unlisted animal, such as one already killed, isn't counted.
    if (listed == animals.end()) return;
    animals.erase(listed);
    animal->SetActive(false);
    ++kills;
    Platform::Log::Write("DemoLevel: killed " + animal->Path());
}

} // namespace App
