#include "Targets/CommonCharacterBehaviour.h"

#include "Platform/Core/Log.h"

SNIPER_COMPONENT(CommonCharacterBehaviour);

void CommonCharacterBehaviour::onAlert() { Platform::Log::Write("CommonCharacterBehaviour::onAlert()"); }

void CommonCharacterBehaviour::Bind(Platform::Binder& binder) {
    binder.Operation("onAlert", this, &CommonCharacterBehaviour::onAlert);
}
