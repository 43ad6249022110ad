#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Render/Camera.h"

/// The helicopter opening of a level. With nothing stored under "CurrentLevel" (level 1) the
/// hunter, seen from the helicopter's camera, runs in and climbs aboard; 7 s later his guns show,
/// the helicopter flies its route and the first-person view takes over. Some other stored levels
/// only show the guns at once.
class chopperScript final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> chopper;
    Platform::Ref<Platform::GameObject> chopperCamera;
    Platform::Ref<Platform::Camera> fpcCamera;
    Platform::Ref<Platform::GameObject> fpc_Player;
    /// The hunter seen from outside, and the object that carries him.
    Platform::Ref<Platform::GameObject> tpc_Player;
    Platform::Ref<Platform::GameObject> tpc_Parent;
    Platform::Ref<Platform::Camera> gunView;
    /// The gun's parts: mesh renderers at 0 to 6, skinned mesh renderers at 7 to 9.
    std::vector<Platform::Ref<Platform::GameObject>> gunMesh;
    /// The stored "CurrentLevel", read when the component starts.
    int level = 0;
    /// Its own object's path mover, taken when it is created.
    Platform::Ref<Platform::PathMover> sM;

    /// The stored levels that only show the guns.
    static bool ShowsGunsAtOnce(int level);

    /// Tells the helicopter camera's object to stop following (its "disableSmoothFollow").
    void disableSmoothFollow();
    /// Enables the guns' renderers.
    void ShowGuns();

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Start() override;

private:
    Platform::Routine RunIn();
};
