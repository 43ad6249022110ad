#include "Gameplay/LiveEnemiesController.h"

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"

SNIPER_COMPONENT(LiveEnemiesController);

using Platform::Tweens;
using Platform::TweenClock;

void LiveEnemiesController::Bind(Platform::Binder& binder) {
    binder("MM_Camera", MM_Camera)("Cameras", Cameras)("Bg", Bg)("screenInFront", screenInFront);
    binder.Operation("AnimationHandler", this, &LiveEnemiesController::AnimationHandler);
}

void LiveEnemiesController::Start() { StartRoutine(Tour(), "Tour"); }

Platform::Routine LiveEnemiesController::Tour() {
    next_ = 0;
    // With no viewpoints at the start the tour ends at once. Otherwise the first reveal shows the
    // camera where the scene placed it, and viewpoint 0 is reached only after the first stay.
    while (next_ < static_cast<int>(Cameras.size())) {
        RevealAndWiden();
        co_await Platform::WaitForSecondsRealtime(Platform::Random::Range(minStay, maxStay));
        // Only the darkening is skipped while the other screen shows; the waits and the cut still
        // happen, so the tour keeps its rhythm.
        if (!ScreenInFrontShown()) FadeCover(1);
        co_await Platform::WaitForSecondsRealtime(fadeSeconds);
        // The list may have shrunk while we waited.
        if (next_ >= static_cast<int>(Cameras.size())) next_ = 0;
        if (Platform::GameObject* viewpoint = Cameras[static_cast<std::size_t>(next_)].Get()) CutTo(*viewpoint);
        // Must stay longer than cutSeconds (0.15 against 0.1 s), or the next reveal would uncover
        // a camera still on its way.
        co_await Platform::WaitForSecondsRealtime(settleSeconds);
        next_ = next_ + 1 < static_cast<int>(Cameras.size()) ? next_ + 1 : 0;
    }
}

void LiveEnemiesController::RevealAndWiden() {
    FadeCover(0);
    Platform::GameObject* cameraObject = MM_Camera.Get();
    Platform::Camera* camera = cameraObject ? cameraObject->GetComponent<Platform::Camera>() : nullptr;
    if (!camera) return;
    // The last stop's widening may still run (a stay can be shorter than the widening): it would go
    // on writing over this one.
    widening_.Kill();
    camera->fieldOfView = startFieldOfView;
    Platform::Ref<Platform::Camera> held = camera;
    widening_ = Tweens::Current()
        .To<float>(
            *camera, [held] { return held ? held->fieldOfView : endFieldOfView; },
            [held](float value) {
                if (held) held->fieldOfView = value;
            },
            endFieldOfView, widenSeconds)
        .SetClock(TweenClock::RealTime);
}

bool LiveEnemiesController::ScreenInFrontShown() const {
    const Platform::GameObject* screen = screenInFront.Get();
    return screen && screen->activeInHierarchy();
}

void LiveEnemiesController::FadeCover(float alpha) {
    Platform::Image* cover = Bg.Get();
    if (!cover) return;
    Platform::Ref<Platform::Image> held = cover;
    Tweens::Current()
        .FadeAlpha(
            *cover, [held] { return held ? held->color : Platform::Color{}; },
            [held](Platform::Color color) {
                if (held) held->color = color;
            },
            alpha, fadeSeconds)
        .SetClock(TweenClock::RealTime);
}

void LiveEnemiesController::CutTo(Platform::GameObject& viewpoint) {
    Platform::GameObject* cameraObject = MM_Camera.Get();
    if (!cameraObject) return;
    Platform::Transform& camera = cameraObject->transform();
    const Platform::Transform& target = viewpoint.transform();
    Tweens& tweens = Tweens::Current();
    // Position and rotation travel over the same 0.1 s, so the camera arrives already facing the
    // viewpoint's way.
    tweens.Move(camera, target.position(), cutSeconds).SetClock(TweenClock::RealTime);
    tweens.Rotate(camera, target.rotation(), cutSeconds).SetClock(TweenClock::RealTime);
}

void LiveEnemiesController::AnimationHandler(Platform::GameObject* Animal) {
    if (!Animal) return;
    StartRoutine(AnimalAction(Animal));
}

Platform::Routine LiveEnemiesController::AnimalAction(Platform::Ref<Platform::GameObject> animal) {
    static constexpr const char* actions[] = {"Attack", "Eating", "Hit_Front"};
    co_await Platform::WaitForSecondsRealtime(0.1);
    Platform::Animation* animation = animal ? animal->GetComponent<Platform::Animation>() : nullptr;
    if (!animation) co_return;
    // The upper bound has to be exclusive: the three names have indexes 0 to 2.
    animation->Play(actions[Platform::Random::Range(0, 3)]);
    co_await Platform::WaitForSecondsRealtime(1);
    // The component is looked up again because the animal may have gone during the one-second
    // wait. "Walk" follows after that second whatever the length of the action clip.
    if (animal && (animation = animal->GetComponent<Platform::Animation>())) animation->Play("Walk");
}
