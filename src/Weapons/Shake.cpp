#include "Weapons/Shake.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"

SNIPER_COMPONENT(Shake);

void Shake::Bind(Platform::Binder& binder) {
    binder("camTransform", camTransform)("shakeDuration", shakeDuration)("shakeAmount", shakeAmount)
        ("decreaseFactor", decreaseFactor)("originalPos", originalPos);
}

void Shake::Awake() {
    if (!camTransform) camTransform = &transform();
}

void Shake::OnEnable() {
    if (Platform::Transform* camera = camTransform.Get()) originalPos = camera->localPosition();
}

void Shake::Update() {
    Platform::Transform* camera = camTransform.Get();
    if (!camera || shakeDuration <= 0) return;
    // The offset is added to originalPos, not to the last shaken position, so the camera cannot
    // wander off.
    camera->SetLocalPosition(originalPos + Platform::Random::insideUnitSphere() * shakeAmount);
    shakeDuration -= Platform::Time::deltaTime() * decreaseFactor;
    if (shakeDuration <= 0) {
        shakeDuration = 0;
        camera->SetLocalPosition(originalPos);
    }
}
