#include "Menus/Session/SoundManager.h"

#include <string>

#include "Menus/Session/Constants.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Preferences.h"

using Platform::AudioSource;
using Platform::Log;
using Platform::Preferences;
using SingleSceneTemplate::Constants;

SNIPER_COMPONENT(SoundManager);

namespace {

constexpr float storedSoundDefault = 0.8f;
constexpr float storedMusicDefault = 0.4f;

template <class E>
std::string NameOf(E value) {
    for (const auto& [name, each] : Platform::EnumNames<E>::values)
        if (each == value) return std::string(name);
    return std::to_string(static_cast<int>(value));
}

/// A scene without a manager stays silent instead of failing; the log says what was skipped.
void LogSkipped(const std::string& call) { Log::Write("SoundManager: no sound manager in the scene, " + call + " skipped"); }

} // namespace

SoundManager::~SoundManager() { Unregister(); }

void SoundManager::Bind(Platform::Binder& binder) {
    binder("mainMenu", mainMenu)("gamePlay", gamePlay)("buttonClick", buttonClick)("levelFail", levelFail)
        ("levelComplete", levelComplete)("scratch", scratch)("alert", alert)("headShot", headShot)("bodyShot", bodyShot)
        ("glassBreak", glassBreak)("dialogBox", dialogBox)("fire", fire)("slowMo", slowMo)("stampSound", stampSound)
        ("coins", coins)("zoom", zoom)("whoosh", whoosh)("bear", bear)("deer", deer)("dino", dino)("wolf", wolf)
        ("lion", lion)("rhino", rhino)("hynea", hynea)("soundVolume", soundVolume)("musicVolume", musicVolume);
    binder.Operation("SetMusic", this, &SoundManager::SetMusicCall)
        .Operation("PlayFX", this, &SoundManager::PlayFXCall)
        .Operation("StopFX", this, &SoundManager::StopFXCall)
        .Operation("Coins", this, &SoundManager::Coins)
        .Operation("Zoom", this, &SoundManager::Zoom)
        .Operation("SetSoundVolume", this, &SoundManager::SetSoundVolume)
        .Operation("SetMusicVolume", this, &SoundManager::SetMusicVolume);
}

// ---- registration and volumes ----

void SoundManager::OnEnable() {
    // A second live manager does not replace the first; each scene's own registers once the
    // previous scene's has been destroyed.
    if (!Instance) Instance = this;
    SetSoundVolume(Preferences::GetFloat(Constants::sound, storedSoundDefault));
    SetMusicVolume(Preferences::GetFloat(Constants::music, storedMusicDefault));
}

void SoundManager::OnDestroy() { Unregister(); }

void SoundManager::Unregister() {
    if (Instance == this) Instance = nullptr;
}

void SoundManager::SetSoundVolume(float value) {
    soundVolume = value;
    Preferences::SetFloat(Constants::sound, value);
    Preferences::Save();
}

void SoundManager::SetMusicVolume(float value) {
    Preferences::SetFloat(Constants::music, value);
    Preferences::Save();
    musicVolume = value;
    // A track that plays changes loudness at once.
    if (AudioSource* track = mainMenu.Get()) track->volume = value;
    if (AudioSource* track = gamePlay.Get()) track->volume = value;
}

// ---- sources ----

AudioSource* SoundManager::MusicSource(Music music) const {
    switch (music) {
        case Music::MainMenu: return mainMenu.Get();
        case Music::GamePlay: return gamePlay.Get();
    }
    return nullptr;
}

AudioSource* SoundManager::EffectSource(FX fx) const {
    switch (fx) {
        case FX::ButtonClick: return buttonClick.Get();
        case FX::LevelFail: return levelFail.Get();
        case FX::LevelComplete: return levelComplete.Get();
        case FX::Scratch: return scratch.Get();
        case FX::Alert: return alert.Get();
        case FX::HeadShot: return headShot.Get();
        case FX::BodyShot: return bodyShot.Get();
        case FX::GlassBreak: return glassBreak.Get();
        case FX::DialogBox: return dialogBox.Get();
        case FX::Fire: return fire.Get();
        case FX::SlowMo: return slowMo.Get();
        case FX::Stamp: return stampSound.Get();
        case FX::CowHit:
        case FX::Tiger_LionHit:
        case FX::DeerHit: return nullptr;
        case FX::Whoosh: return whoosh.Get();
        case FX::Bear: return bear.Get();
        case FX::Deer: return deer.Get();
        case FX::Dino: return dino.Get();
        case FX::Wolf: return wolf.Get();
        case FX::Lion: return lion.Get();
        case FX::Rhino: return rhino.Get();
        case FX::Hynea: return hynea.Get();
    }
    return nullptr;
}

// ---- the static operations ----

void SoundManager::SetMusic(Music music, MusicState musicState) {
    SoundManager* manager = Instance;
    if (!manager) return LogSkipped("SetMusic(" + NameOf(music) + ", " + NameOf(musicState) + ")");
    AudioSource* track = manager->MusicSource(music);
    if (!track) return;  // a scene without this track stays quiet
    track->volume = manager->musicVolume;
    switch (musicState) {
        case MusicState::Play: track->Play(); break;
        case MusicState::Pause: track->Pause(); break;
        case MusicState::UnPause: track->UnPause(); break;
        case MusicState::Stop: track->Stop(); break;
    }
}

void SoundManager::PlayFX(FX fx) {
    if (fx == FX::Whoosh) Log::Write("WHOOSH");
    SoundManager* manager = Instance;
    if (!manager) return LogSkipped("PlayFX(" + NameOf(fx) + ")");
    AudioSource* effect = manager->EffectSource(fx);
    if (!effect) return;  // silent values and effects the scene does not carry
    // Effects restart rather than layer; the volume is the one in force when the effect starts.
    effect->volume = manager->soundVolume;
    effect->Play();
}

void SoundManager::StopFX(FX fx) {
    SoundManager* manager = Instance;
    if (!manager) return LogSkipped("StopFX(" + NameOf(fx) + ")");
    AudioSource* effect = nullptr;
    if (fx == FX::Scratch) effect = manager->scratch.Get();
    else if (fx == FX::Alert) effect = manager->alert.Get();
    if (effect) effect->Stop();
}

// ---- effects played through the instance ----

void SoundManager::Coins() {
    if (AudioSource* effect = coins.Get()) effect->Play();
    else Log::Write("SoundManager: " + gameObject().Path() + " has no coins source, Coins skipped");
}

void SoundManager::Zoom() {
    if (AudioSource* effect = zoom.Get()) effect->Play();
    else Log::Write("SoundManager: " + gameObject().Path() + " has no zoom source, Zoom skipped");
}
