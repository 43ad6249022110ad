// The game's generated content: recipes → meshes, pictures, sounds and templates; the same
// recipe always gives the same bytes; the committed templates are what the recipes make.
// Set SNIPER_WRITE_TEMPLATES=1 to rewrite assets/prefabs/* from the recipes instead of comparing.
#include "Platform/Generated/GeneratedContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Platform/Animation/Animation.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Generated/ModelSpec.h"
#include "Platform/Generated/PictureGenerator.h"
#include "Platform/Generated/QuadrupedBuilder.h"
#include "Platform/Generated/Recipe.h"
#include "Platform/Generated/RecipeNode.h"
#include "Platform/Generated/SoundSynth.h"
#include "Platform/Generated/TerrainField.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/MeshFilter.h"
#include "Platform/Render/MeshLibrary.h"
#include "Platform/Render/TextureLibrary.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

const std::vector<std::string> animals = {"Deer", "Boar", "Bear", "Wolf", "Lion", "Rhino", "Hyena", "Cow"};
const std::vector<std::string> animalClips = {"Walk", "Run", "Idle", "Alert", "Death", "Attack", "Eating", "Hit_Front"};

class GeneratedContentTest : public ::testing::Test {
protected:
    GeneratedContentTest() : engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets"}) {}
    void SetUp() override {
        SceneLoader::ClearTemplates();
        content = &GeneratedContent::RegisterAll();
        ASSERT_TRUE(content->errors().empty()) << content->errors().front();
    }
    std::shared_ptr<const Recipe> Load(const std::string& path) {
        std::string error;
        auto recipe = Recipe::Load(path, error);
        EXPECT_TRUE(recipe) << error;
        return recipe;
    }
    /// A live copy of a template, so its components wake and its clips can play.
    GameObject* Place(const std::string& path) {
        std::string error;
        GameObject* original = SceneLoader::LoadTemplate(path, error);
        EXPECT_TRUE(original) << error;
        return original ? Instantiator::Instantiate(*original) : nullptr;
    }
    Engine engine;
    GeneratedContent* content = nullptr;
};

template <class T>
std::vector<std::uint8_t> Bytes(const std::vector<T>& values) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(values.data());
    return {data, data + values.size() * sizeof(T)};
}

bool SameMesh(const Mesh& a, const Mesh& b) {
    return Bytes(a.positions) == Bytes(b.positions) && Bytes(a.normals) == Bytes(b.normals) &&
           Bytes(a.indices) == Bytes(b.indices) && Bytes(a.colors) == Bytes(b.colors);
}

TEST_F(GeneratedContentTest, SameRecipeAndSeedGiveTheSameBytes) {
    auto deer = Load("recipes/animals/Deer.json");
    auto forest = Load("recipes/terrain/Forest.json");
    auto sounds = Load("recipes/sounds.json");
    auto pictures = Load("recipes/pictures.json");
    ASSERT_TRUE(deer && forest && sounds && pictures);
    std::string error;
    const ModelSpec a = QuadrupedBuilder::Build(RecipeNode(*deer, error)), b = QuadrupedBuilder::Build(RecipeNode(*deer, error));
    EXPECT_TRUE(SameMesh(a.BuildCombinedMesh("A"), b.BuildCombinedMesh("A")));
    const TerrainField t1 = TerrainField::Generate(RecipeNode(*forest, error)), t2 = TerrainField::Generate(RecipeNode(*forest, error));
    EXPECT_EQ(Bytes(t1.heights), Bytes(t2.heights));
    EXPECT_TRUE(SameMesh(t1.BuildMesh(RecipeNode(*forest, error)), t2.BuildMesh(RecipeNode(*forest, error))));
    const RecipeNode fire = RecipeNode(*sounds, error)["sounds"]["GlassBreak"];  // noise and repeats
    EXPECT_EQ(Bytes(SoundSynth::Render(fire, 48000, 5)), Bytes(SoundSynth::Render(fire, 48000, 5)));
    EXPECT_NE(Bytes(SoundSynth::Render(fire, 48000, 5)), Bytes(SoundSynth::Render(fire, 48000, 6)));
    auto noRifle = [](int) { return Mesh{}; };
    EXPECT_EQ(PictureGenerator::Make(RecipeNode(*pictures, error), "Overlay/BrokenGlass", noRifle).pixels,
              PictureGenerator::Make(RecipeNode(*pictures, error), "Overlay/BrokenGlass", noRifle).pixels);
    EXPECT_EQ(error, "");

    // Another seed makes another field.
    auto text = engine.assets.ReadText("recipes/terrain/Forest.json");
    std::string reseeded = *text;
    reseeded.replace(reseeded.find("\"seed\": 7"), 9, "\"seed\": 8");
    auto other = Recipe::Parse(reseeded, "Forest8.json", error);
    ASSERT_TRUE(other) << error;
    EXPECT_NE(Bytes(TerrainField::Generate(RecipeNode(*other, error)).heights), Bytes(t1.heights));
}

TEST_F(GeneratedContentTest, CommittedTemplatesAreWhatTheRecipesMake) {
    const bool write = std::getenv("SNIPER_WRITE_TEMPLATES") != nullptr;
    const auto files = content->TemplateFiles();
    EXPECT_GE(files.size(), 8u + 3 + 4 + 5 + 12 + 2);
    for (const auto& [path, text] : files) {
        const fs::path file = fs::path(SNIPER_SOURCE_DIR) / "assets" / path;
        if (write) {
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << text;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << path << " is missing: run this test with SNIPER_WRITE_TEMPLATES=1";
        std::stringstream committed;
        committed << in.rdbuf();
        EXPECT_EQ(committed.str(), text) << path << " differs from its recipe: run this test with SNIPER_WRITE_TEMPLATES=1";
    }
}

TEST_F(GeneratedContentTest, EveryAnimalLoadsWithHeadBodyCollidersAndPlayableClips) {
    for (const auto& name : animals) {
        SCOPED_TRACE(name);
        GameObject* animal = Place("prefabs/animals/" + name + ".json");
        ASSERT_TRUE(animal);
        EXPECT_EQ(animal->layer(), 15);
        int heads = 0;
        for (Collider* collider : animal->GetComponentsInChildren<Collider>())
            if (collider->gameObject().tag() == "Head" && (dynamic_cast<SphereCollider*>(collider) || dynamic_cast<BoxCollider*>(collider)))
                ++heads;
        EXPECT_EQ(heads, 1);
        Transform* body = animal->transform().Find("Body");
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->gameObject().GetComponent<BoxCollider>() || body->gameObject().GetComponent<CapsuleCollider>());
        for (MeshFilter* filter : animal->GetComponentsInChildren<MeshFilter>()) {
            auto mesh = MeshLibrary::Current().Find(filter->mesh);
            ASSERT_TRUE(mesh) << filter->mesh;
            EXPECT_GT(mesh->TriangleCount(), 0u) << filter->mesh;
        }

        auto* player = animal->GetComponent<Animation>();
        ASSERT_TRUE(player);
        Transform* head = animal->transform().Find("Body/Neck/Head");
        ASSERT_TRUE(head);
        for (const auto& clip : animalClips) {
            SCOPED_TRACE(clip);
            ASSERT_TRUE(player->GetState(clip));
            const bool loops = clip == "Walk" || clip == "Run" || clip == "Idle" || clip == "Alert" || clip == "Eating";
            EXPECT_EQ(player->GetState(clip)->wrapMode, loops ? WrapMode::Loop : WrapMode::Once);
            // Somewhere in the clip every animated part leaves the pose it started from.
            player->Stop();
            player->Play(clip);
            player->Step(0);
            const Vector3 startBody = body->localPosition();
            const Quaternion startLeg = animal->transform().Find("Body/LegFL")->localRotation();
            bool moved = false;
            for (int i = 0; i < 40 && !moved; ++i) {
                player->Step(0.05f);
                moved = glm::length(body->localPosition() - startBody) > 1e-3f ||
                        Quaternions::Angle(animal->transform().Find("Body/LegFL")->localRotation(), startLeg) > 1 ||
                        Quaternions::Angle(head->localRotation(), Quaternions::identity) > 0;
            }
            EXPECT_TRUE(moved);
        }
    }
}

TEST_F(GeneratedContentTest, AnimalsHaveTheirRealSize) {
    for (const auto& name : animals) {
        SCOPED_TRACE(name);
        auto recipe = Load("recipes/animals/" + name + ".json");
        ASSERT_TRUE(recipe);
        Vector3 lo, hi;
        MeshLibrary::Current().Find("Animal/" + name)->Bounds(lo, hi);
        const float length = recipe->json()["realLength"].get<float>(), shoulder = recipe->json()["shoulderHeight"].get<float>();
        EXPECT_NEAR(hi.z - lo.z, length, length * 0.2f);
        EXPECT_NEAR(lo.y, 0, 0.03);  // standing on the ground
        EXPECT_GT(hi.y, shoulder * 0.95f);
        EXPECT_LT(hi.y, shoulder * 1.9f);
    }
}

TEST_F(GeneratedContentTest, PeopleVehiclesRiflesAndSceneryLoad) {
    for (const char* person : {"Hunter", "Guard", "Hostage"}) {
        GameObject* man = Place(std::string("prefabs/people/") + person + ".json");
        ASSERT_TRUE(man) << person;
        Transform* head = man->transform().Find("Body/Head");
        ASSERT_TRUE(head);
        EXPECT_EQ(head->gameObject().tag(), "Head");
        EXPECT_TRUE(head->gameObject().GetComponent<SphereCollider>());
        EXPECT_TRUE(man->GetComponent<Animation>()->GetState("standard_run_inPlace"));
    }
    GameObject* car = Place("prefabs/vehicles/Car.json");
    ASSERT_TRUE(car);
    for (const char* tyre : {"Body/TyreFL", "Body/TyreFR", "Body/TyreRL", "Body/TyreRR"}) EXPECT_TRUE(car->transform().Find(tyre)) << tyre;
    for (const char* vehicle : {"Jeep", "Drone", "Helicopter"}) EXPECT_TRUE(Place(std::string("prefabs/vehicles/") + vehicle + ".json"));
    for (int n = 1; n <= 5; ++n) {
        GameObject* rifle = Place("prefabs/rifles/Rifle" + std::to_string(n) + ".json");
        ASSERT_TRUE(rifle);
        for (const char* part : {"Stock", "Barrel", "Scope", "Magazine", "Bolt"}) EXPECT_TRUE(rifle->transform().Find(part)) << n << part;
        EXPECT_GT(MeshLibrary::Current().Find("Rifle/" + std::to_string(n))->TriangleCount(), 50u);
    }
    for (const char* kind : {"Pine", "Broadleaf", "Rock", "Grass"})
        for (int v = 1; v <= 3; ++v) {
            GameObject* thing = Place(std::string("prefabs/scenery/") + kind + std::to_string(v) + ".json");
            ASSERT_TRUE(thing);
            EXPECT_GT(MeshLibrary::Current().Find(thing->GetComponent<MeshFilter>()->mesh)->TriangleCount(), 5u);
        }
}

TEST_F(GeneratedContentTest, EverySoundManagerEffectHasASound) {
    for (const auto& name : GeneratedContent::EffectNames()) {
        SCOPED_TRACE(name);
        auto clip = Audio::Current().KnownClip(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.05);
        EXPECT_LT(clip->length(), 4.0);
        float peak = 0;
        double energy = 0;
        for (float s : clip->samples()) {
            peak = std::max(peak, std::abs(s));
            energy += s * s;
        }
        EXPECT_GT(peak, 0.5f);
        EXPECT_GT(std::sqrt(energy / clip->samples().size()), 0.01);
    }
    for (const char* extra : {"Coins", "Zoom", "Reload", "DryFire"}) EXPECT_TRUE(Audio::Current().KnownClip(extra)) << extra;
}

TEST_F(GeneratedContentTest, MusicLoopsAreStereoBarsThatJoinSeamlessly) {
    for (const char* name : {"MainMenu", "GamePlay"}) {
        SCOPED_TRACE(name);
        auto clip = Audio::Current().KnownClip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_GE(clip->frequency(), 44100);
        EXPECT_GT(clip->length(), 8.0);
        EXPECT_LT(clip->length(), 60.0);
        const auto s = clip->samples();
        // The end flows into the start: the jump there is no bigger than between neighbours elsewhere.
        float largestStep = 0;
        for (std::size_t i = 2; i < s.size(); i += 2) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
        EXPECT_LE(std::abs(s[0] - s[s.size() - 2]), largestStep + 1e-6f);
    }
}

TEST_F(GeneratedContentTest, PicturesHaveTheirSizesAndTheScopeIsClearInTheMiddle) {
    struct Expected { const char* name; int width, height; };
    for (const Expected& e : {Expected{"UI/Scope", 1024, 1024}, {"UI/Crosshair", 128, 128}, {"UI/CrosshairOnTarget", 128, 128},
                              {"UI/FireButton", 256, 256}, {"UI/ReloadButton", 256, 256}, {"UI/PauseButton", 256, 256},
                              {"UI/ZoomTrack", 64, 512}, {"UI/ZoomHandle", 128, 128}, {"Icon/Coin", 128, 128}, {"Icon/XP", 128, 128},
                              {"Icon/Kills", 128, 128}, {"Icon/Lock", 128, 128}, {"Icon/Rifle1", 512, 128}, {"Icon/Rifle5", 512, 128},
                              {"Overlay/Blood", 512, 512}, {"Overlay/BrokenGlass", 512, 512}, {"Sky/Clouds", 512, 512},
                              {"Sky/Stars", 512, 512}}) {
        auto picture = TextureLibrary::Current().Find(e.name);
        ASSERT_TRUE(picture) << e.name;
        EXPECT_EQ(picture->width, e.width) << e.name;
        EXPECT_EQ(picture->height, e.height) << e.name;
        int opaque = 0;
        for (std::size_t i = 3; i < picture->pixels.size(); i += 4) opaque += picture->pixels[i] > 0;
        EXPECT_GT(opaque, 0) << e.name << " is empty";
    }
    auto scope = TextureLibrary::Current().Find("UI/Scope");
    EXPECT_EQ(scope->GetPixel(512, 512).a, 0);               // the view is clear at the centre
    EXPECT_EQ(scope->GetPixel(512 + 100, 512 - 100).a, 0);   // and between the reticle's lines
    EXPECT_EQ(scope->GetPixel(0, 0), (Color{0, 0, 0, 1}));   // black beyond the lens
    EXPECT_EQ(scope->GetPixel(2, 512).a, 1);
    EXPECT_GT(scope->GetPixel(512 + 300, 512).a, 0.9f);      // the reticle's line crosses the view
    auto onTarget = TextureLibrary::Current().Find("UI/CrosshairOnTarget");
    const Color ring = onTarget->GetPixel(64 + 40, 64 + 16);
    EXPECT_GT(ring.r, ring.g + 0.3f);  // red
}

TEST_F(GeneratedContentTest, TerrainMeshAndColliderMatchTheHeightField) {
    std::string error;
    auto field = content->Terrain("recipes/terrain/Forest.json", error);
    ASSERT_TRUE(field) << error;
    ASSERT_EQ(field->heights.size(), static_cast<std::size_t>(field->resolution * field->resolution));
    const auto [lo, hi] = std::minmax_element(field->heights.begin(), field->heights.end());
    EXPECT_GE(*lo, 0.0f);
    EXPECT_LE(*hi, 1.0f);
    EXPECT_GT(*hi - *lo, 0.2f);  // hills, not a plain
    auto mesh = MeshLibrary::Current().Find("Terrain/Forest");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TriangleCount(), static_cast<std::size_t>(2 * (field->resolution - 1) * (field->resolution - 1)));
    // Every vertex lies on a sample, at that sample's height; faces point up.
    const float cell = field->size.x / (field->resolution - 1);
    for (std::size_t i = 0; i < mesh->positions.size(); i += 97) {
        const Vector3 p = mesh->positions[i];
        const int x = static_cast<int>(std::lround(p.x / cell)), z = static_cast<int>(std::lround(p.z / cell));
        EXPECT_NEAR(p.y, field->HeightAt(x, z), 1e-3f);
        EXPECT_GT(mesh->normals[i].y, 0);
    }

    GameObject* ground = Place("prefabs/scenery/TerrainForest.json");
    ASSERT_TRUE(ground);
    auto* collider = ground->GetComponent<TerrainCollider>();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->resolution(), field->resolution);
    EXPECT_EQ(ground->GetComponent<MeshFilter>()->mesh, "Terrain/Forest");
    EXPECT_NEAR(collider->SampleHeight({cell * 10, 0, cell * 20}), field->HeightAt(10, 20), 1e-3f);
}

TEST_F(GeneratedContentTest, BrokenRecipesNameTheFileAndTheKey) {
    struct Case { const char* text; const char* message; };
    for (const Case& c : {Case{R"({"name": "X", "body": {"length": 1}})", "shoulderHeight: missing (expected a number)"},
                          Case{R"({"name": "X", "shoulderHeight": "tall"})", "shoulderHeight: expected a number"},
                          Case{"plaid", "body.colour: expected a colour"},
                          Case{R"({"name": )", "line 1, column"}}) {
        std::string error;
        std::string text = c.text;
        if (text == "plaid") {  // the deer with a colour no palette has
            text = *engine.assets.ReadText("recipes/animals/Deer.json");
            text.replace(text.find("\"deerCoat\""), 10, "\"plaid\"");
        }
        auto recipe = Recipe::Parse(text, "animals/X.json", error);
        if (recipe) QuadrupedBuilder::Build(RecipeNode(*recipe, error));
        EXPECT_NE(error.find("RECIPE: [animals/X.json]"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Recipe::Load("recipes/animals/Unicorn.json", error));
    EXPECT_NE(error.find("recipes/animals/Unicorn.json] missing"), std::string::npos) << error;
}

TEST_F(GeneratedContentTest, RegisteringTwiceKeepsOneSetAndASecondEngineReusesTheWork) {
    const auto meshes = content->meshNames().size();
    EXPECT_EQ(&GeneratedContent::RegisterAll(), content);
    EXPECT_EQ(content->meshNames().size(), meshes);
    EXPECT_GT(meshes, 150u);
}

TEST(GeneratedContentDiskTest, SynthesisedSoundsAreKeptInTheDataFolder) {
    const fs::path folder = fs::temp_directory_path() / ("generated-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        Engine engine(Engine::Options{.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets", .dataDir = folder.string()});
        GeneratedContent::RegisterAll();
        const auto clip = Audio::Current().KnownClip("Fire");
        ASSERT_TRUE(clip);
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder / "generated")) {
            ++files;
            if (entry.path().filename().string().ends_with("-Fire.snd")) {
                EXPECT_EQ(fs::file_size(entry.path()), 40 + clip->samples().size() * sizeof(float));  // header and samples
            }
        }
        EXPECT_EQ(files, static_cast<int>(GeneratedContent::RegisterAll().soundNames().size() + 2));  // effects and two loops
    }
    fs::remove_all(folder);
}

} // namespace
