#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class GameObject;
class Scene;

/// Builds one scene from its file (assets/scenes/NAME.json) in steps, so that a background load
/// spreads the work over frames. The scene is not live until the scene manager activates it.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    /// Starts building the named scene; a missing or unreadable file fails at once (see Error()).
    static std::unique_ptr<SceneBuild> Begin(std::string_view sceneName);
    /// Does one slice of the work; true once finished or failed.
    virtual bool Step() = 0;
    /// Share of the work done, 0 to 1.
    virtual float Progress() const = 0;
    /// Empty unless the build failed: one line naming the file, the object path and the field.
    virtual const std::string& Error() const = 0;
    /// The built scene (after Step returned true without error).
    virtual std::unique_ptr<Scene> Take() = 0;
};

/// Scene data files: scenes and templates (prefabs).
class SceneLoader {
public:
    /// A scene name names a file in scenes/ and nothing else: letters, digits, '_', '-' and '.', not
    /// starting with '.', so "../data/config" or "a/b" never reach another folder's files.
    static bool IsSceneName(std::string_view name);
    /// Builds a whole scene now. On failure returns nullptr and sets error.
    static std::unique_ptr<Scene> LoadScene(std::string_view sceneName, std::string& error);
    /// The root of a template file ("prefabs/Deer.json"), loaded once and kept in the template scene.
    static GameObject* LoadTemplate(std::string_view relativePath, std::string& error);
    /// Forgets the loaded templates (after an asset folder changes).
    static void ClearTemplates();
};

} // namespace Platform
