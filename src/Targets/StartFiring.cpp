#include "Targets/StartFiring.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Targets/LaserSight.h"

SNIPER_COMPONENT(StartFiring);

void StartFiring::Bind(Platform::Binder& binder) {
    binder("parent", parent)("mainCamTransform", mainCamTransform)("laserHandler", laserHandler);
    binder.Operation("StartLaser", this, &StartFiring::StartLaser).Operation("TurnOffLaser", this, &StartFiring::TurnOffLaser);
}

void StartFiring::Awake() {
    if (!mainCamTransform)
        if (Platform::GameObject* camera = Platform::GameObject::FindWithTag("MainCamera")) mainCamTransform = &camera->transform();
}

void StartFiring::Update() {
    Platform::Transform* camera = mainCamTransform.Get();
    Platform::Transform* aim = parent.Get();
    if (camera && aim) aim->LookAt(camera->position());
}

void StartFiring::StartLaser() {
    // Scene data names the laser's object: its first component may be another than the sight.
    LaserSight* laser = dynamic_cast<LaserSight*>(laserHandler.Get());
    if (Platform::Component* named = laserHandler.Get(); !laser && named)
        for (Platform::Component* each : named->gameObject().GetComponents<Platform::Component>())
            if ((laser = dynamic_cast<LaserSight*>(each))) break;
    if (laser) laser->ResetTarget();
    else Platform::Log::Write("StartFiring: " + gameObject().Path() + " has no laser sight to start");
}

void StartFiring::TurnOffLaser() {
    if (Platform::Component* laser = laserHandler.Get()) Platform::Destroy(&laser->gameObject());
}
