#pragma once
// The engine's side of the Bullet world: what each collision object stands for, which transforms
// it watches, the pair filter, the fixed step with its write-back, and the queries.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/detail/BulletContacts.h"
#include "Platform/Physics/detail/BulletShape.h"

namespace Platform {
class Collider;
class Scene;
} // namespace Platform

namespace Platform::detail {

class BulletWorld;
struct BulletBody;
struct TransformLink;

/// What a Bullet collision object stands for (its user pointer): one collider with an object of
/// its own, or a body whose compound holds its colliders.
struct BulletEntry {
    enum class Kind : std::uint8_t { Collider, Body };
    explicit BulletEntry(Kind kind) : kind(kind) {}
    Kind kind;
    bool trigger = false;        ///< reports trigger calls, pushes nothing
    bool dynamic = false;        ///< a non-kinematic body: moved by forces and contacts
    BulletBody* body = nullptr;  ///< the body this is or belongs to
};

/// A collider's state in the world (owned by the Collider, kept while it is disabled).
struct BulletCollider final : BulletEntry {
    explicit BulletCollider(Collider& collider);
    Collider& collider;
    BulletShape shape;
    bool geometryChanged = true;
    Vector3 builtScale{0, 0, 0};
    bool registered = false;     ///< enabled and known to the world
    bool member = false;         ///< a child of body's compound (else it has objects of its own)
    std::vector<std::unique_ptr<btCollisionObject>> objects;  ///< one per shape part, when not a member
    btTransform pose = btTransform::getIdentity();            ///< the shape's pose, when not a member
    btTransform memberPose;      ///< shape pose in the body object's frame, when a member
    TransformLink* link = nullptr;
    bool movedStatic = false;    ///< a static moved this step: kinematic for the step, to wake what it touches
    int ignoreCount = 0;         ///< ignored pairs it is part of
};

/// Holds the pose Bullet reads for a kinematic body and hears which dynamic bodies moved.
struct BodyMotionState final : btMotionState {
    BulletWorld* world = nullptr;
    BulletBody* body = nullptr;
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform& moved) override;
};

/// Rigidbody settings as last given to Bullet, to see what scene data or scripts changed.
struct BodySettings {
    float mass = -1, drag = 0, angularDrag = 0, maxAngularVelocity = 0;
    bool useGravity = false, isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

/// A Rigidbody's state in the world (owned by the Rigidbody).
struct BulletBody final : BulletEntry {
    explicit BulletBody(Rigidbody& rigidbody);
    ~BulletBody();
    Rigidbody& rigidbody;
    bool registered = false;
    BodyMotionState motion;
    btCompoundShape compound{true, 0};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> rb;
    std::vector<BulletCollider*> members;    ///< compound children
    std::vector<BulletCollider*> followers;  ///< triggers and concave shapes that ride along
    btVector3 centerOfMass{0, 0, 0};         ///< in the object's frame
    TransformLink* link = nullptr;
    BodySettings applied;
    Vector3 velocityMirror{0, 0, 0}, angularMirror{0, 0, 0};  ///< last values put in the bound fields
    btVector3 velocityBefore{0, 0, 0};       ///< linear velocity when the step began
    bool compoundDirty = false;
    bool written = false;                    ///< listed for write-back this step
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};
};

/// Watches one transform for the colliders and the body on its object.
struct TransformLink final : TransformObserver {
    TransformLink(BulletWorld& world, Transform& transform) : world(world), transform(transform) {}
    BulletWorld& world;
    Transform& transform;
    BulletBody* body = nullptr;
    std::vector<BulletCollider*> colliders;
    bool queued = false;
    bool bodyMovedByGame = false;  ///< moved by game code, not by the step's write-back
    void TransformMoved(Transform& moved) override;
};

/// Which colliders a query reports.
struct QueryFilter {
    int layerMask = -1;
    bool hitTriggers = true;
    bool Accepts(const Collider& collider) const;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    static BulletWorld* Current() { return current_; }

    // ---- colliders and bodies (from their enable and disable calls) ----
    void AddCollider(Collider& collider);
    /// callSelf: the collider's own object hears its exits too (it was switched off, not its object).
    void RemoveCollider(Collider& collider, bool callSelf, bool quiet = false);
    /// The collider is destroyed: forget its ignored pairs.
    void ForgetCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    void ApplySettings(BulletBody& body);
    BulletBody* FindBody(const Transform& transform) const;

    // ---- stepping ----
    void Step(float seconds);
    /// Applies the transforms that moved since the last sync.
    void SyncPending();
    void SetQuietScene(Scene* scene) { quietScene_ = scene; }
    Scene* quietScene() const { return quietScene_; }
    void BodyMoved(BulletBody& body);

    // ---- filtering ----
    bool Pairable(const BulletEntry& a, const BulletEntry& b) const;
    bool CollidersPairable(const Collider& a, const Collider& b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool LayersCollide(int layer1, int layer2) const;

    // ---- queries (BulletQueries.cpp) ----
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                 RaycastHit* hit);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                    std::vector<RaycastHit>& results);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    const QueryFilter& filter, RaycastHit* hit);
    void SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                       const QueryFilter& filter, std::vector<RaycastHit>& results);
    void OverlapSphere(const Vector3& position, float radius, const QueryFilter& filter,
                       std::vector<Collider*>& results);
    bool RaycastOne(const BulletCollider& collider, const Vector3& origin, const Vector3& direction,
                    float maxDistance, RaycastHit& hit) const;

    // ---- geometry ----
    /// Where the collider's Bullet shape is in the world now.
    btTransform ShapeWorldTransform(const BulletCollider& collider) const;
    /// The collider a Bullet object (and compound child index) stands for.
    static Collider* ColliderAt(const btCollisionObject* object, int childIndex);
    static const BulletEntry* EntryOf(const btCollisionObject* object) {
        return static_cast<const BulletEntry*>(object->getUserPointer());
    }
    static bool Registered(const Collider& collider);
    /// A convex collider: casts that start inside it pass out without reporting it.
    static bool Solid(const Collider& collider);

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers = true;
    /// Rays over terrains take the physics library's own height-field walk instead of the engine's.
    bool libraryTerrainRays = false;
    /// Trigger spheres against terrains take the library's contact generation instead of the
    /// engine's overlap test.
    bool libraryTriggerContacts = false;
    float contactOffset = 0.01f;  ///< points closer than this (metres) count as touching

    struct Counts {
        std::size_t colliders = 0, synced = 0, written = 0;
    };
    const Counts& counts() const { return counts_; }
    const std::vector<BulletBody*>& bodies() const { return bodies_; }
    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }
    BulletContacts& contacts() { return contacts_; }

private:
    friend struct TransformLink;
    /// The registered terrains, whose rays take their own walk before the tree walk.
    std::vector<BulletCollider*> terrains_;
    struct PairKey {
        std::uint64_t low, high;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& key) const noexcept { return key.low * 0x9E3779B97F4A7C15ull ^ key.high; }
    };
    static PairKey KeyOf(const Collider& a, const Collider& b);

    TransformLink& LinkFor(Transform& transform);
    void ReleaseLink(TransformLink& link);
    void Queue(TransformLink& link);
    void BuildShape(BulletCollider& record);
    Vector3 ScaleFor(const BulletCollider& record) const;
    void Attach(BulletCollider& record, BulletBody* body);
    void Detach(BulletCollider& record);
    void AddOwnObject(BulletCollider& record);
    void RebuildCompound(BulletBody& body);
    void RebuildDirtyCompounds();
    void MarkCompoundDirty(BulletBody& body);
    btTransform ShapePose(const BulletCollider& record) const;
    void UpdateMass(BulletBody& body);
    void SyncLink(TransformLink& link);
    void SyncCollider(BulletCollider& record);
    void TeleportBody(BulletBody& body);
    void PrepareBodies();
    void WriteBack();
    void SettleMovedStatics();
    void MarkMovedStatic(BulletCollider& record);
    /// Remembers where a static collider's objects are, so that bodies asleep there can be woken.
    void NoteStaticBox(const BulletCollider& record);
    void WakeBodiesInNotedBoxes();
    /// The Bullet objects standing for the collider now (its own, or its body's).
    std::vector<btCollisionObject*> ObjectsOf(const Collider& collider);
    void RefreshPair(Collider& a, Collider& b, bool ignore);
    void PlaceOwnObjects(BulletCollider& record);
    void SweepSphere(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                     const QueryFilter& filter, std::vector<RaycastHit>& results, bool reportStartOverlaps);

    static inline BulletWorld* current_ = nullptr;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::unordered_map<const Transform*, std::unique_ptr<TransformLink>> links_;
    std::vector<TransformLink*> pending_;
    std::vector<BulletBody*> bodies_;
    std::vector<BulletBody*> written_;
    std::vector<BulletCollider*> movedStatics_;
    std::vector<BulletBody*> dirtyCompounds_;
    std::vector<std::pair<btVector3, btVector3>> wakeBoxes_;
    std::unordered_set<PairKey, PairKeyHash> ignored_;
    std::array<std::uint32_t, 32> layerCollides_;
    BulletBody* writingBack_ = nullptr;
    int addedSinceOptimize_ = 0;
    Scene* quietScene_ = nullptr;
    Counts counts_;
    BulletContacts contacts_;
};

} // namespace Platform::detail
