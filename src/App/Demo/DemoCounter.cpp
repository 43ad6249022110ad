#include "App/Demo/DemoCounter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

namespace App {

SNIPER_COMPONENT(DemoCounter);

void DemoCounter::Bind(Platform::Binder& binder) {
    // The count may go below 0 (a negative step counts down).
    binder("label", label)("count", count, Platform::Range{-1'000'000, 1'000'000})("step", step)("prefKey", prefKey);
    binder.Operation("Increment", this, &DemoCounter::Increment)
        .Operation("Add", this, &DemoCounter::Add)
        .Operation("ResetCount", this, &DemoCounter::ResetCount);
}

void DemoCounter::Start() {
    // The bound count serves as the fallback, so a first run keeps it and Show then stores it.
    // Reading must come before Show, which would otherwise overwrite the saved number.
    if (!prefKey.empty()) count = Platform::Engine::Current().preferences.GetInt(prefKey, count);
    Show();
}

void DemoCounter::OnPointerClick(Platform::PointerEventData&) { Increment(); }

// With count 5 and step 2, one click gives 7.
void DemoCounter::Increment() { Add(step); }

void DemoCounter::Add(int amount) {
    count += amount;
    Show();
}

void DemoCounter::ResetCount() {
    count = 0;
    Show();
}

void DemoCounter::Show() {
    if (DemoLabel* shown = label.Get()) shown->text = std::to_string(count);
    // ResetCount also comes through here, so the stored count becomes 0 too.
    if (!prefKey.empty()) Platform::Engine::Current().preferences.SetInt(prefKey, count);
    Platform::Log::Write("DemoCounter: " + gameObject().Path() + " count " + std::to_string(count));
}

} // namespace App
