#include "Menus/LoadingScene.h"

#include <algorithm>
#include <cmath>

#include "Menus/Session/Constants.h"
#include "Menus/Session/GameConfig.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/Device.h"

using Platform::Log;
using Platform::Time;

SNIPER_COMPONENT(LoadingScene);

void LoadingScene::Bind(Platform::Binder& binder) {
    binder("LoadingImages", LoadingImages)("ingameid", ingameid)("introVideo", introVideo)("introScreen", introScreen)(
        "progressBar", progressBar)("progressText", progressText)("activationDelay", activationDelay);
    binder.Operation("InGamePromotion", this, &LoadingScene::InGamePromotion);
}

void LoadingScene::Start() {
    // The activation wait runs in game time, so a time scale of 0 carried over from a paused scene
    // would keep it from ever ending.
    Time::SetTimeScale(1);
    if (Platform::GameObject* screen = introScreen.Get()) screen->SetActive(false);
    ShowProgress();
    StartRoutine(Run(), "Run");
}

void LoadingScene::Update() { ShowProgress(); }

Platform::Routine LoadingScene::Run() {
    if (SessionManager::isFirstLaunch) {
        co_await PlayIntro();
        // Cleared only after the intro has ended or been skipped; later passes go straight to the
        // load.
        SessionManager::isFirstLaunch = false;
    }
    co_await LoadTarget();
}

Platform::Routine LoadingScene::PlayIntro() {
    Platform::VideoPlayer* player = introVideo.Get();
    if (!player) {
        Log::Write("LoadingScene: no intro video in the scene, skipped");
        co_return;
    }
    if (Platform::GameObject* screen = introScreen.Get()) screen->SetActive(true);
    player->Play();
    // The player may go with its object; a missing one counts as ended.
    const Platform::Ref<Platform::VideoPlayer> watched = introVideo;
    // The condition holds its own copy of the reference and looks the player up again at each
    // check, so it never keeps a pointer to a destroyed player.
    co_await Platform::WaitUntil([watched] {
        const Platform::VideoPlayer* still = watched.Get();
        return !still || !still->isPlaying();
    });
    if (Platform::GameObject* screen = introScreen.Get()) screen->SetActive(false);
}

Platform::Routine LoadingScene::LoadTarget() {
    const std::string target = SingleSceneTemplate::Constants::SceneName(SessionManager::loadingSceneIndex);
    operation_ = Platform::SceneManager::LoadSceneAsync(target);
    // Set before the first wait, so that a quick load cannot replace this scene ahead of the
    // delay.
    operation_->allowSceneActivation = false;
    waitStarted_ = Time::time();
    waiting_ = true;
    co_await Platform::WaitForSeconds(activationDelay);
    waiting_ = false;
    operation_->allowSceneActivation = true;
    Log::Write("Loading complete");
}

// While the delay runs, the slower of load and wait counts: 2 of 5 seconds waited gives 0.4 even
// if the load is at 0.8. Afterwards only the load counts. No load yet, or a failed one, gives 0.
float LoadingScene::progress() const {
    if (!operation_) return 0;
    if (operation_->failed()) return 0;
    const float loaded = std::clamp(operation_->progress() / 0.9f, 0.0f, 1.0f);
    if (!waiting_) return loaded;
    const float waited =
        activationDelay > 0 ? std::clamp(static_cast<float>((Time::time() - waitStarted_) / activationDelay), 0.0f, 1.0f)
                            : 1.0f;
    return std::min(loaded, waited);
}

void LoadingScene::ShowProgress() {
    const float share = progress();
    if (Platform::Image* bar = progressBar.Get()) bar->SetFillAmount(share);
    // Rounded down, so a share of 0.996 still reads 99%.
    if (Platform::Text* label = progressText.Get())
        label->SetText("Loading... " + std::to_string(static_cast<int>(std::floor(share * 100))) + "%");
}

void LoadingScene::InGamePromotion() {
    const std::string page = GameConfig::Current().StorePage(ingameid);
    if (page.empty()) Log::Write("LoadingScene: no store page for '" + ingameid + "'");
    else Platform::Device::OpenURL(page);
}
