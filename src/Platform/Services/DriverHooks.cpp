#include "Platform/Services/DriverHooks.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/ScreenElement.h"

namespace Platform {

DriverHooks& DriverHooks::Current() { return Engine::Current().System<DriverHooks>(); }

void DriverHooks::SetLevel(const Object& owner, Level level) { level_.Set(owner, std::move(level)); }
void DriverHooks::ClearLevel(const Object& owner) { level_.Clear(owner); }
const DriverHooks::Level* DriverHooks::level() const { return level_.Get(); }

void DriverHooks::SetAim(const Object& owner, Aim aim) { aim_.Set(owner, std::move(aim)); }
void DriverHooks::ClearAim(const Object& owner) { aim_.Clear(owner); }
const DriverHooks::Aim* DriverHooks::aim() const { return aim_.Get(); }

void DriverHooks::SetZoomSlider(const Object& owner, ZoomSlider slider) { zoomSlider_.Set(owner, std::move(slider)); }
void DriverHooks::ClearZoomSlider(const Object& owner) { zoomSlider_.Clear(owner); }
const DriverHooks::ZoomSlider* DriverHooks::zoomSlider() const { return zoomSlider_.Get(); }

void DriverHooks::DragZoomSlider(float pixels) const {
    const ZoomSlider* slider = zoomSlider();
    if (!slider || !slider->dragTarget) return;
    GameObject* target = slider->dragTarget();
    if (!target) return;
    Vector2 start{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
    for (const auto& component : target->components())
        if (const auto* element = dynamic_cast<const ScreenElement*>(component.get())) {
            start = element->ScreenRect().Center();
            break;
        }
    PointerEventData data;
    data.pointerId = -4;  // a pointer of its own, apart from the mouse buttons and fingers
    PointerDispatcher::Press(target, start, data);
    PointerDispatcher::Move(start + Vector2{0, pixels}, data);
    PointerDispatcher::Release(target, data);
}

void DriverHooks::RecordAnalyticsEvent(std::string_view name) {
    auto it = analytics_.find(name);
    if (it == analytics_.end()) it = analytics_.emplace(std::string(name), 0).first;
    ++it->second;
    lastAnalytics_ = name;
}

int DriverHooks::AnalyticsCount(std::string_view name) const {
    const auto it = analytics_.find(name);
    return it == analytics_.end() ? 0 : it->second;
}

void DriverHooks::RecordAdRequest(std::string_view kind, std::string_view placement) {
    ++adRequests_[{std::string(kind), std::string(placement)}];
}

int DriverHooks::AdRequestCount(std::string_view kind, std::string_view placement) const {
    const auto it = adRequests_.find(std::pair<std::string, std::string>(kind, placement));
    return it == adRequests_.end() ? 0 : it->second;
}

} // namespace Platform
