#include "Platform/Render/SmoothFollow.h"

#include <cmath>

#include "Platform/Core/Math.h"
#include "Platform/Core/Time.h"

namespace Platform {

SNIPER_COMPONENT(SmoothFollow);

void SmoothFollow::Bind(Binder& binder) {
    binder("target", target)("distance", distance)("height", height)("rotationDamping", rotationDamping)
        ("heightDamping", heightDamping)("following", following);
    binder.Operation("disableSmoothFollow", this, &SmoothFollow::disableSmoothFollow)
        .Operation("enableSmoothFollow", this, &SmoothFollow::enableSmoothFollow);
}

void SmoothFollow::LateUpdate() {
    Transform* followed = target.Get();
    if (!following || !followed) return;
    const float step = Time::deltaTime();
    // Damping as a fraction of the way per frame that does not depend on the frame rate.
    auto ease = [step](float damping) { return damping <= 0 ? 1.0f : 1.0f - std::exp(-damping * step); };
    const Vector3 aim = followed->position();
    const float wantedYaw = followed->eulerAngles().y;
    const float yaw = Mathf::LerpAngle(transform().eulerAngles().y, wantedYaw, ease(rotationDamping));
    const float y = Mathf::Lerp(transform().position().y, aim.y + height, ease(heightDamping));
    const Vector3 behind = Quaternions::FromEuler({0, yaw, 0}) * Vector3{0, 0, -distance};
    transform().SetPosition({aim.x + behind.x, y, aim.z + behind.z});
    transform().LookAt(aim);
}

} // namespace Platform
