#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Platform {

class AudioClip;

/// The software mixer: plays clips as voices and mixes every playing voice into interleaved
/// stereo float frames at 48 kHz, resampling each for its pitch and its clip's rate.
/// Voices belong to emitters (one per audio source) that carry the per-frame gains, pitch and
/// pause. The count of mixed frames is the audio clock. Mix() allocates and frees nothing.
class AudioMixer {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int outputChannels = 2;

    /// Small generation-checked ids; the empty id is index 0.
    struct EmitterId {
        std::uint32_t index = 0, generation = 0;
        explicit operator bool() const { return index != 0; }
    };
    struct VoiceId {
        std::uint32_t index = 0, generation = 0;
        explicit operator bool() const { return index != 0; }
    };

    /// What an emitter's voices share, set each frame by the owner.
    struct EmitterState {
        float gainLeft = 1, gainRight = 1;
        /// Playback speed; 0 or less holds the voices where they are, silent.
        float pitch = 1;
        bool paused = false;
    };

    /// How a voice starts: when (absolute output frame), how loud relative to its emitter, looping or not.
    struct VoiceStart {
        std::int64_t startFrame = 0;
        float volumeScale = 1;
        bool loop = false;
        /// 0 matters most, 256 least; a full pool gives way to a more important voice.
        int priority = 128;
    };

    explicit AudioMixer(std::size_t maxVoices = 128);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- emitters ----
    EmitterId AddEmitter();
    /// Ends the emitter and every voice it has.
    void RemoveEmitter(EmitterId emitter);
    void SetEmitter(EmitterId emitter, const EmitterState& state);
    /// Stops every voice of the emitter.
    void StopVoices(EmitterId emitter);
    std::size_t EmitterCount() const { return emitters_.size() - freeEmitters_.size() - 1; }

    // ---- voices ----
    /// Starts clip on the emitter; an empty id when the pool is full of voices that matter more.
    VoiceId Play(EmitterId emitter, std::shared_ptr<const AudioClip> clip, const VoiceStart& start);
    void Stop(VoiceId voice);
    /// Playing, or waiting for its start frame (a paused emitter's voices count too).
    bool IsActive(VoiceId voice) const;
    /// The clip an active voice plays, or nullptr.
    const AudioClip* ClipOf(VoiceId voice) const;
    /// Frames into the clip (at the clip's rate); 0 for an ended voice.
    double Position(VoiceId voice) const;
    void SetPosition(VoiceId voice, double frames);
    void SetLoop(VoiceId voice, bool loop);
    std::size_t ActiveVoiceCount() const;

    // ---- output ----
    /// Mixes the next out.size() / 2 frames into out (overwriting it) and advances the clock.
    void Mix(std::span<float> out);
    /// Frames mixed so far: the audio clock in frames.
    std::int64_t FramesMixed() const { return framesMixed_; }
    /// Gain applied to the whole output.
    void SetMasterVolume(float volume) { masterVolume_ = volume < 0 ? 0 : volume; }
    float MasterVolume() const { return masterVolume_; }
    /// While paused every voice holds and the output is silent; the clock still runs.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

private:
    enum class VoiceState : std::uint8_t { Free, Active, Ended };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // kept after the voice ends, so Mix never frees
        std::uint32_t generation = 1;
        std::uint32_t emitter = 0;
        VoiceState state = VoiceState::Free;
        bool loop = false;
        bool gainsApplied = false;
        int priority = 128;
        std::int64_t startFrame = 0;
        double position = 0;
        float volumeScale = 1;
        float appliedLeft = 0, appliedRight = 0;
    };
    struct Emitter {
        EmitterState state;
        std::uint32_t generation = 1;
        bool used = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    bool Valid(EmitterId id) const;
    std::size_t ChooseSlot(int priority) const;
    void MixVoice(Voice& voice, const EmitterState& emitter, float* out, std::int64_t frames);

    std::vector<Voice> voices_;           // index 0 unused so that ids start at 1
    std::vector<Emitter> emitters_;       // index 0 unused
    std::vector<std::uint32_t> freeEmitters_;
    std::int64_t framesMixed_ = 0;
    float masterVolume_ = 1;
    bool paused_ = false;
};

} // namespace Platform
