#include "Gameplay/CheckPointHandler.h"

#include "Menus/Session/CheckPointSoundHandler.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/Collider.h"

SNIPER_COMPONENT(CheckPointHandler);

void CheckPointHandler::OnTriggerEnter(Platform::Collider& other) {
    if (!gameObject().activeSelf() || !other.gameObject().CompareTag("Player")) return;
    if (CheckPointSoundHandler* sound = CheckPointSoundHandler::_instance) sound->CheckPointSound();
    else Platform::Log::Write("CheckPointHandler: no check-point sound in the scene, " + gameObject().Path() + " is silent");
    gameObject().SetActive(false);
}
