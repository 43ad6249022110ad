#include "Platform/Audio/AudioListener.h"

#include "Platform/Audio/Audio.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Transform.h"

namespace Platform {

SNIPER_COMPONENT(AudioListener);

AudioListener::~AudioListener() { OnDisable(); }

void AudioListener::OnEnable() {
    if (listed_) return;
    Engine::Current().System<Audio>().AddListener(*this);
    listed_ = true;
}

void AudioListener::OnDisable() {
    if (!listed_ || !Engine::Exists()) return;
    Engine::Current().System<Audio>().RemoveListener(*this);
    listed_ = false;
}

ListenerPose AudioListener::Pose() const { return {transform().position(), transform().rotation()}; }

} // namespace Platform
