#include "Menus/MainMenuLive.h"

#include "Platform/Core/Binder.h"

SNIPER_COMPONENT_NAMED(SingleSceneTemplate::MainMenuLive, "MainMenuLive");

namespace SingleSceneTemplate {

void MainMenuLive::Bind(Platform::Binder& binder) { binder.Operation("buttonClick", this, &MainMenuLive::buttonClick); }

} // namespace SingleSceneTemplate
