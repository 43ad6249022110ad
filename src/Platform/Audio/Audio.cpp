#include "Platform/Audio/Audio.h"

#include <algorithm>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/NullAudioDevice.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"

namespace Platform {
namespace {
/// A bare clip name ("Fire") means the WAV file of that name in the sounds folder.
std::string AssetPathOf(std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.find('.') != std::string_view::npos) return std::string(name);
    return "sounds/" + std::string(name) + ".wav";
}
} // namespace

Audio::Audio() : device_(std::make_unique<NullAudioDevice>()), lastRealtime_(Time::realtimeSinceStartup()) {}

Audio::~Audio() = default;

Audio& Audio::Current() { return Engine::Current().System<Audio>(); }

double Audio::dspTime() const {
    return static_cast<double>(device_->FramesPlayed(mixer_.FramesMixed())) / AudioMixer::sampleRate;
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (device) device_ = std::move(device);
}

// ---- clips ----

void Audio::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (clip) clips_.insert_or_assign(clip->name(), ClipEntry{clip, {}});
}

std::shared_ptr<const AudioClip> Audio::Clip(std::string_view name, std::string* error) {
    if (name.empty()) return nullptr;
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        ClipEntry entry;
        entry.clip = AudioClip::Load(AssetPathOf(name), entry.error);
        found = clips_.emplace(std::string(name), std::move(entry)).first;
    }
    if (!found->second.clip && error) *error = found->second.error;
    return found->second.clip;
}

std::shared_ptr<const AudioClip> Audio::KnownClip(std::string_view name) const {
    const auto found = clips_.find(name);
    return found == clips_.end() ? nullptr : found->second.clip;
}

bool Audio::Provides(std::string_view name) const {
    if (KnownClip(name)) return true;
    return AssetPaths::Current().Resolve(AssetPathOf(name)).has_value();
}

// ---- sources and listeners ----

void Audio::AddSource(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Audio::RemoveSource(AudioSource& source) {
    const auto found = std::find(sources_.begin(), sources_.end(), &source);
    if (found == sources_.end()) return;
    *found = sources_.back();  // the order of sources does not matter
    sources_.pop_back();
}

void Audio::AddListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void Audio::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

// ---- the frame ----

void Audio::AfterUpdate() {
    const ListenerPose pose = listener() ? listener()->Pose() : ListenerPose{};
    for (AudioSource* source : sources_) source->PushToMixer(mixer_, pose);
    const double now = Time::realtimeSinceStartup();
    device_->Advance(now - lastRealtime_, mixer_);
    lastRealtime_ = now;
}

} // namespace Platform
