#pragma once
#include <cstdint>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Component.h"

/// The one way the game plays its two music tracks and its named effects. Each scene that makes
/// sound holds one manager whose audio sources (one per track, one per effect) are set in the
/// scene; callers ask by enumeration value through the static operations and never touch the
/// sources. The sound and music volumes live in the stored preferences ("Sound", "Music").
class SoundManager final : public Platform::Component {
public:
    enum class Music : std::int32_t { MainMenu = 0, GamePlay = 1 };
    enum class MusicState : std::int32_t { Play = 0, Pause = 1, UnPause = 2, Stop = 3 };
    /// Callers pick hits arithmetically: 5 for a head hit, 6 for a body hit.
    enum class FX : std::int32_t {
        ButtonClick = 0,
        LevelFail = 1,
        LevelComplete = 2,
        Scratch = 3,
        Alert = 4,
        HeadShot = 5,
        BodyShot = 6,
        GlassBreak = 7,
        DialogBox = 8,
        Fire = 9,
        SlowMo = 10,
        Stamp = 11,
        CowHit = 12,         // silent
        Tiger_LionHit = 13,  // silent
        DeerHit = 14,        // silent
        Whoosh = 15,
        Bear = 16,
        Deer = 17,
        Dino = 18,
        Wolf = 19,
        Lion = 20,
        Rhino = 21,
        Hynea = 22,
    };

    using Source = Platform::Ref<Platform::AudioSource>;
    Source mainMenu, gamePlay;
    // One source per effect; any may be missing from a scene.
    Source buttonClick, levelFail, levelComplete, scratch, alert, headShot, bodyShot, glassBreak, dialogBox, fire,
        slowMo, stampSound, coins, zoom, whoosh, bear, deer, dino, wolf, lion, rhino, hynea;
    /// Effect volume 0..1, applied to an effect when it starts.
    float soundVolume = 0.8f;
    /// Music volume 0..1, applied to both tracks.
    float musicVolume = 0.6f;

    /// The registered manager (the first live one); nullptr when the scene has none.
    static inline SoundManager* Instance = nullptr;

    /// Sets the track's volume to the music volume, then plays, pauses, resumes or stops it.
    static void SetMusic(Music music, MusicState musicState);
    /// Plays the effect's source from the start at the effect volume (restarting it if it plays).
    static void PlayFX(FX fx);
    /// Stops the Scratch or the Alert effect; other values do nothing.
    static void StopFX(FX fx);

    /// Plays the coins source from the start, at its own volume.
    void Coins();
    /// Plays the zoom source from the start, at its own volume.
    void Zoom();

    float SoundVolume() const { return soundVolume; }
    /// Keeps the effect volume and stores it under "Sound" (saved at once); the next effect uses it.
    void SetSoundVolume(float value);
    float MusicVolume() const { return musicVolume; }
    /// Stores the music volume under "Music" (saved at once) and applies it to both tracks now.
    void SetMusicVolume(float value);

    /// The source an effect plays, or nullptr for the silent values, values outside the enumeration
    /// and sources missing from the scene.
    Platform::AudioSource* EffectSource(FX fx) const;
    Platform::AudioSource* MusicSource(Music music) const;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDestroy() override;
    ~SoundManager() override;

private:
    // Scene wiring and scripts reach the static operations through these.
    void SetMusicCall(Music music, MusicState musicState) { SetMusic(music, musicState); }
    void PlayFXCall(FX fx) { PlayFX(fx); }
    void StopFXCall(FX fx) { StopFX(fx); }
    void Unregister();
};

SNIPER_ENUM_NAMES(SoundManager::Music, {"MainMenu", SoundManager::Music::MainMenu},
                  {"GamePlay", SoundManager::Music::GamePlay});
SNIPER_ENUM_NAMES(SoundManager::MusicState, {"Play", SoundManager::MusicState::Play},
                  {"Pause", SoundManager::MusicState::Pause}, {"UnPause", SoundManager::MusicState::UnPause},
                  {"Stop", SoundManager::MusicState::Stop});
SNIPER_ENUM_NAMES(SoundManager::FX, {"ButtonClick", SoundManager::FX::ButtonClick},
                  {"LevelFail", SoundManager::FX::LevelFail}, {"LevelComplete", SoundManager::FX::LevelComplete},
                  {"Scratch", SoundManager::FX::Scratch}, {"Alert", SoundManager::FX::Alert},
                  {"HeadShot", SoundManager::FX::HeadShot}, {"BodyShot", SoundManager::FX::BodyShot},
                  {"GlassBreak", SoundManager::FX::GlassBreak}, {"DialogBox", SoundManager::FX::DialogBox},
                  {"Fire", SoundManager::FX::Fire}, {"SlowMo", SoundManager::FX::SlowMo},
                  {"Stamp", SoundManager::FX::Stamp}, {"CowHit", SoundManager::FX::CowHit},
                  {"Tiger_LionHit", SoundManager::FX::Tiger_LionHit}, {"DeerHit", SoundManager::FX::DeerHit},
                  {"Whoosh", SoundManager::FX::Whoosh}, {"Bear", SoundManager::FX::Bear},
                  {"Deer", SoundManager::FX::Deer}, {"Dino", SoundManager::FX::Dino}, {"Wolf", SoundManager::FX::Wolf},
                  {"Lion", SoundManager::FX::Lion}, {"Rhino", SoundManager::FX::Rhino},
                  {"Hynea", SoundManager::FX::Hynea});
