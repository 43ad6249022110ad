#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

/// A generation-checked id of a scene object or component; it resolves to nothing once the object is gone.
struct ObjectId {
    std::uint32_t index = 0;       // 0 is the empty id
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

struct ObjectIdHash {
    std::size_t operator()(const ObjectId& id) const noexcept {
        return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
    }
};

/// Base of everything a weak reference can point at: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    /// The object an id names, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);
    /// How many objects are alive (for tests and benchmarks).
    static std::size_t AliveCount();

private:
    ObjectId id_;
};

/// Weak reference: reads as empty once its object is destroyed ("if it still exists").
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    ObjectId& Id() { return id_; }
    const ObjectId& Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

} // namespace Platform
