#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Event.h"

namespace Platform {

class GameObject;
class Scene;
class SceneBuild;

/// A scene loading in the background. Its objects are built over several frames; it becomes the
/// active scene once built and allowSceneActivation is true.
class SceneLoadOperation {
public:
    /// 0 to 0.9 while building, 0.9 while activation is held back, 1 when active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return sceneName_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string sceneName_;
    std::unique_ptr<SceneBuild> build_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

/// The scenes: the active one, the persistent one (objects that survive scene loads) and the
/// templates loaded from files. Scenes are loaded by name from assets/scenes/NAME.json.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    static Scene* ActiveScene();
    /// The scenes whose objects play: the active one, then the persistent one. A fixed list, so
    /// code that walks the scenes every frame allocates nothing.
    struct SceneList {
        std::array<Scene*, 2> items{};
        std::size_t count = 0;
        Scene* const* begin() const { return items.data(); }
        Scene* const* end() const { return items.data() + count; }
    };
    static SceneList LiveScenes();
    static Scene& PersistentScene();
    /// Holds the templates loaded from files; never live.
    static Scene& TemplateScene();
    /// Loads the scene at the end of this frame. Returns false when no such scene file exists.
    static bool LoadScene(std::string_view name);
    /// Starts loading in the background; the operation reports progress and failure.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    /// Keeps the object (a root, or the root of its hierarchy) when another scene is loaded.
    static void DontDestroyOnLoad(GameObject& object);
    /// Raised after a scene has become active, with its name.
    static inline Event<const std::string&> sceneLoaded;

    // ---- driven by the engine ----
    /// Makes an empty, live scene the active one (at start-up and in tests).
    void StartEmpty(std::string_view name = "Empty");
    /// Replaces the active scene with a built one and makes it live.
    void Activate(std::unique_ptr<Scene> scene);
    /// Advances background loads (one step of work a frame).
    void StepBackgroundLoads();
    /// End of frame: switches to a requested scene.
    void SwitchIfRequested();
    /// Loads a scene now, between frames (the script driver's `scene`). Empty string on success.
    std::string LoadNow(std::string_view name);
    void Clear();

private:
    static SceneManager& Current();
    void Unload(std::unique_ptr<Scene>& scene);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::string requested_;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
};

} // namespace Platform
