#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

/// The loading scene, the first one shown and the one every scene change goes through. It plays
/// the intro video on the first pass of a run, then loads the scene the session's loadingSceneIndex
/// names in the background and lets it replace the loading scene after activationDelay seconds of
/// game time. The progress bar follows the load and the wait.
class LoadingScene final : public Platform::Component {
public:
    /// Pictures of the loading screen (scene data only).
    std::vector<Platform::Ref<Platform::GameObject>> LoadingImages;
    /// App id for the promotion button.
    std::string ingameid;

    /// The intro video; the object it sits under (introScreen) is shown while it plays.
    Platform::Ref<Platform::VideoPlayer> introVideo;
    Platform::Ref<Platform::GameObject> introScreen;
    /// A filled image showing how far loading has come, and a text with the percentage.
    Platform::Ref<Platform::Image> progressBar;
    Platform::Ref<Platform::Text> progressText;
    /// Seconds of game time between starting the load and letting the scene replace this one.
    float activationDelay = 5;

    /// Opens the store page of ingameid.
    void InGamePromotion();

    /// The background load under way, or nullptr before it starts.
    const std::shared_ptr<Platform::SceneLoadOperation>& operation() const { return operation_; }
    /// 0..1: the share of the load and the wait done, whichever is behind.
    float progress() const;

    void Bind(Platform::Binder& binder) override;
    void Start() override;
    void Update() override;

private:
    Platform::Routine Run();
    Platform::Routine PlayIntro();
    Platform::Routine LoadTarget();
    void ShowProgress();

    std::shared_ptr<Platform::SceneLoadOperation> operation_;
    double waitStarted_ = 0;
    bool waiting_ = false;
};
