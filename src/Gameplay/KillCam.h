#pragma once
#include <cstdint>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

namespace Platform {
class Camera;
}

/// The player's controls over the kill camera. During bullet time any key, button or tap skips to
/// the kill: the bullet strikes at once and the finale's steps follow without their waits, so the
/// kill, the rewards and the level end are the ones the full flight would give. Every frame of
/// bullet time is recorded (KillCamRecording), and the complete screen's replay button plays the
/// recorded flight again over the world, then brings the screen back.
class KillCam final : public Platform::Component {
public:
    /// The full-screen tap area (with its hint), shown during bullet time and a replay.
    Platform::Ref<Platform::GameObject> catcher;

    /// The kill camera of the scene, or nullptr.
    static KillCam* Current() { return current_.Get(); }

    /// The catcher's tap: skips bullet time, or ends a replay.
    void Skip();
    /// Plays the last recording over the world, with the end screen put away until it ends.
    /// False, and nothing changes, without a recording.
    bool Replay(Platform::GameObject& endScreen);
    bool replaying() const { return replaying_; }

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool BulletTimeRunning() const;
    bool SkipPressed() const;
    void SkipBulletTime();
    /// The camera showing bullet time: the death camera once it shows, else the bullet's own.
    static const Platform::Camera* ViewCamera();
    void StartRecording();
    void RecordFrame();
    void ShowReplayFrame();
    void EndReplay();
    void ShowCatcher(bool shown);

    static inline Platform::Ref<KillCam> current_;
    bool runningSeen_ = false;     // bullet time was running at the last frame
    bool recording_ = false;
    double recordStart_ = 0;
    std::uint64_t keyPressesSeen_ = 0;
    bool replaying_ = false;
    double replayStart_ = 0;
    Platform::Ref<Platform::GameObject> endScreen_, env_, levels_, level_, replayCamera_, bulletCopy_;
    bool levelWasActive_ = false;
    float timeScaleBefore_ = 1;
};
