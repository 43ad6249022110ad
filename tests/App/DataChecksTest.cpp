// What the scene loader checks of every component's data: each count or size has a range, each
// asset name has a kind (so a new component's data is checked like the rest), and every shipped
// scene, template and level passes those checks against the game's own content.
#include "Platform/Core/Binder.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform;
namespace fs = std::filesystem;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool NamesACount(std::string_view field) {
    const std::string name = Lower(field);
    for (const char* word : {"count", "size", "total", "ammo", "bullets", "shots", "reward", "cost", "pellet", "pool",
                             "particles", "records", "limit"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

bool NamesAnAsset(std::string_view field) {
    const std::string name = Lower(field);
    return name == "mesh" || name == "texture" || name.ends_with("sprite") || name.ends_with("snd") ||
           name.ends_with("sound");
}

/// Walks a component's fields (records and one element of each list too) and notes each count
/// bound without a range and each asset name bound without its kind.
class UncheckedFields final : public FieldVisitor {
public:
    explicit UncheckedFields(std::string path) : path_(std::move(path)) {}

    void Field(std::string_view name, int&) override { Note(name, NamesACount(Element(name))); }
    void Field(std::string_view name, std::string&) override { Note(name, NamesAnAsset(Element(name))); }
    void Field(std::string_view, int&, Range) override {}
    void Field(std::string_view, float&, Range) override {}
    void Field(std::string_view, std::string&, AssetKind) override {}
    void List(std::string_view name, ListAccess& list) override {
        list.Resize(std::max<std::size_t>(list.Size(), 1));
        if (list.Size() == 0) return;
        Inside(name, [&] { list.VisitElement(0, *this); });
    }
    void Record(std::string_view name, RecordAccess& record) override {
        Inside(name, [&] { record.Bind(*this); });
    }

    std::vector<std::string> found;

private:
    /// A list element is visited without a name: it is judged by its list's name.
    std::string_view Element(std::string_view name) const { return name.empty() ? listName_ : name; }
    void Note(std::string_view name, bool unchecked) {
        if (unchecked) found.push_back(path_ + (name.empty() ? "[]" : "." + std::string(name)));
    }
    template <class Walk>
    void Inside(std::string_view name, Walk walk) {
        const std::string savedPath = path_, savedList = listName_;
        if (!name.empty()) {
            path_ += "." + std::string(name);
            listName_ = std::string(name);
        }
        walk();
        path_ = savedPath;
        listName_ = savedList;
    }
    std::string path_;
    std::string listName_;
};

TEST(DataChecksTest, EveryCountHasARangeAndEveryAssetNameItsKind) {
    Engine engine;
    std::vector<std::string> unchecked;
    for (const ComponentType* type : TypeRegistry::All()) {
        if (!type->create) continue;
        GameObject* object = GameObject::Create("Probe");
        Component* component = object->AddComponent(*type);
        if (!component) continue;
        UncheckedFields visitor(type->name);
        Binder binder(visitor);
        component->Bind(binder);
        unchecked.insert(unchecked.end(), visitor.found.begin(), visitor.found.end());
    }
    std::string list;
    for (const std::string& field : unchecked) list += "\n  " + field;
    EXPECT_TRUE(unchecked.empty()) << "bind these with a Range or an AssetKind:" << list;
}

/// Relative names of the JSON files below assets/FOLDER.
std::vector<std::string> ShippedFiles(const fs::path& assets, const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
        if (entry.path().extension() == ".json") files.push_back(fs::relative(entry.path(), assets).string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DataChecksTest, EveryShippedSceneTemplateAndLevelNamesOnlyTheGamesOwnContent) {
    const fs::path assets = fs::path(SNIPER_SOURCE_DIR) / "assets";
    Engine engine(Engine::Options{.assetRoot = assets.string()});
    SceneLoader::ClearTemplates();
    ASSERT_TRUE(GeneratedContent::RegisterAll().errors().empty());
    for (const std::string& file : ShippedFiles(assets, "scenes")) {
        const std::string name = fs::path(file).stem().string();
        std::string error;
        EXPECT_TRUE(SceneLoader::LoadScene(name, error)) << error;
    }
    for (const char* folder : {"prefabs", "levels"})
        for (const std::string& file : ShippedFiles(assets, folder)) {
            std::string error;
            EXPECT_TRUE(SceneLoader::LoadTemplate(file, error)) << error;
        }
}

// The faults found with broken copies of the shipped files, each refused with the file, the object
// and the field.
TEST(DataChecksTest, TheGamesComponentsRefuseBadCountsSizesAndNames) {
    struct Case {
        const char* component;
        const char* message;
    };
    const std::vector<Case> table = {
        {R"({"type": "Text", "fontSize": -3})", "Text.fontSize: expected an integer from 1 to 500, got -3"},
        {R"({"type": "WeaponBehavior", "projectileCount": -1})",
         "WeaponBehavior.projectileCount: expected an integer from 1 to 100, got -1"},
        {R"({"type": "WeaponBehavior", "ammo": 2147483647})",
         "WeaponBehavior.ammo: expected an integer from 0 to 1000000, got 2147483647"},
        {R"({"type": "ObjectPool", "pools": [{"count": -1}]})",
         "ObjectPool.pools[0].count: expected an integer from 0 to 10000, got -1"},
        {R"({"type": "ParticleSystem", "maxParticles": -1})",
         "ParticleSystem.maxParticles: expected an integer from 0 to 100000, got -1"},
        {R"({"type": "NavMeshSurface", "cellSize": 0})", "NavMeshSurface.cellSize: expected a number from 0.05 to 10, got 0"},
        {R"({"type": "MeshFilter", "mesh": "../../etc/passwd"})", "MeshFilter.mesh: expected a plain name"},
        {R"({"type": "MeshFilter", "mesh": "Animal/Deer/Bdy"})", "MeshFilter.mesh: no mesh 'Animal/Deer/Bdy'"},
        {R"({"type": "Image", "sprite": "Icon/Coyn"})", "Image.sprite: no picture 'Icon/Coyn'"},
        {R"({"type": "AudioSource", "clip": "Gunshot"})", "AudioSource.clip: no sound clip 'Gunshot'"},
        {R"({"type": "Animation", "clip": "Wlak", "clips": [{"name": "Walk"}]})",
         "Animation.clip: no clip 'Wlak' among the clips (Walk)"},
        {R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 3]})",
         "MeshCollider.indices[2]: expected one of the 3 vertices (0 to 2), got 3"},
        {R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1]})",
         "MeshCollider.indices: expected indices in threes (a triangle each), got 2"},
        {R"({"type": "TerrainCollider", "resolution": 2, "heights": [0, 0, 0]})",
         "TerrainCollider.heights: expected resolution x resolution samples (resolution 2, at least 2), got 3"},
    };
    const fs::path assets = fs::path(SNIPER_SOURCE_DIR) / "assets";
    TestSupport::TempFolder overlay;
    Engine engine(Engine::Options{.assetRoot = assets.string(), .assetOverlays = {overlay.root.string()}});
    ASSERT_TRUE(GeneratedContent::RegisterAll().errors().empty());
    for (const Case& c : table) {
        SCOPED_TRACE(c.component);
        overlay.Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "Hunt", "components": [)") + c.component + "]}]}");
        const std::string error = engine.scenes.LoadNow("Bad");
        EXPECT_NE(error.find("scenes/Bad.json: /Hunt: " + std::string(c.message)), std::string::npos) << error;
    }
    overlay.Write("scenes/Good.json", R"({"objects": [{"name": "Hunt", "components": [
        {"type": "MeshFilter", "mesh": "Animal/Deer/Body"}, {"type": "AudioSource", "clip": "Fire"},
        {"type": "Image", "sprite": "Icon/Coin"}]}]})");
    EXPECT_EQ(engine.scenes.LoadNow("Good"), "");
}

} // namespace
