// Audio: scheduled starts on the audio clock, the stalled clock with audio off, playing and pausing,
// one-shots, pitch and clip rates, loops, 3D attenuation and panning, WAV files and their errors,
// and the fields and operations that scene data and scripts reach.
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioListener.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/NullAudioDevice.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
namespace fs = std::filesystem;

constexpr int rate = AudioMixer::sampleRate;
constexpr int framesPerFrame = rate / 60;  // 800 at 1/60 s

std::shared_ptr<AudioClip> Constant(const char* name, double seconds, float value = 1.0f, int frequency = rate) {
    return AudioClip::Generate(name, frequency, seconds, [value](double) { return value; });
}

/// Sample i is i / 1000: interpolation and wrapping show in the values.
std::shared_ptr<AudioClip> Ramp(const char* name, int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = static_cast<float>(i) / 1000.0f;
    return AudioClip::FromSamples(name, rate, 1, std::move(samples));
}

class AudioTest : public ::testing::Test {
protected:
    Engine engine;
    Audio& audio = engine.System<Audio>();
    NullAudioDevice* device = nullptr;
    // Everything mixed since the last Clear(), one value per output frame and side.
    std::vector<float> left, right;

    void SetUp() override {
        auto null = std::make_unique<NullAudioDevice>();
        device = null.get();
        audio.SetDevice(std::move(null));
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(1.0 / 60.0);
            const auto mix = device->LastMix();
            for (std::size_t s = 0; s + 1 < mix.size(); s += 2) {
                left.push_back(mix[s]);
                right.push_back(mix[s + 1]);
            }
        }
    }
    void Clear() {
        left.clear();
        right.clear();
    }
    std::int64_t Clock() const { return audio.mixer().FramesMixed(); }

    AudioSource* Source(std::shared_ptr<const AudioClip> clip, const Vector3& position = Vectors::zero) {
        GameObject* object = GameObject::Create("Source");
        object->transform().SetPosition(position);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }

    static void Remove(AudioSource& source) {
        source.gameObject().SetActive(false);  // silent at once, freed at the end of the frame
        Destroy(&source.gameObject());
    }

    /// Frames of the recording whose left side is not silent.
    std::size_t Sounding() const {
        std::size_t count = 0;
        for (float value : left) count += std::abs(value) > 1e-6f;
        return count;
    }
    static float Peak(const std::vector<float>& side) {
        float peak = 0;
        for (float value : side) peak = std::max(peak, std::abs(value));
        return peak;
    }
};

TEST_F(AudioTest, AScheduledSoundStartsOnItsClockFrameExactly) {
    Run(1);
    Clear();
    AudioSource* source = Source(Constant("Shot", 0.1));
    const std::int64_t base = Clock();
    const std::int64_t start = base + rate / 8 + 100;  // a frame inside a later block, not on its edge
    source->PlayScheduled(static_cast<double>(start) / rate);
    EXPECT_TRUE(source->isPlaying()) << "waiting for its start counts as playing";
    Run(20);

    const auto at = static_cast<std::size_t>(start - base);
    for (std::size_t i = 0; i < at; ++i) ASSERT_EQ(left[i], 0.0f) << "sound before its start, frame " << i;
    for (std::size_t i = at; i < at + rate / 10; ++i) ASSERT_FLOAT_EQ(left[i], 1.0f) << "frame " << i;
    EXPECT_EQ(left[at + rate / 10], 0.0f) << "the clip lasts 0.1 s";

    // A time that has passed plays at once.
    Clear();
    source->PlayScheduled(audio.dspTime() - 1.0);
    Run(1);
    EXPECT_FLOAT_EQ(left[0], 1.0f);
}

TEST_F(AudioTest, TheClockFollowsRealTimeAndStandsStillWhileAudioIsOff) {
    Run(60);
    EXPECT_DOUBLE_EQ(audio.dspTime(), 1.0);
    EXPECT_EQ(left.size(), static_cast<std::size_t>(rate));

    device->SetAudioOff(true);
    const double stalled = audio.dspTime();
    AudioSource* source = Source(Constant("Shot", 0.1));
    source->PlayScheduled(stalled + 0.01);
    Clear();
    Run(30);
    EXPECT_EQ(audio.dspTime(), stalled);
    EXPECT_TRUE(left.empty()) << "nothing is mixed while audio is off";
    EXPECT_TRUE(source->isPlaying()) << "the scheduled sound waits for its clock time";

    // Back on, the sound starts at its clock time, not at the time that passed meanwhile.
    device->SetAudioOff(false);
    Run(1);
    for (int i = 0; i < rate / 100; ++i) ASSERT_EQ(left[static_cast<std::size_t>(i)], 0.0f);
    EXPECT_FLOAT_EQ(left[rate / 100], 1.0f);
}

TEST_F(AudioTest, PlayPauseResumeAndStop) {
    AudioSource* source = Source(Ramp("Long", rate));  // one second
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    Run(6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1, 1e-6);

    source->Pause();
    Clear();
    Run(6);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1, 1e-6) << "a paused source holds its place";
    EXPECT_EQ(Peak(left), 0.0f);

    source->UnPause();
    Clear();
    Run(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(left[0], 4.8f) << "resumes where it paused (sample 4800)";
    EXPECT_NEAR(source->time(), 0.1 + 1.0 / 60.0, 1e-6);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Clear();
    Run(2);
    EXPECT_EQ(Peak(left), 0.0f);

    // Play starts from the beginning, also over a clip that plays.
    source->Play();
    Run(3);
    source->Play();
    Clear();
    Run(1);
    EXPECT_EQ(left[0], 0.0f);
    EXPECT_FLOAT_EQ(left[10], 0.01f);

    // A clip that ends stops playing by itself.
    Run(60);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource* source = Source(Constant("Hum", 1.0, 0.25f));
    auto click = Constant("Click", 0.05, 0.5f);
    source->Play();
    source->PlayOneShot(click);
    source->PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    Run(4);
    EXPECT_FLOAT_EQ(left[0], 0.25f + 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(left[rate / 20], 0.25f) << "the one-shots end after 0.05 s, the clip plays on";

    // One-shots alone do not make the source's clip play; Stop ends them too.
    source->Stop();
    source->PlayOneShot(click);
    EXPECT_FALSE(source->isPlaying());
    source->Stop();
    Clear();
    Run(1);
    EXPECT_EQ(Peak(left), 0.0f);
}

TEST_F(AudioTest, PitchAndClipRateSetTheDuration) {
    struct Case {
        float pitch;
        int clipRate;
        std::size_t frames;  // output frames of a 0.1 s clip
    };
    for (const Case c : {Case{1, rate, 4800}, Case{2, rate, 2400}, Case{0.5f, rate, 9600}, Case{1, 24000, 4800},
                         Case{2, 22050, 2400}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " at " + std::to_string(c.clipRate) + " Hz");
        AudioSource* source = Source(Constant("Tone", 0.1, 1.0f, c.clipRate));
        source->pitch = c.pitch;
        source->Play();
        Clear();
        Run(20);
        EXPECT_NEAR(static_cast<double>(Sounding()), static_cast<double>(c.frames), 1.0);
        Remove(*source);
    }

    // Between samples the mixer interpolates: at half speed every other frame is a midpoint.
    AudioSource* slow = Source(Ramp("Ramp", 1000));
    slow->pitch = 0.5f;
    slow->Play();
    Clear();
    Run(1);
    EXPECT_NEAR(left[200], 0.1f, 1e-6);
    EXPECT_NEAR(left[201], 0.1005f, 1e-6);

    // Pitch 0 (a game at time scale 0) holds the sound, silent, where it is.
    slow->pitch = 0;
    const float held = slow->time();
    Clear();
    Run(3);
    EXPECT_EQ(Peak(left), 0.0f);
    EXPECT_EQ(slow->time(), held);
    EXPECT_TRUE(slow->isPlaying());
}

TEST_F(AudioTest, SlowMotionSlowsTheSoundAndAStoppedClockLeavesItsPitch) {
    struct Case {
        float timeScale;
        bool follows;
        std::size_t frames;  // output frames of a 0.1 s clip at pitch 1
    };
    for (const Case c : {Case{0.5f, true, 9600}, Case{0.08f, true, 60000}, Case{0, true, 4800},
                         Case{0.5f, false, 4800}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + (c.follows ? "" : ", own pitch"));
        Time::SetTimeScale(c.timeScale);
        AudioSource* source = Source(Constant("Tone", 0.1, 1.0f, rate));
        source->followTimeScale = c.follows;
        source->Play();
        Clear();
        Run(80);
        EXPECT_NEAR(static_cast<double>(Sounding()), static_cast<double>(c.frames), 2.0);
        Remove(*source);
    }
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, ALoopWrapsAroundUntilLoopIsTurnedOff) {
    AudioSource* source = Source(Ramp("Loop", 480));
    source->loop = true;
    source->Play();
    Run(3);
    ASSERT_EQ(left.size(), 2400u);
    for (std::size_t i = 0; i < left.size(); ++i) ASSERT_FLOAT_EQ(left[i], static_cast<float>(i % 480) / 1000.0f);
    EXPECT_TRUE(source->isPlaying());

    source->loop = false;
    Run(1);
    EXPECT_FALSE(source->isPlaying()) << "without loop it ends at the clip's end";
}

TEST_F(AudioTest, ThreeDSoundFallsWithDistanceAndPansToItsSide) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    ears->transform().SetPosition({10, 0, 0});

    struct Case {
        AudioRolloffMode mode;
        float distance;
        float gain;
    };
    // Linear from 1 to 10; logarithmic from 1, held beyond 8.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 0.5f, 1.0f}, {AudioRolloffMode::Linear, 5.5f, 0.5f},
        {AudioRolloffMode::Linear, 9.0f, 1.0f / 9.0f}, {AudioRolloffMode::Linear, 10.0f, 0.0f},
        {AudioRolloffMode::Linear, 30.0f, 0.0f}, {AudioRolloffMode::Logarithmic, 2.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 4.0f, 0.25f}, {AudioRolloffMode::Logarithmic, 16.0f, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " m");
        AudioSource* source = Source(Constant("Hum", 1.0), {10, 0, c.distance});  // straight ahead
        source->spatialBlend = 1;
        source->rolloffMode = c.mode;
        source->maxDistance = c.mode == AudioRolloffMode::Linear ? 10.0f : 8.0f;
        source->Play();
        Clear();
        Run(2);
        EXPECT_NEAR(left.back(), c.gain, 1e-4);
        EXPECT_NEAR(right.back(), c.gain, 1e-4);
        Remove(*source);
    }

    // A 2D source ignores distance; a half-3D one is half way between.
    AudioSource* source = Source(Constant("Hum", 1.0), {10, 0, 5.5f});
    source->rolloffMode = AudioRolloffMode::Linear;
    source->maxDistance = 10;
    source->Play();
    Clear();
    Run(2);
    EXPECT_NEAR(left.back(), 1.0f, 1e-4);
    source->spatialBlend = 0.5f;
    Clear();
    Run(2);
    EXPECT_NEAR(left.back(), 0.75f, 1e-4);

    // Panning follows the listener's turn: a sound to the right, then (turned round) to the left.
    source->spatialBlend = 1;
    source->transform().SetPosition({12, 0, 0});
    Clear();
    Run(2);
    EXPECT_GT(right.back(), 0.5f);
    EXPECT_LT(left.back(), right.back() / 2);
    ears->transform().SetEulerAngles({0, 180, 0});
    Clear();
    Run(2);
    EXPECT_GT(left.back(), 0.5f);
    EXPECT_LT(right.back(), left.back() / 2);
}

TEST_F(AudioTest, GlobalVolumePauseAllAndDisabledSources) {
    AudioSource* source = Source(Constant("Hum", 2.0, 0.8f));
    source->Play();
    audio.SetVolume(0.5f);
    Run(1);
    EXPECT_FLOAT_EQ(left.back(), 0.4f);

    audio.SetPaused(true);
    const float time = source->time();
    const std::int64_t clock = Clock();
    Clear();
    Run(3);
    EXPECT_EQ(Peak(left), 0.0f);
    EXPECT_EQ(source->time(), time) << "paused sources hold";
    EXPECT_EQ(Clock(), clock + 3 * framesPerFrame) << "the clock runs on";
    audio.SetPaused(false);

    // Deactivating the object stops the sound; a disabled source refuses to play.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake plays again when enabled";
}

TEST_F(AudioTest, AFullVoicePoolGivesWayOnlyToMoreImportantSounds) {
    AudioMixer mixer(2);
    const auto emitter = mixer.AddEmitter();
    auto clip = Constant("Hum", 1.0);
    const auto low = mixer.Play(emitter, clip, {0, 1, false, 200});
    const auto mid = mixer.Play(emitter, clip, {0, 1, false, 128});
    EXPECT_FALSE(mixer.Play(emitter, clip, {0, 1, false, 250})) << "less important than all: refused";
    const auto high = mixer.Play(emitter, clip, {0, 1, false, 0});
    EXPECT_TRUE(high);
    EXPECT_FALSE(mixer.IsActive(low)) << "the least important voice gave way";
    EXPECT_TRUE(mixer.IsActive(mid));
    EXPECT_EQ(mixer.ActiveVoiceCount(), 2u);
}

/// Sets a field or calls an operation by name, as the scene loader and the script driver do.
class ByName final : public FieldVisitor {
public:
    explicit ByName(std::string target) : target_(std::move(target)) {}
    std::string text, enumName;
    float number = 0;
    std::vector<Value> args;
    bool found = false, isPlaying = false;

    void Field(std::string_view name, std::string& v) override { Set(name, v, text); }
    void Field(std::string_view name, float& v) override { Set(name, v, number); }
    void Field(std::string_view name, bool& v) override {
        if (name == "isPlaying") isPlaying = v;
    }
    void Enum(std::string_view name, EnumAccess& e) override {
        if (name == target_ && e.ValueOf(enumName)) {
            e.Set(*e.ValueOf(enumName));
            found = true;
        }
    }
    void Operation(std::string_view name, const OperationAccess& op) override {
        if (name == target_) found = !op.Invoke(args, {});
    }

private:
    template <class T>
    void Set(std::string_view name, T& field, const T& value) {
        if (name != target_) return;
        field = value;
        found = true;
    }
    std::string target_;
};

ByName Visit(AudioSource& source, ByName visitor) {
    Binder binder(visitor);
    source.Bind(binder);
    return visitor;
}

TEST_F(AudioTest, FieldsAndOperationsAreBoundByName) {
    auto clip = Constant("generated/Tick", 1.0, 0.5f);
    audio.AddClip(clip);
    GameObject* object = GameObject::Create("Tick");
    auto& source = *object->AddComponent<AudioSource>();

    ByName setClip("clip"), setBlend("spatialBlend"), setRolloff("rolloffMode");
    setClip.text = "generated/Tick";
    setBlend.number = 1;
    setRolloff.enumName = "Linear";
    EXPECT_TRUE(Visit(source, setClip).found);
    EXPECT_TRUE(Visit(source, setBlend).found);
    EXPECT_TRUE(Visit(source, setRolloff).found);
    EXPECT_EQ(source.clip(), clip);
    EXPECT_EQ(source.spatialBlend, 1.0f);
    EXPECT_EQ(source.rolloffMode, AudioRolloffMode::Linear);

    EXPECT_TRUE(Visit(source, ByName("Play")).found);
    EXPECT_TRUE(Visit(source, ByName("")).isPlaying);
    EXPECT_TRUE(Visit(source, ByName("Stop")).found);
    EXPECT_FALSE(Visit(source, ByName("")).isPlaying);
    ByName oneShot("PlayOneShot"), scheduled("PlayScheduled");
    oneShot.args = {std::string("generated/Tick"), 0.5};
    scheduled.args = {audio.dspTime() + 0.5};
    EXPECT_TRUE(Visit(source, oneShot).found);
    EXPECT_TRUE(Visit(source, scheduled).found);
    EXPECT_TRUE(source.isPlaying());

    // A copy finds its clip by name and plays on awake, like a tick sound copied into the scene.
    GameObject* copy = Instantiate(*object);
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_EQ(copied->clip(), clip);
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_EQ(copied->rolloffMode, AudioRolloffMode::Linear);
}

// ---- WAV files ----

std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

std::string Wav(int format, int channels, int frequency, int bits, const std::string& data) {
    const int block = channels * bits / 8;
    const std::string fmt = Le16(format) + Le16(channels) + Le32(static_cast<std::uint32_t>(frequency)) +
                            Le32(static_cast<std::uint32_t>(frequency * block)) + Le16(block) + Le16(bits);
    std::string body = "WAVE" + std::string("fmt ") + Le32(static_cast<std::uint32_t>(fmt.size())) + fmt +
                       "LIST" + Le32(3) + "abc" + std::string(1, '\0') +  // an odd chunk with its padding
                       "data" + Le32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

class AudioFileTest : public ::testing::Test {
protected:
    struct Folder {
        fs::path path;
        Folder() {
            std::string pattern = (fs::temp_directory_path() / "audio-test-XXXXXX").string();
            path = mkdtemp(pattern.data());
            fs::create_directories(path / "sounds");
        }
        ~Folder() { fs::remove_all(path); }
    } folder;
    Engine engine{Engine::Options{.assetRoot = folder.path.string()}};
    Audio& audio = engine.System<Audio>();

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder.path / "sounds" / name, std::ios::binary) << bytes;
    }
};

TEST_F(AudioFileTest, ReadsPcm16AndFloatWaves) {
    Write("Stereo.wav", Wav(1, 2, 44100, 16, Le16(16384) + Le16(-32768 & 0xFFFF) + Le16(0) + Le16(32767)));
    float samples[] = {0.25f, -1.0f, 0.5f};
    Write("Mono.wav", Wav(3, 1, 22050, 32, std::string(reinterpret_cast<const char*>(samples), sizeof samples)));

    std::string error;
    const auto stereo = audio.Clip("sounds/Stereo.wav", &error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->frequency(), 44100);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frames(), 2);
    EXPECT_EQ(std::vector<float>(stereo->samples().begin(), stereo->samples().end()),
              (std::vector<float>{0.5f, -1.0f, 0.0f, 32767.0f / 32768.0f}));

    const auto mono = audio.Clip("Mono", &error);  // a bare name is looked for in sounds/
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->frequency(), 22050);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(std::vector<float>(mono->samples().begin(), mono->samples().end()),
              (std::vector<float>{0.25f, -1.0f, 0.5f}));
    EXPECT_DOUBLE_EQ(mono->length(), 3.0 / 22050);
    EXPECT_EQ(audio.Clip("Mono"), mono) << "loaded once";
}

TEST_F(AudioFileTest, ABadFileStopsWithOneMessageNamingItAndThePlace) {
    const std::string pcm = Le16(1) + Le16(2);
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    std::string truncated = Wav(1, 1, 48000, 16, pcm);
    truncated.resize(truncated.size() - 2);
    const Case cases[] = {
        {"Text.wav", "hello, this is not a sound", "byte 0: not a RIFF/WAVE file"},
        {"Truncated.wav", truncated, "chunk 'data' of 4 bytes runs past the end of the file"},
        {"Deep.wav", Wav(1, 1, 48000, 24, "abcdef"), "unsupported sample format (format 1, 24-bit)"},
        {"Surround.wav", Wav(1, 6, 48000, 16, std::string(12, '\0')), "6 channels"},
        {"Empty.wav", Wav(1, 1, 48000, 16, ""), "'data' chunk holds no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        std::string error;
        EXPECT_FALSE(audio.Clip(std::string("sounds/") + c.name, &error));
        EXPECT_NE(error.find(std::string("sounds/") + c.name + "]"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(audio.Clip("sounds/Missing.wav", &error));
    EXPECT_EQ(error, "AUDIO: [sounds/Missing.wav] no such sound file in the assets");

    // A source whose clip is bad warns once, naming the object, and stays silent.
    GameObject* object = GameObject::Create("Radio");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip("sounds/Text.wav");
    const std::size_t before = Log::CountContaining("sounds/Text.wav");
    source->Play();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Log::CountContaining("/Radio AudioSource"), 1u);
    EXPECT_EQ(Log::CountContaining("sounds/Text.wav"), before + 1);
}

} // namespace
