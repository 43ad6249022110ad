// What the renderer will draw, simulated and set headless: particle systems, lines, lights, the
// scene-wide render settings and skies from scene data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/MeshFilter.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SceneRenderSettings.h"
#include "Platform/Render/SkyMaterial.h"
#include "Platform/Render/TerrainSettings.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;

constexpr double frame = 1.0 / 60.0;

struct TempFolder {
    fs::path root;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "scene-state-XXXXXX").string();
        if (mkdtemp(pattern.data())) root = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream file(root / relative);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

class SceneStateTest : public ::testing::Test {
protected:
    TempFolder assets;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        Engine::Options options;
        options.assetRoot = assets.root.string();
        engine = std::make_unique<Engine>(options);
        Log::Clear();
    }
    void TearDown() override { engine.reset(); }

    void RunSeconds(double seconds) {
        for (int i = 0, frames = static_cast<int>(seconds / frame + 0.5); i < frames; ++i) engine->RunFrame(frame);
    }

    /// A particle system set up before its object wakes, as scene data would.
    ParticleSystem& MakeParticles(const std::function<void(ParticleSystem&)>& configure, const char* name = "Effect") {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->startLifetime = 10;
        configure(*system);
        object->SetActive(true);
        return *system;
    }
};

// ---- particle systems ----

TEST_F(SceneStateTest, ParticlesAreEmittedAtTheirRateUpToTheMaximum) {
    struct Case {
        float rate;
        double seconds;
        int maxParticles;
        int expected;
    };
    const Case cases[] = {{20, 1, 1000, 20}, {20, 2, 1000, 40}, {7.5f, 2, 1000, 15}, {20, 2, 25, 25}, {0, 2, 1000, 0}};
    for (const Case& c : cases) {
        ParticleSystem& system = MakeParticles([&](ParticleSystem& s) {
            s.emission.rateOverTime = c.rate;
            s.maxParticles = c.maxParticles;
        });
        RunSeconds(c.seconds);
        EXPECT_EQ(system.particleCount(), c.expected)
            << c.rate << "/s for " << c.seconds << " s, max " << c.maxParticles;
        EXPECT_TRUE(system.isPlaying());
        system.gameObject().SetActive(false);  // clears it, and it stops taking time
        EXPECT_EQ(system.particleCount(), 0);
    }
}

TEST_F(SceneStateTest, BurstsFireAtTheirTimeInEachCycle) {
    ParticleSystem& system = MakeParticles([](ParticleSystem& s) {
        s.emission.rateOverTime = 0;
        s.emission.bursts = {{0.5f, 30, 3, 0.1f}};
        s.duration = 1;
        s.startLifetime = 0.5f;
    });
    RunSeconds(0.4);
    EXPECT_EQ(system.particleCount(), 0);
    RunSeconds(0.15);
    EXPECT_EQ(system.particleCount(), 30);
    RunSeconds(0.25);  // 0.8 s: all three cycles of the burst
    EXPECT_EQ(system.particleCount(), 90);
    RunSeconds(0.5);  // 1.3 s: the first burst has died, the next cycle has not reached its burst
    EXPECT_EQ(system.particleCount(), 0);
    RunSeconds(0.25);  // 1.55 s: the loop fires it again
    EXPECT_EQ(system.particleCount(), 30);
}

TEST_F(SceneStateTest, StopEndsEmissionWhileTheLiveParticlesPlayOut) {
    ParticleSystem& system = MakeParticles([](ParticleSystem& s) {
        s.emission.rateOverTime = 20;
        s.startLifetime = 1;
    });
    RunSeconds(2);
    const int live = system.particleCount();
    EXPECT_NEAR(live, 20, 1);

    system.Stop();
    EXPECT_FALSE(system.isPlaying());
    EXPECT_FALSE(system.isEmitting());
    EXPECT_FALSE(system.isStopped());  // particles still fly
    RunSeconds(0.5);
    EXPECT_GT(system.particleCount(), 0);
    EXPECT_LT(system.particleCount(), live);
    RunSeconds(0.55);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isStopped());

    system.Play();
    RunSeconds(1);
    EXPECT_NEAR(system.particleCount(), 20, 1);
    system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isStopped());
}

TEST_F(SceneStateTest, ClearRemovesTheParticlesAndEmissionCarriesOn) {
    ParticleSystem& system = MakeParticles([](ParticleSystem& s) { s.emission.rateOverTime = 10; });
    RunSeconds(1);
    system.Clear();
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isEmitting());
    RunSeconds(1);
    EXPECT_EQ(system.particleCount(), 10);
}

TEST_F(SceneStateTest, EmitMakesParticlesAtOnceEvenWhenNotPlaying) {
    ParticleSystem& system = MakeParticles([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startLifetime = 0.5f;
        s.maxParticles = 40;
        s.simulationSpace = ParticleSystemSimulationSpace::World;
    });
    system.transform().SetPosition({5, 0, 0});
    system.Emit(25);
    EXPECT_EQ(system.particleCount(), 25);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_NEAR(system.particles()[0].position.x, 5, 1.01f);  // born where the emitter is now (cone radius 1)
    system.Emit(25);
    EXPECT_EQ(system.particleCount(), 40);  // the pool is full
    RunSeconds(0.4);
    EXPECT_EQ(system.particleCount(), 40);
    RunSeconds(0.15);
    EXPECT_EQ(system.particleCount(), 0);  // they live their lifetime, and no emission follows
}

TEST_F(SceneStateTest, AOneShotEndsAfterItsDurationALoopKeepsGoing) {
    const auto setUp = [](bool looping) {
        return [looping](ParticleSystem& s) {
            s.duration = 1;
            s.looping = looping;
            s.startDelay = 0.25f;
            s.startLifetime = 0.5f;
            s.emission.rateOverTime = 20;
        };
    };
    ParticleSystem& once = MakeParticles(setUp(false), "Once");
    ParticleSystem& loop = MakeParticles(setUp(true), "Loop");
    RunSeconds(0.2);
    EXPECT_EQ(once.particleCount(), 0);  // still waiting for its start
    RunSeconds(1.1);                     // 1.3 s: the cycle (0.25 to 1.25 s) is over
    EXPECT_FALSE(once.isEmitting());
    EXPECT_TRUE(once.isPlaying());  // its last particles still live
    EXPECT_GT(once.particleCount(), 0);
    RunSeconds(0.5);
    EXPECT_EQ(once.particleCount(), 0);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(once.isStopped());

    RunSeconds(2);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(loop.isEmitting());
    EXPECT_NEAR(loop.particleCount(), 10, 1);
    EXPECT_LT(loop.time(), 1.0f);
}

TEST_F(SceneStateTest, ATimeScaleOfZeroFreezesParticlesAndPauseHoldsThem) {
    ParticleSystem& system = MakeParticles([](ParticleSystem& s) {
        s.emission.rateOverTime = 10;
        s.startSpeed = 3;
    });
    RunSeconds(1);
    const int count = system.particleCount();
    const Vector3 first = system.particles()[0].position;
    const float time = system.time();

    Time::SetTimeScale(0);
    RunSeconds(1);
    EXPECT_EQ(system.particleCount(), count);
    EXPECT_EQ(system.particles()[0].position, first);
    EXPECT_EQ(system.time(), time);
    Time::SetTimeScale(1);

    system.Pause();
    EXPECT_TRUE(system.isPaused());
    EXPECT_FALSE(system.isPlaying());
    RunSeconds(1);
    EXPECT_EQ(system.particleCount(), count);
    EXPECT_EQ(system.particles()[0].position, first);
    system.Play();  // resumes where it was, not a new cycle
    EXPECT_EQ(system.time(), time);
    RunSeconds(0.5);
    EXPECT_EQ(system.particleCount(), count + 5);
}

TEST_F(SceneStateTest, WorldParticlesStayWhereTheyWereBornLocalOnesFollowTheEmitter) {
    const auto still = [](ParticleSystemSimulationSpace space) {
        return [space](ParticleSystem& s) {
            s.playOnAwake = false;
            s.startSpeed = 0;
            s.shape.enabled = false;
            s.gravityModifier = 1;
            s.simulationSpace = space;
        };
    };
    ParticleSystem& world = MakeParticles(still(ParticleSystemSimulationSpace::World), "World");
    ParticleSystem& local = MakeParticles(still(ParticleSystemSimulationSpace::Local), "Local");
    for (ParticleSystem* system : {&world, &local}) {
        system->transform().SetPosition({0, 10, 0});
        system->Emit(1);
        system->transform().SetPosition({4, 10, 0});
    }
    RunSeconds(1);
    const auto worldPoint = [](const ParticleSystem& s) {
        return Vector3(s.SimulationToWorld() * Vector4(s.particles()[0].position, 1));
    };
    EXPECT_NEAR(worldPoint(world).x, 0, 1e-4f);
    EXPECT_NEAR(worldPoint(local).x, 4, 1e-4f);
    // A second of gravity: about 9.81 m/s down and some 5 m fallen (stepped per frame).
    EXPECT_NEAR(world.particles()[0].velocity.y, -9.81f, 0.01f);
    EXPECT_NEAR(worldPoint(world).y, 10 - 4.95f, 0.1f);
    EXPECT_NEAR(worldPoint(local).y, 10 - 4.95f, 0.1f);
}

TEST_F(SceneStateTest, TheSameSeedGivesTheSameParticles) {
    const auto run = [this] {
        engine.reset();
        engine = std::make_unique<Engine>();
        ParticleSystem& system = MakeParticles([](ParticleSystem& s) {
            s.emission.rateOverTime = 30;
            s.shape.shapeType = ParticleSystemShapeType::Sphere;
            s.shape.radius = 2;
        });
        RunSeconds(1);
        return std::vector<Particle>(system.particles().begin(), system.particles().end());
    };
    const std::vector<Particle> first = run(), second = run();
    ASSERT_EQ(first.size(), 30u);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, second[i].position) << i;
    EXPECT_NE(first[0].position, first[1].position);
}

TEST_F(SceneStateTest, PlayAndStopReachTheSystemsBelowAndWakingReplaysOnlyWithPlayOnAwake) {
    GameObject* root = GameObject::Create("Blood");
    root->SetActive(false);
    auto* parent = root->AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("Drops", &root->transform())->AddComponent<ParticleSystem>();
    for (ParticleSystem* s : {parent, child}) {
        s->playOnAwake = false;
        s->emission.rateOverTime = 10;
        s->startLifetime = 10;
    }
    root->SetActive(true);
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());

    child->playOnAwake = true;
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_EQ(child->time(), 0.0f);
}

// ---- lines ----

TEST_F(SceneStateTest, ALineKeepsItsPointsWidthsAndColours) {
    GameObject* object = GameObject::Create("Laser");
    auto* line = object->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(2, {0, 0, 10});
    EXPECT_EQ(line->GetPosition(1), Vectors::zero);
    line->SetPosition(3, {9, 9, 9});  // outside: ignored and logged
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(Log::CountContaining("SetPosition index 3 is outside the 3 points"), 1u);
    EXPECT_EQ(line->GetPosition(2), Vector3(0, 0, 10));

    line->SetWidth(1, 0);
    line->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    EXPECT_FLOAT_EQ(line->WidthAt(1), 0.5f);
    EXPECT_EQ(line->ColorAt(1), (Color{0.5f, 0, 0.5f, 0.5f}));

    const Vector3 two[] = {{0, 0, 0}, {0, 0, 5}};
    line->SetPositions(two);
    EXPECT_EQ(line->positionCount(), 2);
    object->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(line->WorldPosition(1), Vector3(0, 0, 5));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(1), Vector3(10, 0, 5));
}

// ---- scene data: render settings, skies, lights, lines, terrain, renderers, cameras ----

constexpr const char* litScene = R"({"objects": [
  {"name": "Lighting", "components": [{"type": "RenderSettings",
      "ambientLight": [0.1470588, 0.1250106, 0.0648789, 1], "fog": true, "fogColor": "#000000",
      "fogMode": "Exponential", "fogDensity": 0.0006, "skybox": "Dusk",
      "skies": [{"name": "Dusk", "zenithColor": "#203050", "horizonColor": [0.9, 0.5, 0.3], "stars": 0.3}]}]},
  {"name": "Sun", "rotation": [50, 30, 0],
   "components": [{"component": "Light", "type": "Directional", "intensity": 1.2}]},
  {"name": "Torch", "components": [{"component": "Light", "enabled": false, "type": "Spot", "color": "#FFEEDD",
      "intensity": 8, "range": 25, "spotAngle": 40, "shadows": true}]},
  {"name": "Sight", "components": [{"type": "LineRenderer", "positions": [[0, 1, 0], [0, 1, 50]],
      "startWidth": 0.05, "endWidth": 0.02, "startColor": "#FF0000", "useWorldSpace": false,
      "material": {"texture": "textures/Laser.png", "transparent": true}}]},
  {"name": "Env_Terrain", "components": [{"type": "Terrain", "size": [500, 60, 500],
      "detailObjectDistance": 40, "detailObjectDensity": 0.8, "treeDistance": 900, "treeBillboardDistance": 120}]},
  {"name": "Rock", "components": [{"type": "MeshFilter", "mesh": "Sphere"},
      {"type": "MeshRenderer", "castShadows": false,
       "material": {"color": [0.5, 0.4, 0.3, 1], "properties": [{"name": "_TintColor", "value": [1, 1, 1, 0.25]}]}}]},
  {"name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 0.5,
      "startColor": "#FFFFFF80", "gravityModifier": -0.1, "simulationSpace": "World", "maxParticles": 64,
      "emission": {"rateOverTime": 12, "bursts": [{"time": 0, "count": 8}]},
      "shape": {"shapeType": "Box", "boxSize": [1, 0.2, 1]}}]},
  {"name": "Scope", "components": [{"type": "Camera", "fieldOfView": 12, "clearFlags": "SolidColor",
      "backgroundColor": "#000000", "rect": [0.25, 0.25, 0.5, 0.5], "cullingMask": 32768}]}
]})";

TEST_F(SceneStateTest, SceneDataSetsTheSceneStateAndTheNextSceneStartsFromTheDefaults) {
    assets.Write("scenes/Lit.json", litScene);
    assets.Write("scenes/Plain.json", R"({"objects": [{"name": "Nothing"}]})");
    ASSERT_EQ(engine->scenes.LoadNow("Lit"), "");

    const RenderSettings& settings = RenderSettings::Current();
    EXPECT_EQ(settings.ambientLight, (Color{0.1470588f, 0.1250106f, 0.0648789f, 1}));
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogColor, (Color{0, 0, 0, 1}));
    EXPECT_EQ(settings.fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.0006f);
    ASSERT_NE(settings.skyboxMaterial(), nullptr);
    EXPECT_EQ(settings.skyboxMaterial()->name, "Dusk");
    EXPECT_FLOAT_EQ(settings.skyboxMaterial()->stars, 0.3f);
    EXPECT_FLOAT_EQ(settings.skyboxMaterial()->horizonColor.g, 0.5f);

    auto* torch = GameObject::Find("Torch")->GetComponent<Light>();
    EXPECT_EQ(torch->type, LightType::Spot);
    EXPECT_FALSE(torch->enabled());
    EXPECT_FLOAT_EQ(torch->intensity, 8);
    EXPECT_FLOAT_EQ(torch->range, 25);
    EXPECT_FLOAT_EQ(torch->spotAngle, 40);
    EXPECT_TRUE(torch->shadows);
    EXPECT_FLOAT_EQ(torch->finalColor().r, 8);
    EXPECT_EQ(GameObject::Find("Sun")->GetComponent<Light>()->type, LightType::Directional);

    auto* sight = GameObject::Find("Sight")->GetComponent<LineRenderer>();
    ASSERT_EQ(sight->positionCount(), 2);
    EXPECT_EQ(sight->GetPosition(1), Vector3(0, 1, 50));
    EXPECT_FALSE(sight->useWorldSpace);
    EXPECT_FLOAT_EQ(sight->endWidth, 0.02f);
    EXPECT_TRUE(sight->material.transparent);

    auto* terrain = GameObject::Find("Env_Terrain")->GetComponent<TerrainSettings>();
    EXPECT_FLOAT_EQ(terrain->detailObjectDistance, 40);
    EXPECT_FLOAT_EQ(terrain->treeBillboardDistance, 120);
    EXPECT_FLOAT_EQ(terrain->basemapDistance, 1000);  // not in the file: the default
    EXPECT_EQ(terrain->size, Vector3(500, 60, 500));

    GameObject* rock = GameObject::Find("Rock");
    EXPECT_EQ(rock->GetComponent<MeshFilter>()->mesh, "Sphere");
    auto* renderer = rock->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->material.GetColor("_Color"), (Color{0.5f, 0.4f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(renderer->material.GetColor("_TintColor").a, 0.25f);
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_EQ(rock->GetComponent<Renderer>(), renderer);

    auto* smoke = GameObject::Find("Smoke")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_EQ(smoke->shape.shapeType, ParticleSystemShapeType::Box);
    ASSERT_EQ(smoke->emission.bursts.size(), 1u);
    EXPECT_EQ(smoke->emission.bursts[0].count, 8);
    EXPECT_EQ(smoke->emission.bursts[0].cycles, 1);  // not in the file: the default
    EXPECT_NEAR(smoke->startColor.a, 128 / 255.0f, 1e-3f);
    smoke->Play();
    RunSeconds(0.5);
    EXPECT_EQ(smoke->particleCount(), 8 + 6);

    auto* scope = GameObject::Find("Scope")->GetComponent<Camera>();
    EXPECT_EQ(scope->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(scope->rect, Vector4(0.25f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(scope->cullingMask, 1 << 15);

    // The game changes the settings at run time; the next scene starts from the defaults again.
    RenderSettings::Current().fogDensity = 0.5f;
    ASSERT_EQ(engine->scenes.LoadNow("Plain"), "");
    const RenderSettings defaults;
    EXPECT_FALSE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::Current().ambientLight, defaults.ambientLight);
    EXPECT_EQ(RenderSettings::Current().fogDensity, defaults.fogDensity);
    EXPECT_EQ(RenderSettings::Current().skybox, "Day");
    EXPECT_NE(SkyMaterial::Find("Dusk"), nullptr);  // skies are assets: the library keeps them
}

TEST_F(SceneStateTest, ASceneNamingAnUnknownSkyLoadsWithAWarningAndNoSky) {
    assets.Write("scenes/Odd.json",
                 R"({"objects": [{"name": "Lighting", "components": [{"type": "RenderSettings", "skybox": "Dya"}]}]})");
    ASSERT_EQ(engine->scenes.LoadNow("Odd"), "");
    EXPECT_EQ(RenderSettings::Current().skyboxMaterial(), nullptr);
    EXPECT_EQ(Log::CountContaining("RENDER: /Lighting: no sky material named 'Dya'"), 1u);
}

TEST_F(SceneStateTest, SkyMaterialsAreFoundByNameAndTheirParametersSetByShaderName) {
    for (const char* name : {"Day", "Night", "Cloudy", "Storm", "Snow"})
        EXPECT_NE(SkyMaterial::Find(name), nullptr) << name;
    EXPECT_EQ(SkyMaterial::Find("night"), SkyMaterial::Find("Night"));
    EXPECT_EQ(SkyMaterial::Find("Sunset"), nullptr);
    EXPECT_GT(SkyMaterial::Find("Night")->stars, SkyMaterial::Find("Day")->stars);
    EXPECT_GT(SkyMaterial::Find("Storm")->cloudiness, SkyMaterial::Find("Day")->cloudiness);

    SkyMaterial* night = SkyMaterial::Find("Night");
    RenderSettings::Current().skybox = "Night";
    EXPECT_EQ(RenderSettings::Current().skyboxMaterial(), night);
    EXPECT_TRUE(night->SetFloat("_Rotation", 12));
    EXPECT_FLOAT_EQ(night->rotation, 12);
    EXPECT_FALSE(night->SetFloat("_Wobble", 1));
    EXPECT_TRUE(night->SetColor("_HorizonColor", {1, 0, 0, 1}));
    EXPECT_EQ(night->GetColor("_HorizonColor"), (Color{1, 0, 0, 1}));

    SkyMaterial brighter = *night;
    brighter.exposure = 2;
    EXPECT_EQ(&SkyMaterial::Define(brighter), night);  // same name: retuned in place
    EXPECT_FLOAT_EQ(night->exposure, 2);
    EXPECT_EQ(SkyMaterial::Names().size(), 5u);

    // Another engine starts from the built-in skies.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_FLOAT_EQ(SkyMaterial::Find("Night")->rotation, 0);
}

} // namespace
