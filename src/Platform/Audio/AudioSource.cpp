#include "Platform/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace Platform {

SNIPER_COMPONENT(AudioSource);

namespace {

struct StereoGains {
    float left, right;
};

/// Balance law: the centre keeps both sides at full, a side fades the other one out.
StereoGains Balance(float pan) {
    pan = Mathf::Clamp(pan, -1.0f, 1.0f);
    return {std::min(1.0f, 1.0f - pan), std::min(1.0f, 1.0f + pan)};
}

/// A sound beside the listener still reaches the far ear a little, as around a head.
constexpr float spatialPanWidth = 0.8f;

} // namespace

AudioSource::~AudioSource() { ReleaseEmitter(); }

// ---- the clip ----

std::shared_ptr<const AudioClip> AudioSource::clip() {
    if (clipName_ == resolvedName_) return clip_;
    // The name changed (scene data, a script or a copy): find the clip it names now.
    resolvedName_ = clipName_;
    std::string error;
    clip_ = clipName_.empty() ? nullptr : Audio::Current().Clip(clipName_, &error);
    if (!clip_ && !clipName_.empty()) Log::Warn(error + " (clip of " + gameObject().Path() + " AudioSource)");
    return clip_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip && !clip->name().empty()) {
        // Register it, so copies of this source and scripts find the clip by its name.
        Audio& audio = Audio::Current();
        if (audio.KnownClip(clip->name()) != clip) audio.AddClip(clip);
    }
    clip_ = std::move(clip);
    clipName_ = resolvedName_ = clip_ ? clip_->name() : std::string();
}

void AudioSource::SetClip(std::string_view name) { clipName_ = name; }

// ---- playing ----

bool AudioSource::AcquireEmitter() {
    if (emitter_) return true;
    if (!isActiveAndEnabled()) return false;  // a disabled source does not play
    audio_ = &Audio::Current();
    emitter_ = audio_->mixer().AddEmitter();
    audio_->AddSource(*this);
    return true;
}

void AudioSource::ReleaseEmitter() {
    if (!audio_) return;
    audio_->RemoveSource(*this);
    audio_->mixer().RemoveEmitter(emitter_);
    audio_ = nullptr;
    emitter_ = {};
    main_ = {};
    paused_ = false;
}

void AudioSource::StartMain(std::int64_t startFrame) {
    auto sound = clip();
    if (!sound || !AcquireEmitter()) return;
    AudioMixer& mixer = audio_->mixer();
    mixer.Stop(main_);
    paused_ = false;
    main_ = mixer.Play(emitter_, std::move(sound), {startFrame, 1.0f, loop, priority});
}

void AudioSource::Play() {
    if (AcquireEmitter()) StartMain(audio_->mixer().FramesMixed());
}

void AudioSource::PlayDelayed(float delay) { PlayScheduled(Audio::Current().dspTime() + std::max(0.0f, delay)); }

void AudioSource::PlayScheduled(double time) {
    if (!AcquireEmitter()) return;
    const auto frame = static_cast<std::int64_t>(std::llround(time * AudioMixer::sampleRate));
    StartMain(std::max(frame, audio_->mixer().FramesMixed()));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale) {
    if (!sound || !AcquireEmitter()) return;
    AudioMixer& mixer = audio_->mixer();
    mixer.Play(emitter_, std::move(sound), {mixer.FramesMixed(), std::max(0.0f, volumeScale), false, priority});
}

void AudioSource::PlayOneShot(const std::string& name, float volumeScale) {
    std::string error;
    auto sound = Audio::Current().Clip(name, &error);
    if (!sound) {
        Log::Warn(error + " (one-shot of " + gameObject().Path() + " AudioSource)");
        return;
    }
    PlayOneShot(std::move(sound), volumeScale);
}

void AudioSource::Pause() {
    if (emitter_) paused_ = true;  // nothing to hold on a source that has not played
}
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    if (audio_) audio_->mixer().StopVoices(emitter_);
    main_ = {};
    paused_ = false;
}

bool AudioSource::isPlaying() const { return audio_ && !paused_ && audio_->mixer().IsActive(main_); }

float AudioSource::time() const {
    const AudioClip* playing = audio_ ? audio_->mixer().ClipOf(main_) : nullptr;
    return playing ? static_cast<float>(audio_->mixer().Position(main_) / playing->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (const AudioClip* playing = audio_ ? audio_->mixer().ClipOf(main_) : nullptr)
        audio_->mixer().SetPosition(main_, static_cast<double>(seconds) * playing->frequency());
}

// ---- the frame ----

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() { ReleaseEmitter(); }

float AudioSource::Attenuation(float distance) const {
    const float nearest = std::max(minDistance, 1e-3f);
    const float farthest = std::max(maxDistance, nearest);
    if (distance <= nearest) return 1.0f;
    if (rolloffMode == AudioRolloffMode::Linear)
        return farthest > nearest ? Mathf::Clamp01((farthest - distance) / (farthest - nearest)) : 0.0f;
    return nearest / std::min(distance, farthest);
}

AudioMixer::EmitterState AudioSource::MixState(const ListenerPose& listener) const {
    const float blend = Mathf::Clamp01(spatialBlend);
    StereoGains gains = Balance(panStereo);
    if (blend > 0) {
        const Vector3 offset = transform().position() - listener.position;
        const float distance = glm::length(offset);
        const Vector3 heard = glm::inverse(listener.rotation) * offset;  // in the listener's frame: +x is right
        const float pan = distance > 1e-4f ? heard.x / distance * spatialPanWidth : 0.0f;
        const StereoGains spatial = Balance(pan);
        const float attenuation = Attenuation(distance);
        gains.left = Mathf::LerpUnclamped(gains.left, spatial.left * attenuation, blend);
        gains.right = Mathf::LerpUnclamped(gains.right, spatial.right * attenuation, blend);
    }
    const float gain = mute ? 0.0f : std::max(0.0f, volume);
    AudioMixer::EmitterState state;
    state.gainLeft = gains.left * gain;
    state.gainRight = gains.right * gain;
    // Slow motion slows the sound with the world; a stopped clock (pause) leaves it to Pause.
    const float timeScale = Time::timeScale();
    state.pitch = followTimeScale && timeScale > 0 ? pitch * timeScale : pitch;
    state.paused = paused_;
    return state;
}

void AudioSource::PushToMixer(AudioMixer& mixer, const ListenerPose& listener) {
    mixer.SetEmitter(emitter_, MixState(listener));
    mixer.SetLoop(main_, loop);
}

void AudioSource::Bind(Binder& binder) {
    isPlayingView_ = isPlaying();
    timeView_ = time();
    binder("clip", clipName_, AssetKind::Sound)("volume", volume)("pitch", pitch)("followTimeScale", followTimeScale)("loop", loop)("playOnAwake", playOnAwake)
        ("mute", mute)("spatialBlend", spatialBlend)("panStereo", panStereo)("minDistance", minDistance)
        ("maxDistance", maxDistance)("rolloffMode", rolloffMode)("priority", priority, Range{0, 256})
        ("dopplerLevel", dopplerLevel)("bypassEffects", bypassEffects)("bypassListenerEffects", bypassListenerEffects)
        ("bypassReverbZones", bypassReverbZones)("isPlaying", isPlayingView_)("time", timeView_);
    binder.Operation("Play", this, &AudioSource::Play)
        .Operation("PlayDelayed", this, &AudioSource::PlayDelayed)
        .Operation("PlayScheduled", this, &AudioSource::PlayScheduled)
        .Operation("PlayOneShot", this,
                   static_cast<void (AudioSource::*)(const std::string&, float)>(&AudioSource::PlayOneShot))
        .Operation("Pause", this, &AudioSource::Pause)
        .Operation("UnPause", this, &AudioSource::UnPause)
        .Operation("Stop", this, &AudioSource::Stop)
        .Operation("SetTime", this, &AudioSource::SetTime);
}

} // namespace Platform
