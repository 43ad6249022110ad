#include "Gameplay/chopperScript.h"

#include <algorithm>
#include <array>

#include "Platform/Animation/Animation.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"

SNIPER_COMPONENT(chopperScript);

namespace {
constexpr const char* levelKey = "CurrentLevel";
constexpr double runInDelay = 2.2;
constexpr double climbAfter = 3;
constexpr double boardedAfter = 7;
constexpr float seatedHeight = 0.33f;
constexpr std::size_t meshParts = 7;
constexpr std::size_t skinnedParts = 10;
} // namespace

void chopperScript::Bind(Platform::Binder& binder) {
    binder("chopper", chopper)("chopperCamera", chopperCamera)("fpcCamera", fpcCamera)("fpc_Player", fpc_Player)
        ("tpc_Player", tpc_Player)("tpc_Parent", tpc_Parent)("gunView", gunView)("gunMesh", gunMesh)("level", level)
        ("sM", sM);
    binder.Operation("disableSmoothFollow", this, &chopperScript::disableSmoothFollow)
        .Operation("ShowGuns", this, &chopperScript::ShowGuns);
}

bool chopperScript::ShowsGunsAtOnce(int level) {
    static constexpr std::array levels{2, 5, 6, 7, 8, 11, 12, 13, 14, 15};
    return std::ranges::find(levels, level) != levels.end();
}

void chopperScript::Awake() {
    if (auto* own = GetComponent<Platform::PathMover>()) sM = own;
}

void chopperScript::Start() {
    level = Platform::Preferences::GetInt(levelKey, 1);
    if (ShowsGunsAtOnce(level)) ShowGuns();
    else if (level == 1) StartRoutine(RunIn(), "RunIn");
}

Platform::Routine chopperScript::RunIn() {
    co_await Platform::WaitForSeconds(runInDelay);
    if (Platform::GameObject* hunter = tpc_Player.Get())
        if (auto* clips = hunter->GetComponent<Platform::Animation>()) clips->Play("Run");
    co_await Platform::WaitForSeconds(climbAfter);
    if (Platform::GameObject* carrier = tpc_Parent.Get()) {
        Platform::Vector3 at = carrier->transform().position();
        at.y = seatedHeight;
        carrier->transform().SetPosition(at);
    }
    co_await Platform::WaitForSeconds(boardedAfter - climbAfter);
    ShowGuns();
    SetActive(tpc_Player, false);
    if (Platform::PathMover* mover = sM.Get()) mover->StartMove();
    SetActive(chopperCamera, false);
}

void chopperScript::ShowGuns() {
    // A shorter list leaves the missing parts out.
    for (std::size_t i = 0; i < std::min(gunMesh.size(), skinnedParts); ++i) {
        Platform::GameObject* part = gunMesh[i].Get();
        if (!part) continue;
        if (i < meshParts) {
            if (auto* renderer = part->GetComponent<Platform::MeshRenderer>()) renderer->SetEnabled(true);
        } else if (auto* renderer = part->GetComponent<Platform::SkinnedMeshRenderer>()) {
            renderer->SetEnabled(true);
        }
    }
}

void chopperScript::disableSmoothFollow() {
    Platform::GameObject* camera = chopperCamera.Get();
    if (!camera || Platform::SendMessage(*camera, "disableSmoothFollow") == 0)
        Platform::Log::Write("chopperScript: nothing on the helicopter camera takes disableSmoothFollow");
}
