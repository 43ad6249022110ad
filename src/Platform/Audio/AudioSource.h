#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Core/Component.h"

namespace Platform {

class Audio;
class AudioClip;
struct ListenerPose;

/// How a 3D sound fades between minDistance and maxDistance.
enum class AudioRolloffMode {
    /// minDistance / distance: halves with each doubling of distance, never quite silent
    /// (beyond maxDistance it keeps its level there).
    Logarithmic,
    /// Straight down from full at minDistance to silence at maxDistance.
    Linear,
};

/// A sound on a game object: one clip of its own (Play, PlayScheduled, Pause, Stop) and any number
/// of overlapping one-shots, mixed 2D, 3D from the listener, or a blend (spatialBlend).
/// A source plays only while it is enabled and its object active; disabling it stops it.
class AudioSource final : public Component {
public:
    ~AudioSource() override;

    // ---- settings (scene data names; read by the mixer every frame) ----
    float volume = 1;
    /// Playback speed: 2 plays an octave up in half the time; 0 holds the sound where it is.
    float pitch = 1;
    /// Plays slower and deeper with the time scale (slow motion). A component that sets the pitch
    /// from the time scale itself (the weapon) turns this off, so the scale is not applied twice.
    bool followTimeScale = true;
    bool loop = false;
    /// Plays the clip each time the source is enabled.
    bool playOnAwake = true;
    /// Silences the source; it keeps playing.
    bool mute = false;
    /// 0 plays 2D (panStereo only), 1 fully 3D (distance and direction from the listener).
    float spatialBlend = 0;
    /// -1 left to 1 right, for the 2D part.
    float panStereo = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    /// 0 matters most, 256 least: when every voice is busy, a new sound takes the place of a less important one.
    int priority = 128;
    // Kept for scene data; the mixer has no Doppler shift, effects or reverb, so these change nothing.
    float dopplerLevel = 1;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;

    // ---- the clip ----
    /// The clip named by the "clip" field (a registered clip's name or a WAV path in the assets).
    std::shared_ptr<const AudioClip> clip();
    const std::string& clipName() const { return clipName_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    void SetClip(std::string_view name);

    // ---- playing ----
    /// Plays the clip from the start (restarting it if it plays); one-shots carry on.
    void Play();
    /// Plays the clip after delay seconds of the audio clock.
    void PlayDelayed(float delay);
    /// Plays the clip when the audio clock (Audio::dspTime) reaches time; at once if that has passed.
    void PlayScheduled(double time);
    /// Plays clip once over whatever else plays on this source, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    /// Holds everything on this source where it is.
    void Pause();
    void UnPause();
    /// Ends the clip and the one-shots.
    void Stop();
    /// The clip is playing or waiting for its scheduled start, and the source is not paused (one-shots do not count).
    bool isPlaying() const;
    /// Seconds into the clip (0 when it does not play).
    float time() const;
    void SetTime(float seconds);

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

    /// What the mixer needs this frame: gains from volume, pan and the listener, pitch, pause.
    AudioMixer::EmitterState MixState(const ListenerPose& listener) const;
    /// Called by the audio system each frame before mixing.
    void PushToMixer(AudioMixer& mixer, const ListenerPose& listener);
    /// Volume factor of the 3D part at a distance from the listener.
    float Attenuation(float distance) const;

private:
    bool AcquireEmitter();
    void ReleaseEmitter();
    void StartMain(std::int64_t startFrame);

    std::string clipName_;
    std::string resolvedName_;  // the name clip_ was found under
    std::shared_ptr<const AudioClip> clip_;
    Audio* audio_ = nullptr;
    AudioMixer::EmitterId emitter_;
    AudioMixer::VoiceId main_;
    bool paused_ = false;
    // Read-only views for scripts and tests, refreshed whenever the fields are visited.
    bool isPlayingView_ = false;
    float timeView_ = 0;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::AudioRolloffMode, {"Logarithmic", Platform::AudioRolloffMode::Logarithmic},
                  {"Linear", Platform::AudioRolloffMode::Linear});
