#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"

namespace Platform {

class GameObject;

/// What the script driver needs from the game that the engine cannot know: game code registers
/// it here. A hook belongs to an owner object and lapses when the owner is destroyed (or when
/// the owner clears it, as a component does in OnDisable). The ad and analytics services write
/// their records here, so that scripts can count what was requested. One set per engine.
class DriverHooks final : public EngineSystem {
public:
    static DriverHooks& Current();

    // ---- the current level ----
    struct Level {
        /// The level's root object.
        std::function<GameObject*()> root;
        /// The animals the level lists, in its order.
        std::function<std::vector<GameObject*>()> animals;
    };
    void SetLevel(const Object& owner, Level level);
    void ClearLevel(const Object& owner);
    /// The registered level, or nullptr when the scene has none.
    const Level* level() const;

    // ---- aiming ----
    /// Turns the player's view so that the centre of the screen rests on a world point.
    using Aim = std::function<void(const Vector3& worldPoint)>;
    void SetAim(const Object& owner, Aim aim);
    void ClearAim(const Object& owner);
    const Aim* aim() const;

    // ---- the zoom slider ----
    struct ZoomSlider {
        /// Current zoom, 0 to 1.
        std::function<float()> value;
        /// Screen pixels of upward drag from zoom 0 to zoom 1.
        std::function<float()> travelPixels;
        /// The object a drag must start on to move the slider.
        std::function<GameObject*()> dragTarget;
    };
    void SetZoomSlider(const Object& owner, ZoomSlider slider);
    void ClearZoomSlider(const Object& owner);
    const ZoomSlider* zoomSlider() const;
    /// Moves the registered zoom slider as an upward drag of that many screen pixels on it would
    /// (negative: down), with a pointer of its own; nothing without a slider.
    void DragZoomSlider(float pixels) const;

    // ---- records of the services ----
    void RecordAnalyticsEvent(std::string_view name);
    /// How many analytics events of that name were sent.
    int AnalyticsCount(std::string_view name) const;
    /// The name of the last analytics event; empty when none was sent.
    const std::string& LastAnalyticsEvent() const { return lastAnalytics_; }
    /// kind is "interstitial", "banner" or "rewarded"; placement as the ad service names it.
    void RecordAdRequest(std::string_view kind, std::string_view placement);
    void RecordAdRequest(std::string_view kind, int placement) { RecordAdRequest(kind, std::to_string(placement)); }
    int AdRequestCount(std::string_view kind, std::string_view placement) const;

private:
    template <class Hook>
    struct Owned {
        Ref<Object> owner;
        Hook hook;
        bool set = false;
        const Hook* Get() const { return set && owner ? &hook : nullptr; }
        void Set(const Object& by, Hook value) {
            owner = const_cast<Object*>(&by);
            hook = std::move(value);
            set = true;
        }
        void Clear(const Object& by) {
            if (owner.Get() == &by) *this = {};
        }
    };
    Owned<Level> level_;
    Owned<Aim> aim_;
    Owned<ZoomSlider> zoomSlider_;

    std::map<std::string, int, std::less<>> analytics_;
    std::string lastAnalytics_;
    std::map<std::pair<std::string, std::string>, int, std::less<>> adRequests_;
};

} // namespace Platform
