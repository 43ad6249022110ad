#include "Weapons/LaserBeam.h"

#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/ParticleSystem.h"

SNIPER_COMPONENT(LaserBeam);

void LaserBeam::Bind(Platform::Binder& binder) {
    binder("laserWidth", laserWidth)("noise", noise)("maxLength", maxLength)("color", color)("lineRenderer",
                                                                                         lineRenderer)(
        "length", length)("position", position)("myTransform", myTransform)("endEffectTransform",
                                                                            endEffectTransform)("endEffect",
                                                                                                endEffect)(
        "offset", offset);
}

int LaserBeam::PointsFor(float distance) { return static_cast<int>(std::nearbyint(distance)) + 2; }

void LaserBeam::Start() {
    myTransform = &transform();
    if (!lineRenderer) lineRenderer = GetComponent<Platform::LineRenderer>();
    if (Platform::LineRenderer* line = lineRenderer.Get()) line->SetWidth(laserWidth, laserWidth);
    offset = {0, 0, 0};
    if (!endEffect) endEffect = GetComponentInChildren<Platform::ParticleSystem>();
    if (Platform::ParticleSystem* effect = endEffect.Get()) endEffectTransform = &effect->transform();
}

void LaserBeam::Update() {
    RenderLaser();
    DrawPoints();
}

void LaserBeam::RenderLaser() {
    const Platform::Vector3 from = transform().position();
    const Platform::Vector3 along = transform().forward();
    const Platform::RaycastHit* first = nullptr;
    const std::vector<Platform::RaycastHit> hits = Platform::Physics::RaycastAll(from, along, maxLength);
    for (const Platform::RaycastHit& hit : hits)
        if (hit.collider && !hit.collider->isTrigger()) {
            first = &hit;
            break;
        }
    Platform::ParticleSystem* effect = endEffect.Get();
    if (!first) {
        if (effect && effect->isPlaying()) effect->Stop();
        length = static_cast<int>(maxLength);
    } else {
        length = PointsFor(first->distance);
        if (effect) {
            effect->transform().SetPosition(first->point);
            if (!effect->isPlaying()) effect->Play();
        }
    }
    position.assign(static_cast<std::size_t>(std::max(length, 0)), Platform::Vector3{0, 0, 0});
    if (Platform::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(length);
}

void LaserBeam::DrawPoints() {
    Platform::LineRenderer* line = lineRenderer.Get();
    if (line) line->SetColors(color, color);
    const Platform::Vector3 from = transform().position();
    const Platform::Vector3 along = transform().forward();
    for (int i = 0; i < length; ++i) {
        const float step = static_cast<float>(i);
        offset.x = from.x + along.x * step + Platform::Random::Range(-noise, noise);
        offset.y = from.y + along.y * step;
        offset.z = from.z + along.z * step + Platform::Random::Range(-noise, noise);
        position[static_cast<std::size_t>(i)] = i == 0 ? from : offset;
        if (line) line->SetPosition(i, position[static_cast<std::size_t>(i)]);
    }
}
