#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class Component;
struct ComponentType;
class GameObject;
class Scene;
class Transform;

/// Builds the objects of one scene-data file (a scene or a template) into a scene that is not
/// live, so that no component call runs while building. The work comes in slices: parse, then
/// objects, then references (once every object exists, so forward references work). The first
/// problem stops the build with one message naming the file, the object path and the field.
/// See docs/scene-data.md for the format.
class SceneBuilder {
public:
    enum class FileKind { Scene, Template };

    /// fileName is how messages name the file; text is its content; objects go into target.
    SceneBuilder(std::string fileName, std::string text, FileKind kind, Scene& target);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Parses the file and checks its top level. False on error.
    bool Parse();
    /// Builds up to budget objects of the file; true once all are built (or on error).
    bool BuildObjects(std::size_t budget);
    /// Sets the references and wired calls of up to budget components; true once all are set.
    bool ResolveReferences(std::size_t budget);
    /// Parse, BuildObjects and ResolveReferences in one go. False on error.
    bool BuildAll();

    bool Failed() const;
    /// Empty unless the build failed.
    const std::string& Error() const;

    /// Objects listed in the file (template copies count as one), and how many are built.
    std::size_t ObjectsTotal() const;
    std::size_t ObjectsBuilt() const;
    /// Components whose references wait to be set, and how many are set.
    std::size_t ReferencesTotal() const;
    std::size_t ReferencesResolved() const;

    /// The root object of a template file once built.
    GameObject* Root() const;
    /// Moves a built object and its hierarchy from its scene into another one (as a root).
    static void MoveHierarchy(GameObject& root, Scene& to);

private:
    // Building steps that set engine state directly, without the activation calls.
    static GameObject& NewObject(Scene& scene, Transform* parent, std::string_view name);
    static Component* AddComponentQuietly(GameObject& object, const ComponentType& type);
    static void SetActiveSelf(GameObject& object, bool active);
    static void SetEnabledQuietly(Component& component, bool enabled);

    // The parsed file and the work queues; defined in the .cpp so the JSON library stays there.
    struct Work;
    std::unique_ptr<Work> work_;
};

} // namespace Platform
