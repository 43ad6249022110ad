#include "Platform/Core/SceneManager.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace Platform {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() { Clear(); }

SceneManager& SceneManager::Current() { return Engine::Current().scenes; }

Scene* SceneManager::ActiveScene() { return Current().active_.get(); }

SceneManager::SceneList SceneManager::LiveScenes() {
    SceneManager& self = Current();
    SceneList scenes;
    if (self.active_) scenes.items[scenes.count++] = self.active_.get();
    if (self.persistent_) scenes.items[scenes.count++] = self.persistent_.get();
    return scenes;
}

Scene& SceneManager::PersistentScene() { return *Current().persistent_; }
Scene& SceneManager::TemplateScene() { return *Current().templates_; }

bool SceneManager::LoadScene(std::string_view name) {
    if (!SceneLoader::IsSceneName(name)) {
        Log::Warn("Scene '" + std::string(name) + "' couldn't be loaded: not a scene name");
        return false;
    }
    if (!AssetPaths::Current().Resolve("scenes/" + std::string(name) + ".json")) {
        Log::Warn("Scene '" + std::string(name) + "' couldn't be loaded: no file scenes/" + std::string(name) + ".json");
        return false;
    }
    Current().requested_ = name;
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->sceneName_ = name;
    operation->build_ = SceneBuild::Begin(name);
    if (!operation->build_->Error().empty()) {
        operation->error_ = operation->build_->Error();
        operation->done_ = true;
        Log::Warn(operation->error_);
        return operation;
    }
    Current().loads_.push_back(operation);
    return operation;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    Scene* from = root.scene();
    Scene* to = Current().persistent_.get();
    if (!from || from == to || from->kind() == Scene::Kind::Templates) return;
    from->RemoveRoot(root);
    root.ForEachInHierarchy([&](GameObject& moved) {
        to->Adopt(from->Release(moved));
        return true;
    });
    to->AddRoot(root);
}

void SceneManager::StartEmpty(std::string_view name) {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
        persistent_->SetLive(true);
    }
    if (!templates_) templates_ = std::make_unique<Scene>("Templates", Scene::Kind::Templates);
    Activate(std::make_unique<Scene>(std::string(name)));
}

void SceneManager::Unload(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    if (Engine::Exists())
        for (EngineSystem* system : Engine::Current().systems_) system->SceneUnloading(*scene);
    scene->DestroyAll();
    scene.reset();
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    Unload(active_);
    active_ = std::move(scene);
    Time::MarkLevelLoaded();
    active_->SetLive(true);
    sceneLoaded.Raise(active_->name());
}

void SceneManager::StepBackgroundLoads() {
    for (auto& operation : loads_) {
        if (operation->done_ || !operation->build_) continue;
        SceneBuild& build = *operation->build_;
        if (build.Progress() < 1.0f || build.Error().empty()) {
            if (!build.Step()) {
                operation->progress_ = 0.9f * build.Progress();
                continue;
            }
        }
        if (!build.Error().empty()) {
            operation->error_ = build.Error();
            operation->done_ = true;
            Log::Warn(operation->error_);
            continue;
        }
        operation->progress_ = 0.9f;  // built; activation waits until it is allowed
    }
}

void SceneManager::SwitchIfRequested() {
    for (auto& operation : loads_) {
        if (operation->done_ || operation->progress_ < 0.9f || !operation->allowSceneActivation) continue;
        Activate(operation->build_->Take());
        operation->build_.reset();
        operation->progress_ = 1.0f;
        operation->done_ = true;
        requested_.clear();  // the newest switch wins
    }
    std::erase_if(loads_, [](const auto& operation) { return operation->done_; });
    if (requested_.empty()) return;
    const std::string name = std::move(requested_);
    requested_.clear();
    if (const std::string error = LoadNow(name); !error.empty()) Log::Warn(error);
}

std::string SceneManager::LoadNow(std::string_view name) {
    std::string error;
    std::unique_ptr<Scene> scene = SceneLoader::LoadScene(name, error);
    if (!scene) return error;
    Activate(std::move(scene));
    return {};
}

void SceneManager::Clear() {
    // Half-built scenes go now, while the engine is there to free them, even if a caller keeps its operation.
    for (auto& operation : loads_) operation->build_.reset();
    loads_.clear();
    Unload(active_);
    Unload(persistent_);
    if (templates_) {
        templates_->DestroyAll();
        templates_.reset();
    }
}

} // namespace Platform
