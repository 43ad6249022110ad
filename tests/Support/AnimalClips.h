#pragma once
#include "Platform/Animation/Animation.h"
#include "Platform/Core/GameObject.h"

/// An animation player on the animal with a looping one-second clip of every state an animal
/// plays, which does not start playing by itself.
inline Platform::Animation* AddAnimalClips(Platform::GameObject& animal) {
    auto* animation = animal.AddComponent<Platform::Animation>();
    animation->playAutomatically = false;
    for (const char* name : {"Idle", "Walk", "Run", "Alert", "Death", "Attack"}) {
        Platform::AnimationClip clip;
        clip.name = name;
        clip.length = 1;
        clip.wrapMode = Platform::WrapMode::Loop;
        animation->AddClip(clip);
    }
    return animation;
}
