#include "Menus/LightningStrike.h"

#include "Platform/Core/Random.h"

SNIPER_COMPONENT(LightningStrike);

void LightningStrike::Bind(Platform::Binder& binder) {
    binder("minDelay", minDelay)("maxDelay", maxDelay)("flashDuration", flashDuration)("flash", flash)("bolt", bolt)
        ("thunder", thunder)("strikes", strikes, Platform::Range::AtLeast(0));
    binder.Operation("SetNextStrikeTimer", this, &LightningStrike::SetNextStrikeTimer)
        .Operation("Strike", this, &LightningStrike::Strike);
}

// The sky is dark until the first strike.
void LightningStrike::Awake() { ShowFlash(false); }

void LightningStrike::SetNextStrikeTimer() { Schedule(Platform::Random::Range(minDelay, maxDelay)); }

void LightningStrike::Strike() { Schedule(0); }

void LightningStrike::Schedule(double delay) {
    // One strike at a time: a new request replaces the waiting one (and ends a flash under way).
    StopRoutine("Strike");
    // A routine stopped in the middle of its flash never reaches its own switch-off, so the light
    // and bolt are put out here.
    ShowFlash(false);
    StartRoutine(StrikeAfter(delay), "Strike");
}

Platform::Routine LightningStrike::StrikeAfter(double delay) {
    // A delay of 0 skips the wait altogether, which is how Strike differs from a timed request.
    if (delay > 0) co_await Platform::WaitForSeconds(delay);
    ++strikes;
    ShowFlash(true);
    if (Platform::AudioSource* sound = thunder.Get()) sound->Play();
    co_await Platform::WaitForSeconds(flashDuration);
    ShowFlash(false);
}

void LightningStrike::ShowFlash(bool shown) const {
    if (Platform::Light* light = flash.Get()) light->SetEnabled(shown);
    if (Platform::GameObject* picture = bolt.Get()) picture->SetActive(shown);
}
