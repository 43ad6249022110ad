#pragma once
// A clip defined in scene data: keyframes on the animated object and its children, and the
// calls it makes at set times. The Animation player on an object owns its clips and plays them.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneEvent.h"

namespace Platform {

/// How a clip's time runs on past its ends.
enum class WrapMode {
    Default,       ///< the player's wrap mode; Once when that is Default too
    Once,          ///< stops at the end (at the start when playing backwards), holding that pose
    Loop,          ///< starts over
    PingPong,      ///< runs back and forth
    ClampForever,  ///< holds the last frame (the first when backwards) and keeps playing
};

/// A position or scale at a time (seconds from the clip's start).
struct Vector3Key {
    float time = 0;
    Vector3 value{0, 0, 0};
    void Bind(FieldVisitor& visitor);
};

/// A rotation at a time; scene data gives it as Euler degrees [x, y, z] or a quaternion [x, y, z, w].
struct RotationKey {
    float time = 0;
    Quaternion value{1, 0, 0, 0};
    void Bind(FieldVisitor& visitor);
};

struct FloatKey {
    float time = 0;
    float value = 0;
    void Bind(FieldVisitor& visitor);
};

/// Keys of one object's local placement. Each list may be empty (that part is not animated).
struct TransformCurve {
    /// Relative path from the animated object ("Body/Head"); empty for the object itself.
    std::string path;
    std::vector<Vector3Key> position;
    std::vector<RotationKey> rotation;
    std::vector<Vector3Key> scale;
    void Bind(FieldVisitor& visitor);
};

/// Keys of a bound float field of a component (a camera's extra yaw, a light's intensity...).
struct FieldCurve {
    std::string path;
    /// Registered component name and the field's bound name.
    std::string component;
    std::string field;
    std::vector<FloatKey> keys;
    void Bind(FieldVisitor& visitor);
};

/// Calls made when the clip's time passes `time`, forwards or backwards, once per pass.
struct AnimationEvent {
    float time = 0;
    SceneEvent event;
    void Bind(FieldVisitor& visitor);
};

/// Keys between two times are interpolated linearly (rotations spherically, the short way);
/// before the first key a curve holds the first value, after the last the last one.
class AnimationClip {
public:
    std::string name;
    /// Seconds; 0 takes the time of the last key or event.
    float length = 0;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<TransformCurve> curves;
    std::vector<FieldCurve> fieldCurves;
    std::vector<AnimationEvent> events;

    void Bind(FieldVisitor& visitor);

    /// The length field, or the time of the last key or event when it is 0.
    float Length() const;
    /// Puts every key list and the events in time order (scene data may list them in any order).
    void SortKeys();
    /// The curve of the object at path, added when the clip has none (for clips made in code).
    TransformCurve& Curve(std::string_view path);

    /// Values of sorted key lists at time; the lists must not be empty.
    static Vector3 Sample(const std::vector<Vector3Key>& keys, float time);
    static Quaternion Sample(const std::vector<RotationKey>& keys, float time);
    static float Sample(const std::vector<FloatKey>& keys, float time);
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::WrapMode, {"Default", Platform::WrapMode::Default}, {"Once", Platform::WrapMode::Once},
                  {"Loop", Platform::WrapMode::Loop}, {"PingPong", Platform::WrapMode::PingPong},
                  {"ClampForever", Platform::WrapMode::ClampForever});
