#include "Targets/CommonAnimalBehaviour.h"

#include "Platform/Core/Log.h"

SNIPER_COMPONENT(CommonAnimalBehaviour);

void CommonAnimalBehaviour::onAlert() { Platform::Log::Write("CommonAnimalBehaviour::onAlert()"); }

void CommonAnimalBehaviour::Bind(Platform::Binder& binder) {
    binder.Operation("onAlert", this, &CommonAnimalBehaviour::onAlert);
}
