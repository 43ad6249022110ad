#include "Menus/Session/CheckPointSoundHandler.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

SNIPER_COMPONENT(CheckPointSoundHandler);

CheckPointSoundHandler::~CheckPointSoundHandler() { Unregister(); }

void CheckPointSoundHandler::Bind(Platform::Binder& binder) {
    using Platform::AssetKind;
    binder("CheckPointsound", CheckPointsound, AssetKind::Sound)("ConversionSound", ConversionSound, AssetKind::Sound)(
        "PrickSound", PrickSound, AssetKind::Sound)("CheckPointAudioSource", CheckPointAudioSource);
    binder.Operation("CheckPointSound", this, &CheckPointSoundHandler::CheckPointSound)
        .Operation("TransformationSound", this, &CheckPointSoundHandler::TransformationSound)
        .Operation("CrossHairPrick", this, &CheckPointSoundHandler::CrossHairPrick);
}

void CheckPointSoundHandler::Awake() {
    _instance = this;
    RegisterAsCrossHairSound();
}

void CheckPointSoundHandler::Start() {
    // Its own object's source; one set in the scene stays when the object has none.
    if (auto* own = GetComponent<Platform::AudioSource>()) CheckPointAudioSource = own;
}

void CheckPointSoundHandler::OnDestroy() { Unregister(); }

void CheckPointSoundHandler::Unregister() {
    if (_instance == this) _instance = nullptr;
}

void CheckPointSoundHandler::CheckPointSound() { PlayClip(CheckPointsound, "CheckPointSound"); }
void CheckPointSoundHandler::TransformationSound() { PlayClip(ConversionSound, "TransformationSound"); }
void CheckPointSoundHandler::CrossHairPrick() { PlayClip(PrickSound, "CrossHairPrick"); }

void CheckPointSoundHandler::PlayClip(const std::string& clipName, const char* call) {
    Platform::AudioSource* source = CheckPointAudioSource.Get();
    if (!source) source = GetComponent<Platform::AudioSource>();  // asked before its start
    if (!source) {
        Platform::Log::Write("CheckPointSoundHandler: " + gameObject().Path() + " has no audio source, " + call +
                             " skipped");
        return;
    }
    source->SetClip(clipName);
    source->Play();
}
