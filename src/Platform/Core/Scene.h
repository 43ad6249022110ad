#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class GameObject;

/// A set of root objects and everything under them. A scene is live once it is built and
/// activated; objects of a scene that is not live (still loading, or a template store) are
/// never active in the hierarchy, so no component of theirs is called.
class Scene {
public:
    enum class Kind { Regular, Persistent, Templates };
    Scene(std::string name, Kind kind = Kind::Regular);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    bool live() const { return live_; }
    /// Makes the scene live and runs the activation calls of all its objects.
    void SetLive(bool live);

    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    /// A root by path "/Name/Child/..." or by its name.
    GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;

    /// Frees every object at once, with their disable and destroy calls.
    void DestroyAll();

    /// Real time at which the scene became live.
    double liveSince() const { return liveSince_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;
    friend class SceneManager;
    friend class Instantiator;
    friend class SceneBuilder;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    std::string name_;
    Kind kind_;
    bool live_ = false;
    double liveSince_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

} // namespace Platform
