#pragma once
#include <optional>
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Text.h"
#include "Weapons/WeaponBehavior.h"

/// "Why did I miss?": after a shot that hits no target (the sky, or what the weapon counts as a
/// miss), a marker stays a few seconds where the bullet struck and the HUD says how far and which
/// way the bullet passed the nearest target's head or body ("Missed: 0.4 m high, left of the
/// head"). It counts the level's missed shots for the fail screen (MissedShotsText). It only
/// watches the weapon's rays: nothing the shot does changes.
class ShotReview final : public Platform::Component {
public:
    /// The marker (an image on the HUD's canvas, moved to where the bullet struck) and the line.
    Platform::Ref<Platform::GameObject> missMarker;
    Platform::Ref<Platform::Text> missText;
    /// Seconds of game time the marker and the line stay.
    float showSeconds = 3;

    /// How a ray passed a point: metres above it and to its right, seen along the ray.
    struct Offset {
        float high = 0, right = 0;
    };
    /// The ray's closest approach to the point, in the ray's own up and right.
    static Offset PassedBy(const Platform::Vector3& origin, const Platform::Vector3& direction,
                           const Platform::Vector3& point);
    /// "Missed: 0.4 m high, left of the head"; a side under a quarter of the miss is left out.
    static std::string MissLine(const Offset& offset, const std::string& part);
    /// Missed shots since the level began.
    static int MissedShots() { return missedShots_; }

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Update() override;

private:
    struct Nearest {
        Platform::Vector3 point;
        std::string part;
    };
    void OnShotTraced(const WeaponBehavior::ShotTrace& trace);
    /// The head or body of a listed animal or person nearest the ray, in front of it.
    static std::optional<Nearest> NearestTarget(const WeaponBehavior::ShotTrace& trace);
    void PlaceMarker();
    void Hide();

    static inline int missedShots_ = 0;
    bool weaponMissed_ = false;  // the weapon called the ray being resolved a miss
    bool markerShown_ = false;
    Platform::Vector3 struckPoint_{0, 0, 0};
    double shownUntil_ = -1;
    Platform::ScopedConnection shot_, traced_, missed_;
};
