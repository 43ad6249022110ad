#include "Gameplay/KillCam.h"

#include <string_view>

#include "Gameplay/GamePlayManager.h"
#include "Gameplay/KillCamRecording.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Gameplay/LevelCompleteFail.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Render/Camera.h"
#include "Weapons/Bullet.h"

SNIPER_COMPONENT(KillCam);

using Platform::GameObject;
using Platform::TouchControls;

namespace {
/// Depth of the replay's camera: over the end screens' own backdrop cameras (3).
constexpr float replayCameraDepth = 4;

double RealNow() { return Platform::Time::realtimeSinceStartup(); }

void SetActive(const Platform::Ref<GameObject>& object, bool active) {
    if (GameObject* found = object.Get(); found && found->activeSelf() != active) found->SetActive(active);
}
} // namespace

void KillCam::Bind(Platform::Binder& binder) {
    binder("catcher", catcher);
    binder.Operation("Skip", this, &KillCam::Skip);
}

void KillCam::Awake() {
    current_ = this;
    KillCamRecording::Last().Clear();  // a replay shows this level's kill only
    keyPressesSeen_ = TouchControls::Current().keyPresses();
    ShowCatcher(false);
}

bool KillCam::BulletTimeRunning() const {
    GamePlayManager* hub = GamePlayManager::instance;
    return hub && hub->bulletTime().Running();
}

bool KillCam::SkipPressed() const {
    // The back key keeps its own meaning.
    if (TouchControls::BackKeyDown()) return false;
    if (TouchControls::Current().keyPresses() != keyPressesSeen_) return true;
    for (std::string_view button : TouchControls::ButtonNames())
        if (button != TouchControls::backButton && TouchControls::GetButtonDown(button)) return true;
    return false;
}

void KillCam::Update() {
    const bool running = BulletTimeRunning();
    // A press in the frame bullet time began is the shot's own.
    if (replaying_ && SkipPressed()) EndReplay();
    else if (running && runningSeen_ && SkipPressed()) SkipBulletTime();
    runningSeen_ = BulletTimeRunning();
    keyPressesSeen_ = TouchControls::Current().keyPresses();
    if (!replaying_) ShowCatcher(runningSeen_);
    if (replaying_) ShowReplayFrame();
}

void KillCam::Skip() {
    if (replaying_) EndReplay();
    else if (BulletTimeRunning()) SkipBulletTime();
}

void KillCam::SkipBulletTime() {
    GamePlayManager* hub = GamePlayManager::instance;
    if (hub && hub->bulletTime().SkipToTheKill()) Platform::Log::Write("Kill camera skipped");
    ShowCatcher(false);
}

// ---- recording ----

void KillCam::LateUpdate() {
    // Late, so the cameras have moved for the frame.
    if (SessionManager::isSlowMotion && !replaying_) {
        if (!recording_) StartRecording();
        RecordFrame();
    } else {
        recording_ = false;
    }
}

void KillCam::StartRecording() {
    recording_ = true;
    recordStart_ = RealNow();
    KillCamRecording::Last().Clear();
    // The bullet's mesh goes with the bullet after the strike: a copy is kept for replays.
    if (GameObject* old = bulletCopy_.Get()) Platform::Destroy(old);
    bulletCopy_ = nullptr;
    const Bullet* bullet = Bullet::instance;
    if (const GameObject* mesh = bullet ? bullet->bulletMesh.Get() : nullptr) {
        GameObject* copy = Platform::Instantiate(*mesh, &transform());
        copy->SetActive(false);
        bulletCopy_ = copy;
    }
}

const Platform::Camera* KillCam::ViewCamera() {
    const GamePlayManager* hub = GamePlayManager::instance;
    const GameObject* death = hub ? hub->Death_Camera.Get() : nullptr;
    if (const auto* camera = death ? death->GetComponent<Platform::Camera>() : nullptr;
        camera && camera->isActiveAndEnabled())
        return camera;
    const Bullet* bullet = Bullet::instance;
    const Platform::Camera* own = bullet ? bullet->cam.Get() : nullptr;
    return own && own->isActiveAndEnabled() ? own : nullptr;
}

void KillCam::RecordFrame() {
    const Platform::Camera* view = ViewCamera();
    if (!view) return;
    KillCamRecording::Frame frame;
    frame.seconds = RealNow() - recordStart_;
    frame.viewPosition = view->transform().position();
    frame.viewRotation = view->transform().rotation();
    frame.fieldOfView = view->fieldOfView;
    const Bullet* bullet = Bullet::instance;
    if (const GameObject* mesh = bullet ? bullet->bulletMesh.Get() : nullptr; mesh && mesh->activeInHierarchy()) {
        frame.bulletShown = true;
        frame.bulletPosition = mesh->transform().position();
        frame.bulletRotation = mesh->transform().rotation();
    }
    KillCamRecording::Last().Add(frame);
}

// ---- replay ----

bool KillCam::Replay(GameObject& endScreen) {
    if (replaying_ || KillCamRecording::Last().empty()) return false;
    const auto* end = endScreen.GetComponent<LevelCompleteFail>();
    endScreen_ = &endScreen;
    env_ = end ? end->Env : nullptr;
    levels_ = end ? end->levels : nullptr;
    endScreen.SetActive(false);
    SetActive(env_, true);
    SetActive(levels_, true);
    // The level was put away after its end: it shows again, held still, for the replay's length.
    const GamePlayManager* hub = GamePlayManager::instance;
    const LevelScript* level = hub ? hub->_currentLevelScript.Get() : nullptr;
    level_ = level ? &level->gameObject() : nullptr;
    levelWasActive_ = level_ && level_->activeSelf();
    SetActive(level_, true);
    timeScaleBefore_ = Platform::Time::timeScale();
    Platform::Time::SetTimeScale(0);
    GameObject* holder = GameObject::Create("KillCamReplay");
    auto* camera = holder->AddComponent<Platform::Camera>();
    camera->depth = replayCameraDepth;
    replayCamera_ = holder;
    replaying_ = true;
    replayStart_ = RealNow();
    ShowCatcher(true);
    ShowReplayFrame();
    Platform::Log::Write("Kill camera replay");
    return true;
}

void KillCam::ShowReplayFrame() {
    const KillCamRecording& recording = KillCamRecording::Last();
    const double seconds = RealNow() - replayStart_;
    if (seconds > recording.Length()) return EndReplay();
    const KillCamRecording::Frame* frame = recording.At(seconds);
    if (GameObject* holder = replayCamera_.Get()) {
        holder->transform().SetPositionAndRotation(frame->viewPosition, frame->viewRotation);
        if (auto* camera = holder->GetComponent<Platform::Camera>()) camera->fieldOfView = frame->fieldOfView;
    }
    if (GameObject* copy = bulletCopy_.Get()) {
        SetActive(bulletCopy_, frame->bulletShown);
        if (frame->bulletShown) copy->transform().SetPositionAndRotation(frame->bulletPosition, frame->bulletRotation);
    }
}

void KillCam::EndReplay() {
    replaying_ = false;
    if (GameObject* holder = replayCamera_.Get()) Platform::Destroy(holder);
    replayCamera_ = nullptr;
    SetActive(bulletCopy_, false);
    Platform::Time::SetTimeScale(timeScaleBefore_);
    SetActive(level_, levelWasActive_);
    SetActive(env_, false);
    SetActive(levels_, false);
    SetActive(endScreen_, true);  // its own enable hides the world again
    ShowCatcher(false);
}

void KillCam::ShowCatcher(bool shown) { SetActive(catcher, shown); }
