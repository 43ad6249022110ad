#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// One kind of pooled object: its template and how many copies are made up front.
struct PoolEntry {
    Ref<GameObject> objectTemplate;
    int count = 5;

    void Bind(FieldVisitor& visitor);
};

/// Pre-made copies of templates, taken and handed back instead of made and destroyed (shells,
/// projectiles, reusable explosives). Pools are numbered by their place in `pools`; callers that use
/// 0 to mean "not pooled" leave that place to something else. Copies wait inactive under the pool's
/// object; a pool that runs empty makes another copy.
class ObjectPool final : public Component {
public:
    std::vector<PoolEntry> pools;

    /// The pool of the scene: the one that woke last and still exists, or nullptr.
    static ObjectPool* Current();

    void Bind(Binder& binder) override;
    void Awake() override;
    void OnDestroy() override;

    /// Takes a copy from pool index, placed at position and rotation (world) and active. Returns
    /// nullptr for an unknown pool or one without a template (logged).
    GameObject* Spawn(int index, const Vector3& position, const Quaternion& rotation);
    /// Hands a spawned copy back: it is deactivated and put under the pool's object again. Returns
    /// false (and changes nothing) for an object that is not one of this pool's copies.
    bool Return(GameObject* object);

    /// Copies of pool index waiting to be taken, and copies made in all.
    int AvailableCount(int index) const;
    int MadeCount(int index) const;

private:
    struct Stock {
        std::vector<Ref<GameObject>> made;
        std::vector<Ref<GameObject>> waiting;
    };
    bool Valid(int index) const;
    GameObject* Make(int index);
    Stock* StockOf(const GameObject& object, bool& waiting);

    std::vector<Stock> stocks_;
    static inline Ref<ObjectPool> current_;
};

} // namespace Platform
