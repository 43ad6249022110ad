#include "Platform/Animation/AnimationClip.h"

#include <algorithm>

namespace Platform {
namespace {
template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
    float last = 0;
    for (const Key& key : keys) last = std::max(last, key.time);
    return last;
}

/// The keys on either side of time, and how far time lies from the first to the second (0 to 1).
template <class Key>
struct Bracket {
    const Key* from;
    const Key* to;
    float t;
};

template <class Key>
Bracket<Key> Around(const std::vector<Key>& keys, float time) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    if (after == keys.begin()) return {&keys.front(), &keys.front(), 0.0f};
    if (after == keys.end()) return {&keys.back(), &keys.back(), 0.0f};
    const Key& before = *(after - 1);
    const float span = after->time - before.time;
    return {&before, &*after, span > 0 ? (time - before.time) / span : 1.0f};
}
} // namespace

void Vector3Key::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("time", time).Field("value", value);
}

void RotationKey::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("time", time).Field("value", value);
}

void FloatKey::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("time", time).Field("value", value);
}

void TransformCurve::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("path", path).Field("position", position).Field("rotation", rotation).Field("scale", scale);
}

void FieldCurve::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("path", path).Field("component", component).Field("field", field).Field("keys", keys);
}

void AnimationEvent::Bind(FieldVisitor& visitor) {
    Binder(visitor).Field("time", time).Field("event", event);
}

void AnimationClip::Bind(FieldVisitor& visitor) {
    Binder(visitor)
        .Field("name", name)
        .Field("length", length)
        .Field("wrapMode", wrapMode)
        .Field("curves", curves)
        .Field("fieldCurves", fieldCurves)
        .Field("events", events);
}

float AnimationClip::Length() const {
    if (length > 0) return length;
    float last = 0;
    for (const TransformCurve& curve : curves)
        last = std::max({last, LastTime(curve.position), LastTime(curve.rotation), LastTime(curve.scale)});
    for (const FieldCurve& curve : fieldCurves) last = std::max(last, LastTime(curve.keys));
    return std::max(last, LastTime(events));
}

void AnimationClip::SortKeys() {
    for (TransformCurve& curve : curves) {
        SortByTime(curve.position);
        SortByTime(curve.rotation);
        SortByTime(curve.scale);
    }
    for (FieldCurve& curve : fieldCurves) SortByTime(curve.keys);
    SortByTime(events);
}

TransformCurve& AnimationClip::Curve(std::string_view path) {
    for (TransformCurve& curve : curves)
        if (curve.path == path) return curve;
    curves.push_back({std::string(path)});
    return curves.back();
}

Vector3 AnimationClip::Sample(const std::vector<Vector3Key>& keys, float time) {
    const auto [from, to, t] = Around(keys, time);
    return from->value + (to->value - from->value) * t;
}

Quaternion AnimationClip::Sample(const std::vector<RotationKey>& keys, float time) {
    const auto [from, to, t] = Around(keys, time);
    return t > 0 ? Quaternions::Slerp(from->value, to->value, t) : from->value;
}

float AnimationClip::Sample(const std::vector<FloatKey>& keys, float time) {
    const auto [from, to, t] = Around(keys, time);
    return from->value + (to->value - from->value) * t;
}

} // namespace Platform
