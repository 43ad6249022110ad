#pragma once
// The physical world as game code sees it: ray, sphere and line casts, overlap spheres, layers and
// ignored pairs. Colliders and bodies are components (Collider.h and its kinds, Rigidbody.h); the
// world itself is PhysicsWorld, stepped by the engine once per fixed step.
#include <initializer_list>
#include <limits>
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Ray.h"

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTrigger { UseGlobal, Ignore, Collide };

/// What a cast struck. The collider is a weak reference: it reads as empty once destroyed.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    /// Unit surface normal at the point, facing the caster.
    Vector3 normal{0, 0, 0};
    /// Metres along the cast from its origin (0 for a sphere that overlapped at the start).
    float distance = 0;
    Ref<Collider> collider;

    Transform* transform() const;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;

    void Bind(FieldVisitor& visitor);
};

/// Layer masks are int bit masks: bit n stands for layer n.
class LayerMask {
public:
    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;
    static constexpr int Bit(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
    /// The mask of the given layers: LayerMask::Of({13, 15, 23}).
    static constexpr int Of(std::initializer_list<int> layers) {
        int mask = 0;
        for (int layer : layers) mask |= Bit(layer);
        return mask;
    }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
    static constexpr int Without(int mask, int layer) { return mask & ~Bit(layer); }
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = LayerMask::Everything;
    static constexpr int IgnoreRaycastLayer = LayerMask::Bit(2);
    /// Every layer but "ignore raycast" (2).
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    /// The closest collider along the ray within maxDistance metres. A ray that starts inside a
    /// collider does not report that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTrigger triggers = QueryTrigger::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTrigger triggers = QueryTrigger::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QueryTrigger triggers = QueryTrigger::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }

    /// Every collider along the ray (one hit each, the nearest), sorted by distance.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTrigger triggers = QueryTrigger::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTrigger triggers = QueryTrigger::UseGlobal) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    /// As RaycastAll, into results (cleared first; its storage is reused). Returns the count.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                          float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTrigger triggers = QueryTrigger::UseGlobal);

    /// The closest collider on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers, QueryTrigger triggers = QueryTrigger::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTrigger triggers = QueryTrigger::UseGlobal);

    /// The closest collider a sphere of radius meets when swept along direction; colliders that the
    /// sphere overlaps at the start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTrigger triggers = QueryTrigger::UseGlobal);
    /// Every collider the swept sphere meets, sorted by distance; colliders it overlaps at the start
    /// come first with distance 0, point zero and the normal against the sweep.
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTrigger triggers = QueryTrigger::UseGlobal);
    static int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                             std::vector<RaycastHit>& results, float maxDistance = Infinity,
                             int layerMask = DefaultRaycastLayers, QueryTrigger triggers = QueryTrigger::UseGlobal);

    /// The colliders touching or inside the sphere (each once).
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTrigger triggers = QueryTrigger::UseGlobal);
    static int OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                             int layerMask = AllLayers, QueryTrigger triggers = QueryTrigger::UseGlobal);
    /// Whether any collider touches the sphere.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                            QueryTrigger triggers = QueryTrigger::UseGlobal);

    /// The two colliders stop colliding and stop calling each other's contact calls (until asked
    /// again with ignore = false or one of them is destroyed).
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    /// Colliders on these two layers never collide nor call (queries are not affected).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Metres per second squared; (0, -9.81, 0) to start with.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    /// What QueryTrigger::UseGlobal means; true to start with.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Applies moved transforms to the world now (queries and steps do this themselves).
    static void SyncTransforms();
};

} // namespace Platform
