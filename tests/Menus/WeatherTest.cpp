// Weather: each preset's sky, fog, objects and rain effect; presets the list lacks; the random draw
// that never takes the last preset; presets in scene data; the storm rhythm on game time and the
// lightning strikes it asks for.
#include "Menus/LightningStrike.h"
#include "Menus/Session/RainCameraEffect.h"
#include "Menus/Session/Weather.h"
#include "Menus/Session/WeatherManager.h"
#include "Menus/ThunderStormStarter.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/RenderSettings.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// The order matters to the tests as well as to the fixture. Snowfall stands last, so it is the
// preset that pop_back removes and the one the random draw must never give. Rainfall stands at
// index 2, where one test copies it. Moving an entry shifts the fog values, which are worked out
// from the index.
const std::vector<WeatherType> presetOrder = {WeatherType::Cloudy, WeatherType::Thunderstorm, WeatherType::Rainfall,
                                              WeatherType::RainfallAndThunderstorm, WeatherType::Snowfall};

// Searches the enum's name table for the value. The fixture and the checks both build sky and
// object names from the result, so the two agree without a second list of names.
std::string NameOf(WeatherType type) {
    for (const auto& [name, value] : EnumNames<WeatherType>::values)
        if (value == type) return std::string(name);
    return "?";
}

/// A manager with one preset per type in presetOrder: sky "<Type>Sky", fog on for all but Cloudy,
/// density 0.001 × (index + 1), one inactive object per preset, and the camera's rain effect on the
/// two rain presets.
class WeatherManagerTest : public ::testing::Test {
protected:
    // Declared first because members are built in the order they stand: the GameObject::Create
    // calls in the initializers below then run with an engine in place, and the engine is torn
    // down after the other members.
    Engine engine;
    GameObject* camera = GameObject::Create("Camera");
    RainCameraEffect* rain = nullptr;
    GameObject* rainOverlay = GameObject::Create("RainDrops");
    // Filled by Preset, so that a test can reach a preset's object by its weather type.
    std::map<WeatherType, GameObject*> essentials;
    WeatherManager* manager = nullptr;

    // The holder stays inactive until the list is filled, so the manager becomes active with all
    // its presets in place. The rain effect has to exist before the loop, because Preset stores
    // the pointer in the two rain presets.
    void SetUp() override {
        Log::Clear();
        rainOverlay->SetActive(false);
        rain = camera->AddComponent<RainCameraEffect>();
        rain->overlay = rainOverlay;
        rain->SetEnabled(false);
        GameObject* holder = GameObject::Create("Weather");
        holder->SetActive(false);
        manager = holder->AddComponent<WeatherManager>();
        for (std::size_t i = 0; i < presetOrder.size(); ++i) manager->weathers.push_back(Preset(presetOrder[i], i));
        holder->SetActive(true);
    }
    // Makes every value depend on the type or the index, so that a mix-up of two presets shows in
    // the checks. Index 3, for example, gives red 0.3 and density 0.004. Both rain presets share
    // the one effect on the camera.
    Weather Preset(WeatherType type, std::size_t index) {
        Weather weather;
        weather.weatherType = type;
        weather.skybox = NameOf(type) + "Sky";
        weather.useFog = type != WeatherType::Cloudy;
        weather.fogColor = Color{0.1f * static_cast<float>(index), 0.2f, 0.3f, 1};
        weather.fogDensity = 0.001f * static_cast<float>(index + 1);
        if (type == WeatherType::Rainfall || type == WeatherType::RainfallAndThunderstorm) weather.rainScript = rain;
        GameObject* object = GameObject::Create(NameOf(type) + "Objects");
        object->SetActive(false);
        essentials[type] = object;
        weather.weatherEssentials.push_back(object);
        return weather;
    }
    // Needed between two presets because SetWeather switches things on but leaves the earlier ones
    // on. The overlay is not reset here. It has to go dark with the effect, which the Snowfall
    // pass checks right after a rain preset has shown it.
    void ResetScene() {
        for (auto& [type, object] : essentials) object->SetActive(false);
        rain->SetEnabled(false);
        RenderSettings::Current() = RenderSettings{};
    }
    /// The preset the scene shows now, told by its sky.
    static std::string ShownSky() { return RenderSettings::Current().skybox; }
};

// The static pointer has to be cleared with the object, or it would dangle into the next test. The
// frame after Destroy lets the removal take place before the check.
TEST_F(WeatherManagerTest, RegistersWhenCreated) {
    EXPECT_EQ(WeatherManager::instance, manager);
    Destroy(&manager->gameObject());
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(WeatherManager::instance, nullptr);
}

// Runs the presets in list order, so i is also the index Preset was given and the expected colour
// and density come from the same formulas.
TEST_F(WeatherManagerTest, EachPresetSetsItsSkyFogObjectsAndRain) {
    for (std::size_t i = 0; i < presetOrder.size(); ++i) {
        const WeatherType type = presetOrder[i];
        const std::string name = NameOf(type);
        ResetScene();

        manager->SetWeather(type);

        const RenderSettings& settings = RenderSettings::Current();
        EXPECT_EQ(settings.skybox, name + "Sky") << name;
        EXPECT_EQ(settings.fog, type != WeatherType::Cloudy) << name;
        EXPECT_FLOAT_EQ(settings.fogColor.r, 0.1f * static_cast<float>(i)) << name;
        EXPECT_FLOAT_EQ(settings.fogDensity, 0.001f * static_cast<float>(i + 1)) << name;
        // Goes over all the objects rather than just the one expected, so a preset that also shows
        // another's object fails.
        for (const auto& [other, object] : essentials)
            EXPECT_EQ(object->activeSelf(), other == type) << name << " shows " << object->name();
        const bool rains = type == WeatherType::Rainfall || type == WeatherType::RainfallAndThunderstorm;
        EXPECT_EQ(rain->enabled(), rains) << name;
        EXPECT_EQ(rainOverlay->activeSelf(), rains) << name;
    }
}

// Pins down that presets add up: after Rainfall and then Snowfall both objects are on and the rain
// goes on, while the sky, a single value, is the later one. A caller that wants a clean change has
// to switch the old things off itself.
TEST_F(WeatherManagerTest, ApplyingSwitchesNothingOff) {
    manager->SetWeather(WeatherType::Rainfall);
    manager->SetWeather(WeatherType::Snowfall);

    EXPECT_TRUE(essentials[WeatherType::Rainfall]->activeSelf());
    EXPECT_TRUE(essentials[WeatherType::Snowfall]->activeSelf());
    EXPECT_TRUE(rain->enabled());
    EXPECT_EQ(ShownSky(), "SnowfallSky");
}

TEST_F(WeatherManagerTest, ATypeWithoutPresetLeavesTheScenesSkyAndFog) {
    manager->weathers.pop_back();  // no snowfall
    // A reference to the live settings, so the checks after SetWeather read what the scene has
    // then and not a copy from before the call.
    RenderSettings& settings = RenderSettings::Current();
    settings.skybox = "Night";
    settings.fog = true;
    settings.fogDensity = 0.0006f;

    manager->SetWeather(WeatherType::Snowfall);

    EXPECT_EQ(settings.skybox, "Night");
    EXPECT_TRUE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.0006f);
    for (const auto& [type, object] : essentials) EXPECT_FALSE(object->activeSelf()) << object->name();
}

// The copy differs from the preset at index 2 in its sky alone and goes in at index 5. The sky
// therefore tells which of the two Rainfall entries was applied.
TEST_F(WeatherManagerTest, TheFirstPresetOfATypeWins) {
    Weather second = manager->weathers[2];
    second.skybox = "SecondRainfallSky";
    manager->weathers.push_back(second);

    manager->SetWeather(WeatherType::Rainfall);

    EXPECT_EQ(ShownSky(), "RainfallSky");
}

// 400 draws over four presets give about 100 each, with a standard deviation near 9, so a floor of
// 60 leaves room for chance and still catches a preset that is hardly drawn. No reset is needed
// between draws, since each preset writes its own sky.
TEST_F(WeatherManagerTest, RandomDrawsEveryPresetButTheLast) {
    std::map<std::string, int> draws;
    for (int i = 0; i < 400; ++i) {
        manager->SetWeather(WeatherType::Random);
        ++draws[ShownSky()];
    }
    // Asks with count rather than with [], which would add the missing key to the map.
    EXPECT_EQ(draws.count("SnowfallSky"), 0u);
    for (WeatherType type : {WeatherType::Cloudy, WeatherType::Thunderstorm, WeatherType::Rainfall,
                             WeatherType::RainfallAndThunderstorm})
        EXPECT_GT(draws[NameOf(type) + "Sky"], 60) << NameOf(type);
}

TEST_F(WeatherManagerTest, RandomRepeatsWithTheSeed) {
    // Seeds at the start of each call, so a sequence depends on its seed alone and the order in
    // which the compiler evaluates the two arguments of a check makes no difference.
    auto drawSeeded = [this](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<std::string> skies;
        for (int i = 0; i < 20; ++i) {
            manager->SetWeather(WeatherType::Random);
            skies.push_back(ShownSky());
        }
        return skies;
    };
    EXPECT_EQ(drawSeeded(42), drawSeeded(42));
    EXPECT_NE(drawSeeded(42), drawSeeded(43));
}

// The edge of the rule that leaves out the last preset: a single preset is also the last, yet it
// has to be drawn. An empty list must leave the scene as it is and log one message.
TEST_F(WeatherManagerTest, RandomFromOnePresetOrNone) {
    manager->weathers.resize(1);
    manager->SetWeather(WeatherType::Random);
    EXPECT_EQ(ShownSky(), "CloudySky");

    // Clears the Cloudy sky from the first half, which would otherwise hide whether the second
    // call set anything.
    ResetScene();
    manager->weathers.clear();
    manager->SetWeather(WeatherType::Random);
    EXPECT_EQ(ShownSky(), RenderSettings{}.skybox);
    EXPECT_EQ(Log::CountContaining("no weather presets"), 1u);
}

TEST(WeatherSceneDataTest, PresetsComeFromTheSceneAndScriptsSetTheWeatherByName) {
    TestSupport::TempFolder assets;
    // The presets refer to scene objects by path, and "/Camera" has to resolve to the rain
    // component on that object. Clouds is listed by both presets, and Rainfall has to switch on
    // both of its objects, which start inactive.
    assets.Write("scenes/Weather.json", R"({"objects": [
        {"name": "Camera", "components": [{"type": "RainCameraEffect", "enabled": false, "overlay": "/Canvas/Drops"}]},
        {"name": "Canvas", "children": [{"name": "Drops", "active": false}]},
        {"name": "Rain", "active": false},
        {"name": "Clouds", "active": false},
        {"name": "WeatherManager", "components": [{"type": "WeatherManager", "weathers": [
          {"weatherType": "Cloudy", "skybox": "Cloudy", "useFog": false, "weatherEssentials": ["/Clouds"]},
          {"weatherType": "Rainfall", "skybox": "Storm", "useFog": true, "fogColor": "#203040",
           "fogDensity": 0.004, "rainScript": "/Camera", "weatherEssentials": ["/Rain", "/Clouds"]}]}]}]})");
    Engine engine{Engine::Options{.assetRoot = assets.root.string()}};
    ASSERT_EQ(engine.scenes.LoadNow("Weather"), "");
    ASSERT_NE(WeatherManager::instance, nullptr);

    // Goes through the operation's name with a string argument, the way scene events call it, so
    // it also covers turning the text "Rainfall" into the enum value.
    ASSERT_EQ(SceneEvent::CallOperation(*WeatherManager::instance, "SetWeather", std::vector<Value>{std::string("Rainfall")}, {}),
              std::nullopt);

    const RenderSettings& settings = RenderSettings::Current();
    EXPECT_EQ(settings.skybox, "Storm");
    EXPECT_TRUE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.004f);
    // The last two hex digits are the blue channel: 0x40 is 64, and 64 / 255 is about 0.251.
    EXPECT_NEAR(settings.fogColor.b, 0x40 / 255.0f, 1e-6);
    EXPECT_TRUE(GameObject::Find("/Rain") && GameObject::Find("/Clouds"));
    EXPECT_TRUE(GameObject::Find("/Canvas/Drops"));  // the rain effect shows its drops
}

// ---- the storm ----

/// Stands in for a lightning object's own component: notes when it was asked to strike.
class StrikeRecorder final : public Component {
public:
    // Game times, not real ones, so a pause leaves no gap in the expected values.
    std::vector<double> requests;
    // Binding the operation by name lets the storm reach this component without knowing its type.
    void Bind(Binder& binder) override { binder.Operation("SetNextStrikeTimer", this, &StrikeRecorder::SetNextStrikeTimer); }
    void SetNextStrikeTimer() { requests.push_back(Time::time()); }
};

class ThunderStormTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* storm = GameObject::Create("Storm");
    StrikeRecorder* first = nullptr;
    StrikeRecorder* second = nullptr;
    ThunderStormStarter* starter = nullptr;

    // The list ends up as two bolts, an object that cannot answer and a null entry, so each round
    // has to get through all four kinds of entry. The starter must exist before Lightning is
    // called, because that adds to its list.
    void SetUp() override {
        Log::Clear();
        storm->SetActive(false);
        starter = storm->AddComponent<ThunderStormStarter>();
        first = Lightning("Bolt1");
        second = Lightning("Bolt2");
        starter->thunderStormObjects.push_back(GameObject::Create("NoReceiver"));
        starter->thunderStormObjects.push_back(nullptr);
    }
    StrikeRecorder* Lightning(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Light>();  // a component without the operation, beside the receiver
        auto* recorder = object->AddComponent<StrikeRecorder>();
        starter->thunderStormObjects.push_back(object);
        return recorder;
    }
    /// Frames of a quarter second: game time adds up exactly.
    void Run(double seconds) {
        // The 0.5 rounds to the nearest frame before the cast cuts off the fraction: 32.5 s gives
        // 130 frames.
        for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) engine.RunFrame(0.25);
    }
};

// The run ends half a second after the fourth strike, at 32 s. The object without a receiver is
// reported in each round, hence four messages. The times can be compared exactly because a quarter
// second has an exact binary form.
TEST_F(ThunderStormTest, StrikesAfterTwoSecondsThenEveryTen) {
    storm->SetActive(true);
    Run(32.5);

    EXPECT_EQ(first->requests, (std::vector<double>{2, 12, 22, 32}));
    EXPECT_EQ(second->requests, first->requests);
    EXPECT_EQ(Log::CountContaining("/NoReceiver has no receiver for SetNextStrikeTimer"), 4u);
}

// One second passes, then 30 s of frames at time scale 0 add nothing to game time. The last 1.25 s
// reach 2.25 s, so the first strike still falls at 2.
TEST_F(ThunderStormTest, APausedGameHasNoLightning) {
    storm->SetActive(true);
    Run(1);
    Time::SetTimeScale(0);
    Run(30);
    EXPECT_TRUE(first->requests.empty());

    Time::SetTimeScale(1);
    Run(1.25);
    EXPECT_EQ(first->requests, std::vector<double>{2});
}

// The storm goes off at 3 s and on again at 23 s, and the two-second wait then gives 25. Had the
// old rhythm run on, strikes at 12 and 22 would be in the list too.
TEST_F(ThunderStormTest, TheRhythmStartsAgainWhenTheStormIsSwitchedBackOn) {
    storm->SetActive(true);
    Run(3);
    storm->SetActive(false);
    Run(20);
    storm->SetActive(true);
    Run(2.5);

    EXPECT_EQ(first->requests, (std::vector<double>{2, 25}));
}

class LightningStrikeTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* lightning = GameObject::Create("Lightning");
    Light* flash = nullptr;
    GameObject* bolt = GameObject::Create("Bolt", &lightning->transform());
    AudioSource* thunder = nullptr;
    LightningStrike* strike = nullptr;

    // Activation comes last, so the strike component wakes with its references and delays set.
    // Nothing here darkens the flash or hides the bolt: the first test expects the component to
    // have done both by itself.
    void SetUp() override {
        lightning->SetActive(false);
        flash = lightning->AddComponent<Light>();
        thunder = lightning->AddComponent<AudioSource>();
        thunder->playOnAwake = false;
        strike = lightning->AddComponent<LightningStrike>();
        strike->flash = flash;
        strike->bolt = bolt;
        strike->thunder = thunder;
        strike->minDelay = 1;
        strike->maxDelay = 3;
        strike->flashDuration = 0.5f;
        lightning->SetActive(true);
    }
    void Run(double seconds) {
        // Twenty frames a second, so a strike can show up to one frame, 0.05 s, after its due
        // time. The limits in the tests allow for that.
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) engine.RunFrame(0.05);
    }
    // Needs flash and bolt together, so a strike that shows just one of them never counts as lit.
    bool Lit() const { return flash->enabled() && bolt->activeSelf(); }
};

// The 100 frames cover 5 s, well past the latest end at about 3.6 s: a delay of up to 3 s, a flash
// of 0.5 s and some frame rounding. The value -1 marks a moment not seen yet, so each time is
// noted once.
TEST_F(LightningStrikeTest, StrikesOnceWithinItsDelayAndGoesDarkAgain) {
    EXPECT_FALSE(flash->enabled());
    EXPECT_FALSE(bolt->activeSelf());

    strike->SetNextStrikeTimer();
    double litAt = -1;
    double darkAt = -1;
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame(0.05);
        if (Lit() && litAt < 0) litAt = Time::time();
        if (!Lit() && litAt >= 0 && darkAt < 0) darkAt = Time::time();
    }

    EXPECT_GE(litAt, 1.0);
    EXPECT_LE(litAt, 3.05);
    EXPECT_NEAR(darkAt - litAt, 0.5, 0.051);
    EXPECT_EQ(strike->strikes, 1);
}

TEST_F(LightningStrikeTest, ANewRequestReplacesTheWaitingOne) {
    // Equal limits take the chance out of the delay. The first request would strike at 2 s, and
    // the second, made at 1.5 s, moves that to 3.5 s. At 2.5 s there must be no strike, and at
    // 3.55 s exactly one.
    strike->minDelay = strike->maxDelay = 2;
    strike->SetNextStrikeTimer();
    Run(1.5);
    strike->SetNextStrikeTimer();
    Run(1);
    EXPECT_EQ(strike->strikes, 0);
    Run(1.05);
    EXPECT_EQ(strike->strikes, 1);
}

TEST_F(LightningStrikeTest, NoStrikeWhilePaused) {
    strike->SetNextStrikeTimer();
    Time::SetTimeScale(0);
    Run(10);
    EXPECT_EQ(strike->strikes, 0);
    Time::SetTimeScale(1);
    // Slightly more than the longest delay of 3 s, so the strike must have come whatever delay was
    // drawn.
    Run(3.1);
    EXPECT_EQ(strike->strikes, 1);
}

} // namespace
