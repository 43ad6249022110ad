#pragma once
#include <string>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Component.h"
#include "Menus/Session/CrossHairSound.h"

/// One audio source that plays one of three clips on request: entering a check point, the switch
/// into a vehicle gun, and the cross-hair turning red on a target for the first time (it registers
/// as the crosshair's sound when it wakes).
class CheckPointSoundHandler final : public Platform::Component, public CrossHairSound {
public:
    // Clip names (a registered clip or a sound file in the assets).
    std::string CheckPointsound;
    std::string ConversionSound;
    std::string PrickSound;
    /// The source the clips play on; the handler takes its own object's source when it starts.
    Platform::Ref<Platform::AudioSource> CheckPointAudioSource;

    /// The handler created last; nullptr once it is destroyed.
    static inline CheckPointSoundHandler* _instance = nullptr;

    void CheckPointSound();
    void TransformationSound();
    void CrossHairPrick() override;

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~CheckPointSoundHandler() override;

private:
    void PlayClip(const std::string& clipName, const char* call);
    void Unregister();
};
