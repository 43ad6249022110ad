#pragma once
#include <cstdint>
#include <vector>

#include "Platform/Core/Object.h"

namespace Platform {

class Component;
class GameObject;
class Scene;

/// Runs the component calls: activation and deactivation cascades, the start queue, the
/// per-frame call lists and destruction at the end of the frame.
class Lifecycle {
public:
    /// The object's active-in-hierarchy may have changed: recompute it for the subtree and
    /// call Awake / OnEnable or OnDisable on what changed.
    static void RefreshActivation(GameObject& object);
    static void ComponentEnabledChanged(Component& component);
    /// A component just added to an object.
    static void ComponentAdded(Component& component);

    /// Destroys at the end of the frame, or once delay seconds of game time have passed.
    static void Destroy(Object* object, double delay = 0);
    /// Frees now, with the disable and destroy calls. Not for use inside a frame's calls.
    static void DestroyImmediate(GameObject& object);
    static void DestroyImmediate(Component& component);

    void RunPendingStarts();
    void CallFixedUpdate();
    void CallUpdate();
    void CallLateUpdate();
    /// Frees what is due for destruction.
    void FlushDestroyed(double gameTime);
    void Clear();

    std::size_t UpdateListSize() const { return update_.items.size(); }

private:
    struct CallList {
        std::vector<Component*> items;
        std::size_t holes = 0;
        int iterating = 0;
    };
    struct PendingDestroy {
        ObjectId id;
        double due;
    };
    enum class Which { Update, Late, Fixed };

    static Lifecycle& Current();
    static void Activate(GameObject& object);
    static void Deactivate(GameObject& object);
    void List(Component& component);
    void Unlist(Component& component);
    void Add(CallList& list, int& slot, Component& component);
    void Remove(CallList& list, int& slot, Which which);
    void Compact(CallList& list, Which which);
    template <class Call> void Run(CallList& list, Which which, Call call);
    static void CallEnable(Component& component);
    static void CallDisable(Component& component);
    static void FreeObject(GameObject& object);

    CallList update_, late_, fixed_;
    std::vector<ObjectId> pendingStarts_;
    std::vector<ObjectId> startBatch_;  // the batch being started, kept for its room
    std::vector<PendingDestroy> pendingDestroy_;
    friend class Engine;
};

} // namespace Platform
