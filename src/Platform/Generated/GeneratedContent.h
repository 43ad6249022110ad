#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Core/EngineSystem.h"

namespace Platform {

struct ModelSpec;
struct TerrainField;

/// The game's generated art and sound, made from the recipes in assets/recipes/ (index.json
/// lists them): meshes into MeshLibrary and pictures into TextureLibrary as generators that run
/// on first use, and sound effects and music loops into Audio as clips. One per engine:
/// RegisterAll() registers everything the first time it is called for the current engine and
/// only returns the registry after that. The app calls it at start-up; tests call it themselves.
/// Output is cached for the whole process by recipe hash, so a second engine pays nothing.
/// See docs/generated-content.md for every name.
class GeneratedContent final : public EngineSystem {
public:
    GeneratedContent();
    ~GeneratedContent() override;

    static GeneratedContent& RegisterAll();

    /// The sound manager's effect names, in the order of its FX values (0 to 22).
    static const std::vector<std::string>& EffectNames();

    /// Faults met in recipes ("RECIPE: [file] key: ..."), each also written to the log once.
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& meshNames() const { return meshNames_; }
    const std::vector<std::string>& pictureNames() const { return pictureNames_; }
    const std::vector<std::string>& soundNames() const { return soundNames_; }
    const std::vector<std::string>& musicNames() const { return musicNames_; }
    /// Every generated model (animals, people, vehicles, rifles, scenery, terrains).
    const std::vector<ModelSpec>& models() const;
    const ModelSpec* Model(std::string_view name) const;

    /// Each template file the recipes make: its path under assets/ and its text.
    std::vector<std::pair<std::string, std::string>> TemplateFiles() const;
    /// The height field of a terrain recipe, made once per recipe text; nullptr and error on failure.
    std::shared_ptr<const TerrainField> Terrain(std::string_view recipePath, std::string& error);

private:
    void Register();
    void Fail(std::string error);
    void RegisterModel(ModelSpec model, std::uint64_t hash);
    void RegisterTerrain(const std::string& path);
    void RegisterScenery(const std::string& path);
    void RegisterPictures(const std::string& path);
    void RegisterSounds(const std::string& path);
    void RegisterMusic(const std::string& path);

    bool registered_ = false;
    std::vector<std::string> errors_, meshNames_, pictureNames_, soundNames_, musicNames_;
    struct Models;
    std::unique_ptr<Models> models_;
};

} // namespace Platform
