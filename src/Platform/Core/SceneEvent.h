#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Value.h"

namespace Platform {

class Component;

/// A list of calls wired in scene data (a button's click, a route's waypoint event, an animation
/// event, a death event): each names a target object, a component type, an operation and its
/// arguments. Code may add listeners too; those are not copied with the object.
class SceneEvent {
public:
    struct Call {
        ObjectId target;
        std::string component;
        std::string operation;
        std::vector<Value> args;
        /// Without arguments of its own, a call receives the event's arguments.
        bool useEventArgs = true;
    };
    std::vector<Call> calls;

    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : calls(other.calls) {}
    SceneEvent& operator=(const SceneEvent& other) {
        calls = other.calls;
        return *this;
    }

    /// Runs every wired call, then the listeners. A missing target or operation is logged and skipped.
    void Invoke(std::span<const Value> eventArgs = {}) const;
    Connection AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(Connection connection) { listeners_.Remove(connection); }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    /// Calls a bound operation of a component by name. Returns an error text on failure.
    static std::optional<std::string> CallOperation(Component& component, std::string_view operation,
                                                    std::span<const Value> args, const ObjectResolver& resolve,
                                                    bool trimToArity = false);

private:
    Event<> listeners_;
};

class GameObject;

/// Calls the operation without arguments on every component of the object that binds one by that
/// name, in component order. Returns how many did.
int SendMessage(GameObject& object, std::string_view operation);

} // namespace Platform
