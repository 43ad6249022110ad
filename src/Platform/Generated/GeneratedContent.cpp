#include "Platform/Generated/GeneratedContent.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/AssetNames.h"
#include "Platform/Core/DataFolder.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Generated/FigureBuilder.h"
#include "Platform/Generated/ModelSpec.h"
#include "Platform/Generated/ModelTemplate.h"
#include "Platform/Generated/MusicSynth.h"
#include "Platform/Generated/PartsRecipe.h"
#include "Platform/Generated/PictureGenerator.h"
#include "Platform/Generated/QuadrupedBuilder.h"
#include "Platform/Generated/Recipe.h"
#include "Platform/Generated/RecipeNode.h"
#include "Platform/Generated/RecipeRandom.h"
#include "Platform/Generated/SceneryBuilder.h"
#include "Platform/Generated/SoundCacheFile.h"
#include "Platform/Generated/SoundSynth.h"
#include "Platform/Generated/TerrainField.h"
#include "Platform/Render/MeshLibrary.h"
#include "Platform/Render/TextureLibrary.h"

namespace Platform {
namespace {

constexpr std::string_view indexFile = "recipes/index.json";

/// Output made once per process, by the hash of the recipe that made it and the output's name.
template <class T>
class ProcessCache {
public:
    // The name is part of the key because one recipe yields many outputs under the same hash.
    // There is no lock, so calls must not overlap between threads.
    template <class Make>
    std::shared_ptr<const T> Get(std::uint64_t hash, const std::string& name, Make&& make) {
        auto key = std::make_pair(hash, name);
        if (auto it = items_.find(key); it != items_.end()) return it->second;
        // The entry is stored only after make returns, so an exception leaves no half-made item
        // behind. The shared pointer lets callers hold the result independently of the map.
        auto made = std::make_shared<const T>(make());
        items_.emplace(std::move(key), made);
        return made;
    }

private:
    std::map<std::pair<std::uint64_t, std::string>, std::shared_ptr<const T>> items_;
};

// The caches are function-local statics rather than members, so they are built on first use and
// outlive any single engine.
ProcessCache<Mesh>& MeshCache() {
    static ProcessCache<Mesh> cache;
    return cache;
}
ProcessCache<Texture>& PictureCache() {
    static ProcessCache<Texture> cache;
    return cache;
}
ProcessCache<std::vector<float>>& SoundCache() {
    static ProcessCache<std::vector<float>> cache;
    return cache;
}
ProcessCache<TerrainField>& TerrainCache() {
    static ProcessCache<TerrainField> cache;
    return cache;
}

/// Where samples are kept on disk under the data folder: "generated/<hash>-<name>.snd"; empty
/// without a data folder (tests). The hash covers the recipe and the palette: a retuned recipe misses.
std::filesystem::path CacheFile(std::uint64_t hash, const std::string& name) {
    const std::string& dataDir = Engine::Current().options().dataDir;
    if (dataDir.empty()) return {};
    char key[32];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    std::string fileName = name;
    for (char& c : fileName)
        if (c == '/') c = '_';
    return std::filesystem::path(dataDir) / DataFolder::generatedFolder / (std::string(key) + "-" + fileName + ".snd");
}

/// Synthesised samples, made once per process and kept on disk, so a second start skips the work. A
/// kept file that is damaged is made again (and replaced) with one line naming it.
std::shared_ptr<const std::vector<float>> CachedSamples(std::uint64_t hash, const std::string& name, int rate, int channels,
                                                        const std::function<std::vector<float>()>& make) {
    const std::filesystem::path file = CacheFile(hash, name);
    static std::set<std::filesystem::path> cleaned;  // once per folder and process
    if (!file.empty() && cleaned.insert(file.parent_path()).second) SoundCacheFile::RemoveLeftovers(file.parent_path());
    bool made = false;
    auto samples = SoundCache().Get(hash, name, [&] {
        if (!file.empty()) {
            std::string problem;
            if (auto kept = SoundCacheFile::Read(file, rate, channels, problem)) return std::move(*kept);
            if (!problem.empty()) Log::Warn("SOUND: [" + file.string() + "] " + problem + "; made it again");
        }
        made = true;
        return make();
    });
    std::error_code ignored;
    if (!file.empty() && (made || !std::filesystem::exists(file, ignored))) SoundCacheFile::Write(file, *samples, rate, channels);
    return samples;
}

// Accepts either one string or a list under the key. In a list, an entry that is not a string is
// reported through error and skipped, while the remaining paths are still returned.
std::vector<std::string> Paths(const Recipe& index, const char* key, std::string& error) {
    std::vector<std::string> paths;
    RecipeNode root(index, error);
    if (root.json().contains(key) && root.json()[key].is_string()) return {root.Text(key)};
    for (const auto& item : root.Items(key)) {
        if (!item.json().is_string()) item.Fail("", "expected a recipe path");
        else paths.push_back(item.json().get<std::string>());
    }
    return paths;
}

} // namespace

// The two lists run in parallel: entry i of hashes belongs to entry i of all. Whatever adds to one
// must add to the other, or mesh generators would look up the wrong hash.
struct GeneratedContent::Models {
    std::vector<ModelSpec> all;
    std::vector<std::uint64_t> hashes;
};

GeneratedContent::GeneratedContent() : models_(std::make_unique<Models>()) {}
// Defined here, where Models is a complete type, because unique_ptr needs that to delete it.
GeneratedContent::~GeneratedContent() = default;

// May be called repeatedly: the flag makes later calls on the same engine return the content
// already registered.
GeneratedContent& GeneratedContent::RegisterAll() {
    auto& content = Engine::Current().System<GeneratedContent>();
    if (!content.registered_) content.Register();
    return content;
}

const std::vector<std::string>& GeneratedContent::EffectNames() {
    static const std::vector<std::string> names = {
        "ButtonClick", "LevelFail", "LevelComplete", "Scratch", "Alert", "HeadShot", "BodyShot", "GlassBreak",
        "DialogBox", "Fire", "SlowMo", "Stamp", "CowHit", "Tiger_LionHit", "DeerHit", "Whoosh", "Bear", "Deer",
        "Dino", "Wolf", "Lion", "Rhino", "Hynea"};
    return names;
}

const std::vector<ModelSpec>& GeneratedContent::models() const { return models_->all; }

// Linear search in registration order, so the first of two equal names wins; null if none matches.
// The pointer goes into a growing vector, so do not keep it across further registration.
const ModelSpec* GeneratedContent::Model(std::string_view name) const {
    for (const auto& model : models_->all)
        if (model.name == name) return &model;
    return nullptr;
}

void GeneratedContent::Fail(std::string error) {
    // Several outputs of one recipe (the pictures of one section) meet the same fault: one line says it.
    if (std::find(errors_.begin(), errors_.end(), error) != errors_.end()) return;
    Log::Warn(error);
    errors_.push_back(std::move(error));
}

void GeneratedContent::Register() {
    registered_ = true;
    std::string error;
    const auto index = Recipe::Load(indexFile, error);
    if (!index) return Fail(error);
    auto each = [&](const char* key, auto&& registerOne) {
        std::string listError;
        for (const auto& path : Paths(*index, key, listError)) registerOne(path);
        if (!listError.empty()) Fail(listError);
    };
    auto model = [&](auto build) {
        return [this, build](const std::string& path) {
            std::string loadError;
            const auto recipe = Recipe::Load(path, loadError);
            if (!recipe) return Fail(loadError);
            std::string readError;
            ModelSpec spec = build(RecipeNode(*recipe, readError));
            if (!readError.empty()) return Fail(readError);
            RegisterModel(std::move(spec), recipe->hash());
        };
    };
    each("animals", model([](const RecipeNode& r) { return QuadrupedBuilder::Build(r); }));
    each("vehicles", model([](const RecipeNode& r) { return PartsRecipe::Read(r); }));
    each("rifles", model([](const RecipeNode& r) { return PartsRecipe::Read(r); }));
    each("props", model([](const RecipeNode& r) { return PartsRecipe::Read(r); }));
    each("people", [this](const std::string& path) {
        std::string loadError;
        const auto recipe = Recipe::Load(path, loadError);
        if (!recipe) return Fail(loadError);
        std::string readError;
        const RecipeNode root(*recipe, readError);
        for (const auto& variant : FigureBuilder::Variants(root)) RegisterModel(FigureBuilder::Build(root, variant), recipe->hash());
        if (!readError.empty()) Fail(readError);
    });
    each("scenery", [this](const std::string& path) { RegisterScenery(path); });
    each("terrains", [this](const std::string& path) { RegisterTerrain(path); });
    each("pictures", [this](const std::string& path) { RegisterPictures(path); });
    each("sounds", [this](const std::string& path) { RegisterSounds(path); });
    each("music", [this](const std::string& path) { RegisterMusic(path); });
    // Everything scene data may name now exists: from here on the loader refuses a name none of
    // the libraries knows.
    auto& names = AssetNames::Current();
    names.SetCatalogue(AssetKind::Mesh, [](std::string_view name) { return MeshLibrary::Current().Has(name); });
    names.SetCatalogue(AssetKind::Picture, [](std::string_view name) { return TextureLibrary::Current().Has(name); });
    names.SetCatalogue(AssetKind::Sound, [](std::string_view name) { return Audio::Current().Provides(name); });
}

// Stores the spec and its hash, then registers one mesh generator for each piece that has shapes.
// The generators capture this, so the object must outlive their use.
void GeneratedContent::RegisterModel(ModelSpec spec, std::uint64_t hash) {
    models_->all.push_back(std::move(spec));
    models_->hashes.push_back(hash);
    // Capture the index, not the reference below: a later push_back may move the vector's elements
    // and leave a stored reference dangling.
    const std::size_t at = models_->all.size() - 1;
    const ModelSpec& model = models_->all[at];
    auto& meshes = MeshLibrary::Current();
    // Generators find their model again by index: the list only grows while this engine lives.
    auto add = [&](const std::string& name, int part) {
        meshNames_.push_back(name);
        meshes.RegisterGenerator(name, [this, at, part, name]() {
            const ModelSpec& m = models_->all[at];
            return *MeshCache().Get(models_->hashes[at], name, [&] { return m.BuildPartMesh(part); });
        });
    };
    // Part -1 stands for the root's own shapes. With three parts of which only 0 and 2 have
    // shapes, just those two get a part mesh.
    if (!model.rootShapes.empty()) add(model.MeshNameOf(-1), -1);
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        if (!model.parts[i].shapes.empty()) add(model.MeshNameOf(static_cast<int>(i)), static_cast<int>(i));
    // Models made of parts also get one mesh of the whole (rifles: "Rifle/1"; animals: "Animal/Deer").
    if (model.rootShapes.empty() && !model.parts.empty()) {
        const std::string whole = model.meshPrefix;
        meshNames_.push_back(whole);
        meshes.RegisterGenerator(whole, [this, at, whole]() {
            return *MeshCache().Get(models_->hashes[at], whole, [&] { return models_->all[at].BuildCombinedMesh(whole); });
        });
    }
}

void GeneratedContent::RegisterScenery(const std::string& path) {
    std::string error;
    const auto recipe = Recipe::Load(path, error);
    if (!recipe) return Fail(error);
    const RecipeNode root(*recipe, error);
    for (const auto& kind : SceneryBuilder::Kinds(root))
        for (int v = 1; v <= kind.variants; ++v) RegisterModel(SceneryBuilder::Build(root, kind.name, v), recipe->hash());
    if (!error.empty()) Fail(error);
}

// Loads or reuses the height field and makes sure its mesh is registered. Null comes back with
// error filled in when the recipe cannot be loaded or the read just done reported a problem.
std::shared_ptr<const TerrainField> GeneratedContent::Terrain(std::string_view recipePath, std::string& error) {
    const auto recipe = Recipe::Load(recipePath, error);
    if (!recipe) return nullptr;
    std::string readError;
    auto field = TerrainCache().Get(recipe->hash(), "field", [&] { return TerrainField::Generate(RecipeNode(*recipe, readError)); });
    if (!readError.empty()) {
        error = readError;
        return nullptr;
    }
    const std::string meshName = "Terrain/" + field->name;
    // Terrain can be asked for again after registration, so the check keeps the generator and the
    // name list from getting a second entry.
    if (!MeshLibrary::Current().Has(meshName)) {
        meshNames_.push_back(meshName);
        // Recipe and field are captured by value, so the generator does not depend on this call's
        // locals or on the caller keeping the field.
        MeshLibrary::Current().RegisterGenerator(meshName, [recipe, field, meshName]() {
            std::string ignored;  // the recipe read cleanly once already
            return *MeshCache().Get(recipe->hash(), meshName, [&] { return field->BuildMesh(RecipeNode(*recipe, ignored)); });
        });
    }
    return field;
}

void GeneratedContent::RegisterTerrain(const std::string& path) {
    std::string error;
    const auto field = Terrain(path, error);
    if (!field) return Fail(error);
    ModelSpec model;
    // A field named "Hill" gives model "TerrainHill", mesh "Terrain/Hill" and template
    // "prefabs/scenery/TerrainHill.json". The mesh name must match the one Terrain registers,
    // since the MeshFilter below refers to it.
    model.name = "Terrain" + field->name;
    model.meshPrefix = "Terrain/" + field->name;
    model.templatePath = "prefabs/scenery/" + model.name + ".json";
    model.rootComponents = nlohmann::json::array(
        {{{"type", "GeneratedTerrain"}, {"recipe", path}},
         {{"type", "TerrainCollider"}},
         {{"type", "MeshFilter"}, {"mesh", model.meshPrefix}},
         {{"type", "MeshRenderer"}, {"material", {{"name", model.meshPrefix}, {"color", "#FFFFFF"}}}}});
    models_->all.push_back(std::move(model));
    // The spec skips RegisterModel because Terrain has already registered its mesh. No generator
    // reads this zero; it only keeps the hash list in step, so models added later find their own
    // hash.
    models_->hashes.push_back(0);
}

void GeneratedContent::RegisterPictures(const std::string& path) {
    std::string error;
    const auto recipe = Recipe::Load(path, error);
    if (!recipe) return Fail(error);
    auto& textures = TextureLibrary::Current();
    for (const auto& name : PictureGenerator::Names()) {
        pictureNames_.push_back(name);
        // The recipe is read when the picture is made, so a read error reaches the error list
        // then, and the texture is still returned.
        textures.RegisterGenerator(name, [this, recipe, name]() {
            return *PictureCache().Get(recipe->hash(), name, [&] {
                std::string readError;
                // Gives the picture maker a rifle's whole mesh by number: 3 looks up "Rifle3". An
                // unknown number yields an empty mesh. The lookup waits until the picture is made,
                // by which time the rifles can be registered.
                Texture texture = PictureGenerator::Make(RecipeNode(*recipe, readError), name, [this](int n) {
                    const ModelSpec* rifle = Model("Rifle" + std::to_string(n));
                    return rifle ? rifle->BuildCombinedMesh(rifle->meshPrefix) : Mesh{};
                });
                if (!readError.empty()) Fail(readError);
                return texture;
            });
        });
    }
}

void GeneratedContent::RegisterSounds(const std::string& path) {
    std::string error;
    const auto recipe = Recipe::Load(path, error);
    if (!recipe) return Fail(error);
    const RecipeNode root(*recipe, error);
    const int rate = root.Integer("rate", 48000, 8000, 192000);
    const auto seed = static_cast<std::uint64_t>(root.Integer("seed", 1));
    const RecipeNode sounds = root["sounds"];
    for (const auto& name : EffectNames())
        if (!sounds.Has(name)) sounds.Fail(name, "missing: every sound-manager effect needs a sound");
    for (const auto& name : sounds.Keys()) {
        const RecipeNode sound = sounds[name];
        auto samples = CachedSamples(recipe->hash(), name, rate, 1, [&] { return SoundSynth::Render(sound, rate, RecipeRandom::SeedOf(name, seed)); });
        soundNames_.push_back(name);
        Audio::Current().AddClip(AudioClip::FromSamples(name, rate, 1, *samples));
    }
    if (!error.empty()) Fail(error);
}

void GeneratedContent::RegisterMusic(const std::string& path) {
    std::string error;
    const auto recipe = Recipe::Load(path, error);
    if (!recipe) return Fail(error);
    const RecipeNode root(*recipe, error);
    const int rate = root.Integer("rate", 48000, 8000, 192000);
    const auto seed = static_cast<std::uint64_t>(root.Integer("seed", 1));
    const RecipeNode tracks = root["tracks"];
    for (const auto& name : tracks.Keys()) {
        const RecipeNode track = tracks[name];
        auto samples = CachedSamples(recipe->hash(), "Music/" + name, rate, 2, [&] { return MusicSynth::Render(track, rate, RecipeRandom::SeedOf(name, seed)); });
        musicNames_.push_back(name);
        if (!samples->empty()) Audio::Current().AddClip(AudioClip::FromSamples(name, rate, 2, *samples));
    }
    if (!error.empty()) Fail(error);
}

// Pairs each model's template path with its text, in registration order. Terrains are included
// because their specs sit in the same list.
std::vector<std::pair<std::string, std::string>> GeneratedContent::TemplateFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& model : models_->all) files.emplace_back(model.templatePath, ModelTemplate::Text(model));
    return files;
}

} // namespace Platform
