#include "Menus/TweenManager3D.h"

#include "Platform/Animation/Tweens.h"

namespace Sniper {

SNIPER_COMPONENT(TweenManager3D);

using Platform::Transform;
using Platform::Tween;
using Platform::Tweens;
using Platform::Vector3;

void TweenManager3D::Bind(Platform::Binder& binder) {
    binder("isScale", isScale)("startScale", startScale)("isPosition", isPosition)("isX", isX)("startX", startX)
        ("endX", endX)("isY", isY)("startY", startY)("endY", endY)("isZ", isZ)("startZ", startZ)("endZ", endZ)
        ("duration", duration)("ease", ease)("rect", rect);
}

void TweenManager3D::OnEnable() {
    rect = &transform();
    StopTweens();  // a showing cut short does not fight the new one
    if (isPosition) StartPosition(transform());
    if (isScale) StartScale(transform());
}

void TweenManager3D::OnDisable() { StopTweens(); }

void TweenManager3D::StopTweens() {
    for (Tween& tween : tweens_) tween.Kill();
    tweens_.clear();
}

void TweenManager3D::StartPosition(Transform& target) {
    // Read before the start is written: an axis that is off uses this value at both ends. With
    // only isY on, startY 5 and endY 0, (2, 9, 3) jumps to (2, 5, 3) and moves to (2, 0, 3).
    const Vector3 current = target.localPosition();
    target.SetLocalPosition({isX ? startX : current.x, isY ? startY : current.y, isZ ? startZ : current.z});
    const Vector3 end{isX ? endX : current.x, isY ? endY : current.y, isZ ? endZ : current.z};
    tweens_.push_back(Tweens::Current().LocalMove(target, end, duration).SetEase(ease));
}

void TweenManager3D::StartScale(Transform& target) {
    target.SetLocalScale(Vector3(startScale));
    tweens_.push_back(Tweens::Current().Scale(target, 1.0f, duration));  // the library's own curve
}

} // namespace Sniper
