#include "Platform/Core/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneBuilder.h"
#include "Platform/Core/SceneManager.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Slices of a background load: a frame builds this many objects, or sets the references of this
// many components.
constexpr std::size_t objectsPerStep = 250;
constexpr std::size_t componentsPerStep = 1000;

/// A scene-data file read from the assets, with the name that messages give it.
struct SourceFile {
    std::string shownName;
    std::string text;
    std::string error;
};

SourceFile ReadSource(std::string_view relative) {
    SourceFile source;
    source.shownName = relative;
    const AssetPaths& assets = AssetPaths::Current();
    const auto path = assets.Resolve(relative);
    if (!path) {
        source.error = source.shownName + ": no such file in the assets";
        return source;
    }
    // A file from an overlay folder is named by its full path, so the designer sees which one it was.
    if (fs::path(*path) != fs::path(assets.Root()) / relative) source.shownName = *path;
    auto text = assets.ReadText(relative);
    if (!text) {
        source.error = source.shownName + ": can't be read";
        return source;
    }
    source.text = std::move(*text);
    return source;
}

} // namespace

bool SceneLoader::IsSceneName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

namespace {

float Share(std::size_t done, std::size_t total) {
    return total == 0 ? 1.0f : static_cast<float>(std::min(done, total)) / static_cast<float>(total);
}

/// A scene built from its file in slices.
class FileSceneBuild final : public SceneBuild {
public:
    explicit FileSceneBuild(std::string_view sceneName) {
        if (!SceneLoader::IsSceneName(sceneName)) {
            error_ = "SCENE: '" + std::string(sceneName) + "' is not a scene name (letters, digits, '_', '-' and '.')";
            stage_ = Stage::Failed;
            return;
        }
        SourceFile source = ReadSource("scenes/" + std::string(sceneName) + ".json");
        if (!source.error.empty()) {
            error_ = std::move(source.error);
            stage_ = Stage::Failed;
            return;
        }
        scene_ = std::make_unique<Scene>(std::string(sceneName));
        builder_ = std::make_unique<SceneBuilder>(std::move(source.shownName), std::move(source.text),
                                                  SceneBuilder::FileKind::Scene, *scene_);
    }

    bool Step() override {
        switch (stage_) {
        case Stage::Parse:
            if (builder_->Parse()) stage_ = Stage::Objects;
            break;
        case Stage::Objects:
            if (builder_->BuildObjects(objectsPerStep)) stage_ = Stage::References;
            break;
        case Stage::References:
            if (builder_->ResolveReferences(componentsPerStep)) stage_ = Stage::Done;
            break;
        case Stage::Done:
        case Stage::Failed:
            return true;
        }
        if (builder_->Failed()) Fail();
        return stage_ == Stage::Done || stage_ == Stage::Failed;
    }

    float Progress() const override {
        switch (stage_) {
        case Stage::Parse: return 0.0f;
        case Stage::Objects: return 0.1f + 0.8f * Share(builder_->ObjectsBuilt(), builder_->ObjectsTotal());
        case Stage::References:
            return 0.9f + 0.09f * Share(builder_->ReferencesResolved(), builder_->ReferencesTotal());
        case Stage::Done:
        case Stage::Failed: return 1.0f;
        }
        return 1.0f;
    }

    const std::string& Error() const override { return error_; }

    std::unique_ptr<Scene> Take() override {
        if (stage_ != Stage::Done) return nullptr;
        builder_.reset();
        return std::move(scene_);
    }

private:
    enum class Stage { Parse, Objects, References, Done, Failed };

    /// Keeps the message and frees whatever was built, so no half-built scene stays around.
    void Fail() {
        error_ = builder_->Error();
        stage_ = Stage::Failed;
        builder_.reset();
        scene_.reset();
    }

    Stage stage_ = Stage::Parse;
    std::string error_;
    std::unique_ptr<Scene> scene_;            // declared before the builder, which refers to it
    std::unique_ptr<SceneBuilder> builder_;
};

/// Templates loaded from files, by relative name; their roots live in the template scene.
struct TemplateCache {
    std::map<std::string, ObjectId, std::less<>> roots;
    /// The templates being built right now, outermost first: a template that places itself shows here.
    std::vector<std::string> loading;
};

TemplateCache& Templates() {
    static TemplateCache cache;
    return cache;
}

GameObject* CachedTemplate(TemplateCache& cache, const std::string& key) {
    const auto it = cache.roots.find(key);
    if (it == cache.roots.end()) return nullptr;
    auto* root = dynamic_cast<GameObject*>(Object::Resolve(it->second));
    if (root && root->scene() == &SceneManager::TemplateScene()) return root;
    cache.roots.erase(it);  // from an engine that is gone, or destroyed since
    return nullptr;
}

std::string LoadingChain(const TemplateCache& cache, const std::string& key) {
    std::string chain;
    const auto first = std::find(cache.loading.begin(), cache.loading.end(), key);
    for (auto it = first; it != cache.loading.end(); ++it) chain += *it + " -> ";
    return chain + key;
}

} // namespace

std::unique_ptr<SceneBuild> SceneBuild::Begin(std::string_view sceneName) {
    return std::make_unique<FileSceneBuild>(sceneName);
}

std::unique_ptr<Scene> SceneLoader::LoadScene(std::string_view sceneName, std::string& error) {
    std::unique_ptr<SceneBuild> build = SceneBuild::Begin(sceneName);
    while (!build->Step()) {}
    if (!build->Error().empty()) {
        error = build->Error();
        return nullptr;
    }
    return build->Take();
}

GameObject* SceneLoader::LoadTemplate(std::string_view relativePath, std::string& error) {
    TemplateCache& cache = Templates();
    const std::string key = fs::path(relativePath).lexically_normal().generic_string();
    if (GameObject* root = CachedTemplate(cache, key)) return root;
    if (std::find(cache.loading.begin(), cache.loading.end(), key) != cache.loading.end()) {
        error = key + " uses itself (" + LoadingChain(cache, key) + ")";
        return nullptr;
    }
    SourceFile source = ReadSource(key);
    if (!source.error.empty()) {
        error = std::move(source.error);
        return nullptr;
    }
    // Built apart first, so that a template that fails leaves nothing in the template scene.
    Scene scratch(key);
    SceneBuilder builder(std::move(source.shownName), std::move(source.text), SceneBuilder::FileKind::Template,
                         scratch);
    cache.loading.push_back(key);
    const bool built = builder.BuildAll();
    cache.loading.pop_back();
    if (!built) {
        error = builder.Error();
        return nullptr;
    }
    GameObject* root = builder.Root();
    SceneBuilder::MoveHierarchy(*root, SceneManager::TemplateScene());
    cache.roots[key] = root->Id();
    return root;
}

void SceneLoader::ClearTemplates() {
    TemplateCache& cache = Templates();
    for (const auto& [key, id] : cache.roots)
        if (auto* root = dynamic_cast<GameObject*>(Object::Resolve(id))) Lifecycle::DestroyImmediate(*root);
    cache.roots.clear();
}

} // namespace Platform
