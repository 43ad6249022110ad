// Mixing 32 playing sources at 48 kHz. Each iteration mixes one second of sound, so the time per
// iteration over one second is the share of a core that audio takes (goal: under 50 ms, 5 %).
// Clips at 44.1 kHz with pitches off 1, so every voice is resampled, as in the game.
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Platform;

constexpr int sourceCount = 32;
constexpr int framesPerSecond = AudioMixer::sampleRate;

std::shared_ptr<AudioClip> Tone(int channels) {
    constexpr int frequency = 44100;
    std::vector<float> samples(static_cast<std::size_t>(frequency * channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * static_cast<float>(std::sin(static_cast<double>(i / channels) * 0.05));
    return AudioClip::FromSamples(channels == 1 ? "Mono" : "Stereo", frequency, channels, std::move(samples));
}

/// The mixer alone: 32 looping voices, mono and stereo, mixed in device-sized blocks.
void BM_Mix32Voices1s(benchmark::State& state) {
    const auto blockFrames = static_cast<std::size_t>(state.range(0));
    AudioMixer mixer;
    const auto mono = Tone(1), stereo = Tone(2);
    for (int i = 0; i < sourceCount; ++i) {
        const auto emitter = mixer.AddEmitter();
        mixer.SetEmitter(emitter, {0.5f, 0.7f, 0.9f + 0.01f * static_cast<float>(i), false});
        mixer.Play(emitter, i % 4 == 0 ? stereo : mono, {0, 1, true, 128});
    }
    std::vector<float> block(blockFrames * AudioMixer::outputChannels);
    for (auto _ : state) {
        for (std::size_t mixed = 0; mixed < framesPerSecond; mixed += blockFrames) {
            mixer.Mix(block);
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["voices"] = static_cast<double>(mixer.ActiveVoiceCount());
}
BENCHMARK(BM_Mix32Voices1s)->Arg(800)->Arg(256)->Unit(benchmark::kMillisecond);

/// The whole audio system over 60 frames: 32 3D sources around a moving listener, with the
/// per-frame gains and panning, mixed by the headless device.
void BM_Audio32Sources1s(benchmark::State& state) {
    Engine engine;
    Audio& audio = engine.System<Audio>();
    const auto mono = Tone(1);
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    for (int i = 0; i < sourceCount; ++i) {
        GameObject* object = GameObject::Create("Source");
        const float angle = static_cast<float>(i) * 0.2f;
        object->transform().SetPosition({std::cos(angle) * 20.0f, 0, std::sin(angle) * 20.0f});
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(mono);
        source->loop = true;
        source->spatialBlend = 1;
        source->maxDistance = 60;
        source->pitch = 0.9f + 0.01f * static_cast<float>(i);
        source->Play();
    }
    float yaw = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            ears->transform().SetEulerAngles({0, yaw += 1.0f, 0});
            engine.RunFrame(1.0 / 60.0);
        }
    }
    state.counters["voices"] = static_cast<double>(audio.mixer().ActiveVoiceCount());
}
BENCHMARK(BM_Audio32Sources1s)->Unit(benchmark::kMillisecond);

} // namespace
