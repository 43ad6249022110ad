#pragma once
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/Light.h"

/// A lightning object's own strike: when asked (SetNextStrikeTimer, sent by the storm starter) it
/// waits a random time, then lights its flash, shows its bolt and plays its thunder for a moment.
/// All waits are game time, so a paused game has no lightning.
class LightningStrike final : public Platform::Component {
public:
    /// Game seconds from the request to the strike, drawn in [minDelay, maxDelay].
    float minDelay = 0.5f;
    float maxDelay = 4;
    /// Game seconds the flash and the bolt stay on.
    float flashDuration = 0.2f;
    /// Lit during a strike; may be empty.
    Platform::Ref<Platform::Light> flash;
    /// Shown during a strike; may be empty.
    Platform::Ref<Platform::GameObject> bolt;
    /// Played at each strike; may be empty.
    Platform::Ref<Platform::AudioSource> thunder;
    /// Strikes so far (for scripts and tests).
    int strikes = 0;

    /// Schedules the next strike, replacing one that is still waiting.
    void SetNextStrikeTimer();
    /// Strikes now.
    void Strike();

    void Bind(Platform::Binder& binder) override;
    void Awake() override;

private:
    void Schedule(double delay);
    Platform::Routine StrikeAfter(double delay);
    void ShowFlash(bool shown) const;
};
