#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"

namespace Platform {
class Collider;
}

namespace Platform::detail {

class BulletWorld;

/// Which collider pairs touch after each step, and the enter / stay / exit calls that follow.
class BulletContacts {
public:
    explicit BulletContacts(BulletWorld& world) : world_(world) {}

    /// Reads the touching pairs from the step's contact points and makes the calls.
    void Update(btDispatcher& dispatcher);
    /// The collider leaves the world: its trigger pairs end now, with their exits (to its own
    /// object too when callSelf), or silently when quiet.
    void EndPairsOf(const Collider& collider, bool callSelf, bool quiet);
    /// Forgets a pair without calls (it is ignored from now on).
    void Forget(const Collider& a, const Collider& b);
    std::size_t pairCount() const { return previous_.size(); }
    /// A trigger pair found touching by an overlap test this step, without contact points.
    void NoteTouch(Collider& trigger, Collider& other) { touches_.push_back({&trigger, &other}); }
    /// The step's collision pass begins: the last one's touches are spent.
    void ClearTouches() { touches_.clear(); }

private:
    struct Pair {
        std::uint64_t low = 0, high = 0;  // packed ids, low < high
        ObjectId a, b;                     // a has the low id
        bool trigger = false;
        float depth = 0;
        Vector3 point{0, 0, 0};
        Vector3 normal{0, 1, 0};            // from b towards a
        Vector3 relativeVelocity{0, 0, 0};  // b's velocity minus a's
        bool operator<(const Pair& other) const { return low != other.low ? low < other.low : high < other.high; }
        bool SameAs(const Pair& other) const { return low == other.low && high == other.high; }
    };
    enum class Call { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        Call call;
        Pair pair;
    };

    void Gather(btDispatcher& dispatcher);
    static Pair PairOf(const Collider& collider0, const Collider& collider1);
    void Compare();
    void Deliver(const Event& event, bool requireRegistered, bool callA = true, bool callB = true);

    BulletWorld& world_;
    std::vector<Pair> previous_, current_;
    std::vector<Event> events_;
    std::vector<std::pair<Collider*, Collider*>> touches_;
};

} // namespace Platform::detail
