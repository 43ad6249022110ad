#include "Weapons/SniperLineDrawing.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/LineRenderer.h"

SNIPER_COMPONENT(SniperLineDrawing);

void SniperLineDrawing::Bind(Platform::Binder& binder) {
    binder("startObject", startObject)("endObject", endObject)("line", line)("_centreInWorld", _centreInWorld);
}

void SniperLineDrawing::Awake() {
    if (!line) line = GetComponent<Platform::LineRenderer>();
}

void SniperLineDrawing::Update() {
    Platform::GameObject* start = startObject.Get();
    Platform::GameObject* end = endObject.Get();
    Platform::LineRenderer* drawn = line.Get();
    if (!start || !end || !drawn) return;
    drawn->SetPositionCount(2);
    drawn->SetPosition(0, start->transform().position());
    drawn->SetPosition(1, end->transform().position());
}
