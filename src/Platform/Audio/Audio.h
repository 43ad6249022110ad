#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Core/EngineSystem.h"

namespace Platform {

class AudioClip;
class AudioListener;
class AudioSource;

/// The engine's audio: the mixer, the device it plays on, the audio clock, the global volume and
/// pause, and the clips by name. Reach it with Engine::Current().System<Audio>() (or Audio::Current()).
/// Each frame, after the per-frame calls and routines, it hands every source's settings to the mixer
/// and lets the device pull the frame's sound.
class Audio final : public EngineSystem {
public:
    /// Starts on a NullAudioDevice (headless); the window puts its own device in place.
    Audio();
    ~Audio() override;
    static Audio& Current();

    /// The audio clock: seconds of sound mixed so far. It stands still while the device is off.
    double dspTime() const;
    /// Global volume, 0 to 1, over every source.
    float volume() const { return mixer_.MasterVolume(); }
    void SetVolume(float volume) { mixer_.SetMasterVolume(volume); }
    /// Pauses every source (the clock runs on); scheduled sounds wait for the end of the pause.
    bool paused() const { return mixer_.Paused(); }
    void SetPaused(bool paused) { mixer_.SetPaused(paused); }

    AudioMixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // ---- clips by name ----
    /// A clip made in code, found by its name from now on (replacing one of the same name).
    void AddClip(std::shared_ptr<const AudioClip> clip);
    /// The clip of that name: one added in code, else the WAV file at that asset path (or at
    /// "sounds/NAME.wav" for a bare name), loaded once. Nothing when there is none; error says why.
    std::shared_ptr<const AudioClip> Clip(std::string_view name, std::string* error = nullptr);
    /// A clip already added or loaded under the name, without touching the disk.
    std::shared_ptr<const AudioClip> KnownClip(std::string_view name) const;
    /// Whether Clip(name) has something to give: a clip added in code, or a file at its path.
    bool Provides(std::string_view name) const;

    // ---- kept by the components ----
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// The listener the 3D sound is heard from, or nullptr.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    void AfterUpdate() override;

private:
    struct ClipEntry {
        std::shared_ptr<const AudioClip> clip;
        std::string error;  // why it could not be loaded, so each file fails once
    };

    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, ClipEntry, std::less<>> clips_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    double lastRealtime_ = 0;
};

} // namespace Platform
