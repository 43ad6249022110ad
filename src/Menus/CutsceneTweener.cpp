#include "Menus/CutsceneTweener.h"

#include "Platform/Animation/Tweens.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"

namespace Sniper {

SNIPER_COMPONENT(CutsceneTweener);

using Platform::Transform;
using Platform::Tweens;

void CutsceneTweener::Bind(Platform::Binder& binder) {
    binder("cameraObject", cameraObject)("CameraTransform", CameraTransform)("index", index);
}

void CutsceneTweener::OnEnable() {
    index = 0;
    PlaceAtStart();
    PlayShot();
}

void CutsceneTweener::OnDisable() { Stop(); }

// The tour is either in flight or holding, so both the tween and the routine are ended; otherwise
// the one left would carry the tour on.
void CutsceneTweener::Stop() {
    shot_.Kill();
    StopRoutine("NextShot");
}

void CutsceneTweener::Update() {
    // The angle comes from total game time, not from a sum over frames, so the frame rate does not
    // matter: at 60 seconds it is 0.4 * 60 = 24 degrees.
    if (Platform::SkyMaterial* sky = Platform::RenderSettings::Current().skyboxMaterial())
        sky->SetFloat("_Rotation", skyTurnPerSecond * static_cast<float>(Platform::Time::time()));
}

const TransitionTween* CutsceneTweener::CurrentShot() const {
    if (index < 0 || index >= static_cast<int>(CameraTransform.size())) return nullptr;
    return &CameraTransform[static_cast<std::size_t>(index)];
}

void CutsceneTweener::PlaceAtStart() {
    Transform* camera = cameraObject.Get();
    const TransitionTween* shot = CurrentShot();
    if (!camera || !shot) return;
    // Without a starting point the camera stays where it is, and the shot flies from there.
    if (Transform* start = shot->startingTransform.Get())
        camera->SetPositionAndRotation(start->position(), start->rotation());
}

void CutsceneTweener::PlayShot() {
    Transform* camera = cameraObject.Get();
    const TransitionTween* shot = CurrentShot();
    if (!camera || !shot) return;  // nothing to fly: the tour stands still
    Transform* end = shot->endingTransform.Get();
    if (!end) {  // a shot without an end is held like the others, then skipped
        StartRoutine(NextShot(), "NextShot");
        return;
    }
    Tweens& tweens = Tweens::Current();
    const float seconds = shot->tweenDuration;
    // Keyed to this component, so a tour destroyed mid-shot never calls back into it.
    shot_ = tweens.Sequence()
                .Append(tweens.Move(*camera, end->position(), seconds))
                .Join(tweens.Rotate(*camera, end->eulerAngles(), seconds))
                .SetTarget(*this)
                .OnComplete([this] {
                    if (cameraObject) StartRoutine(NextShot(), "NextShot");  // a camera gone ends the tour
                });
}

Platform::Routine CutsceneTweener::NextShot() {
    const int count = static_cast<int>(CameraTransform.size());
    // With three shots the index runs 0, 1, 2, 0. It moves before the hold, so during the hold it
    // already names the coming shot.
    index = index >= 0 && index + 1 < count ? index + 1 : 0;
    co_await Platform::WaitForSecondsRealtime(holdBetweenShots);
    if (index >= static_cast<int>(CameraTransform.size())) index = 0;  // the list shrank meanwhile
    PlaceAtStart();
    PlayShot();
}

} // namespace Sniper
