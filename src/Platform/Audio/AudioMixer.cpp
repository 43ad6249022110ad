#include "Platform/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioClip.h"

namespace Platform {
namespace {

struct Ramp {
    float left, right, stepLeft, stepRight;
};

/// Resamples frames of one clip into out with linear interpolation, adding to what is there.
/// Returns false when a clip that does not loop has run out.
template <int Channels>
bool Render(const float* data, std::int64_t clipFrames, bool loop, double& position, double step, float* out,
            std::int64_t frames, Ramp& gain) {
    const std::int64_t last = clipFrames - 1;
    std::int64_t done = 0;
    double pos = position;
    while (done < frames) {
        if (pos >= static_cast<double>(clipFrames)) {
            if (!loop) {
                position = pos;
                return false;
            }
            pos = std::fmod(pos, static_cast<double>(clipFrames));
        }
        // The run of frames whose next sample is still inside the clip needs no edge checks;
        // it is counted a little short so that rounding in pos never reads past the end.
        std::int64_t run = 0;
        if (pos < static_cast<double>(last))
            run = std::min(frames - done, static_cast<std::int64_t>(std::ceil((last - pos) / step - 1e-6)));
        for (std::int64_t i = 0; i < run; ++i, pos += step, out += 2) {
            const auto index = static_cast<std::int64_t>(pos);
            const float frac = static_cast<float>(pos - static_cast<double>(index));
            const float* a = data + index * Channels;
            const float left = a[0] + (a[Channels] - a[0]) * frac;
            const float right = Channels == 1 ? left : a[1] + (a[Channels + 1] - a[1]) * frac;
            out[0] += left * gain.left;
            out[1] += right * gain.right;
            gain.left += gain.stepLeft;
            gain.right += gain.stepRight;
        }
        done += run;
        if (done == frames || run > 0) continue;

        // The last frame of the clip leans towards its start when looping, towards silence otherwise.
        const auto index = std::min(static_cast<std::int64_t>(pos), last);
        const float frac = static_cast<float>(pos - static_cast<double>(index));
        const float* a = data + index * Channels;
        const bool inside = index + 1 < clipFrames;
        const float* b = inside ? a + Channels : data;
        const float nextLeft = inside || loop ? b[0] : 0.0f;
        const float nextRight = Channels == 1 ? nextLeft : (inside || loop ? b[1] : 0.0f);
        const float left = a[0] + (nextLeft - a[0]) * frac;
        const float right = Channels == 1 ? left : a[1] + (nextRight - a[1]) * frac;
        out[0] += left * gain.left;
        out[1] += right * gain.right;
        gain.left += gain.stepLeft;
        gain.right += gain.stepRight;
        out += 2;
        pos += step;
        ++done;
    }
    position = pos;
    return true;
}

} // namespace

AudioMixer::AudioMixer(std::size_t maxVoices) : voices_(std::max<std::size_t>(maxVoices, 1) + 1), emitters_(1) {}

AudioMixer::~AudioMixer() = default;

// ---- emitters ----

AudioMixer::EmitterId AudioMixer::AddEmitter() {
    std::uint32_t index;
    if (!freeEmitters_.empty()) {
        index = freeEmitters_.back();
        freeEmitters_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(emitters_.size());
        emitters_.emplace_back();
    }
    Emitter& emitter = emitters_[index];
    emitter.used = true;
    emitter.state = {};
    return {index, emitter.generation};
}

bool AudioMixer::Valid(EmitterId id) const {
    return id.index > 0 && id.index < emitters_.size() && emitters_[id.index].used &&
           emitters_[id.index].generation == id.generation;
}

void AudioMixer::RemoveEmitter(EmitterId id) {
    if (!Valid(id)) return;
    StopVoices(id);
    Emitter& emitter = emitters_[id.index];
    emitter.used = false;
    ++emitter.generation;
    freeEmitters_.push_back(id.index);
}

void AudioMixer::SetEmitter(EmitterId id, const EmitterState& state) {
    if (Valid(id)) emitters_[id.index].state = state;
}

void AudioMixer::StopVoices(EmitterId id) {
    if (!Valid(id)) return;
    for (Voice& voice : voices_)
        if (voice.state == VoiceState::Active && voice.emitter == id.index) voice.state = VoiceState::Ended;
}

// ---- voices ----

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id.index == 0 || id.index >= voices_.size()) return nullptr;
    Voice& voice = voices_[id.index];
    return voice.generation == id.generation && voice.state == VoiceState::Active ? &voice : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

std::size_t AudioMixer::ChooseSlot(int priority) const {
    std::size_t leastImportant = 0;
    for (std::size_t i = 1; i < voices_.size(); ++i) {
        if (voices_[i].state != VoiceState::Active) return i;
        if (voices_[i].priority >= priority &&
            (leastImportant == 0 || voices_[i].priority > voices_[leastImportant].priority))
            leastImportant = i;
    }
    return leastImportant;
}

AudioMixer::VoiceId AudioMixer::Play(EmitterId emitter, std::shared_ptr<const AudioClip> clip,
                                     const VoiceStart& start) {
    if (!Valid(emitter) || !clip || clip->frames() == 0) return {};
    const std::size_t slot = ChooseSlot(start.priority);
    if (slot == 0) return {};
    Voice& voice = voices_[slot];
    const std::uint32_t generation = voice.generation + 1;
    voice = Voice{};
    voice.clip = std::move(clip);
    voice.generation = generation;
    voice.emitter = emitter.index;
    voice.state = VoiceState::Active;
    voice.loop = start.loop;
    voice.priority = start.priority;
    voice.startFrame = start.startFrame;
    voice.volumeScale = start.volumeScale;
    return {static_cast<std::uint32_t>(slot), generation};
}

void AudioMixer::Stop(VoiceId id) {
    if (Voice* voice = Find(id)) voice->state = VoiceState::Ended;
}

bool AudioMixer::IsActive(VoiceId id) const { return Find(id) != nullptr; }

const AudioClip* AudioMixer::ClipOf(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->clip.get() : nullptr;
}

double AudioMixer::Position(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->position : 0.0;
}

void AudioMixer::SetPosition(VoiceId id, double frames) {
    if (Voice* voice = Find(id)) voice->position = std::clamp(frames, 0.0, static_cast<double>(voice->clip->frames()));
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    if (Voice* voice = Find(id)) voice->loop = loop;
}

std::size_t AudioMixer::ActiveVoiceCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == VoiceState::Active; }));
}

// ---- output ----

void AudioMixer::Mix(std::span<float> out) {
    const auto frames = static_cast<std::int64_t>(out.size() / outputChannels);
    std::fill(out.begin(), out.end(), 0.0f);
    if (!paused_) {
        for (Voice& voice : voices_) {
            if (voice.state != VoiceState::Active) continue;
            const EmitterState& emitter = emitters_[voice.emitter].state;
            if (emitter.paused || emitter.pitch <= 0) continue;
            const std::int64_t offset = std::max<std::int64_t>(0, voice.startFrame - framesMixed_);
            if (offset >= frames) continue;  // scheduled for a later block
            MixVoice(voice, emitter, out.data() + offset * outputChannels, frames - offset);
        }
        if (masterVolume_ != 1.0f)
            for (float& sample : out) sample *= masterVolume_;
    }
    framesMixed_ += frames;
}

void AudioMixer::MixVoice(Voice& voice, const EmitterState& emitter, float* out, std::int64_t frames) {
    const AudioClip& clip = *voice.clip;
    const float targetLeft = emitter.gainLeft * voice.volumeScale;
    const float targetRight = emitter.gainRight * voice.volumeScale;
    if (!voice.gainsApplied) {  // a new voice starts at its gain; later changes glide over the block
        voice.appliedLeft = targetLeft;
        voice.appliedRight = targetRight;
        voice.gainsApplied = true;
    }
    const auto count = static_cast<float>(frames);
    Ramp gain{voice.appliedLeft, voice.appliedRight, (targetLeft - voice.appliedLeft) / count,
              (targetRight - voice.appliedRight) / count};
    const double step = static_cast<double>(emitter.pitch) * clip.frequency() / sampleRate;
    const float* data = clip.samples().data();
    const bool playing = clip.channels() == 1
                             ? Render<1>(data, clip.frames(), voice.loop, voice.position, step, out, frames, gain)
                             : Render<2>(data, clip.frames(), voice.loop, voice.position, step, out, frames, gain);
    voice.appliedLeft = targetLeft;
    voice.appliedRight = targetRight;
    if (!playing) voice.state = VoiceState::Ended;
}

} // namespace Platform
