#include "Platform/Core/SceneEvent.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

namespace Platform {
namespace {
class OperationCaller final : public FieldVisitor {
public:
    OperationCaller(std::string_view name, std::span<const Value> args, const ObjectResolver& resolve,
                    bool trimToArity)
        : name_(name), args_(args), resolve_(resolve), trimToArity_(trimToArity) {}
    void Operation(std::string_view name, const OperationAccess& operation) override {
        if (found_ || name != name_) return;
        found_ = true;
        // An event's own arguments go only as far as the operation takes them.
        if (trimToArity_ && args_.size() > operation.Arity()) args_ = args_.first(operation.Arity());
        error_ = operation.Invoke(args_, resolve_);
    }
    bool Done() const override { return found_; }
    bool found() const { return found_; }
    const std::optional<std::string>& error() const { return error_; }

private:
    std::string_view name_;
    std::span<const Value> args_;
    const ObjectResolver& resolve_;
    bool trimToArity_;
    bool found_ = false;
    std::optional<std::string> error_;
};
} // namespace

std::optional<std::string> SceneEvent::CallOperation(Component& component, std::string_view operation,
                                                     std::span<const Value> args, const ObjectResolver& resolve,
                                                     bool trimToArity) {
    OperationCaller caller(operation, args, resolve, trimToArity);
    Binder binder(caller);
    component.Bind(binder);
    if (!caller.found())
        return std::string(component.TypeName()) + " has no operation '" + std::string(operation) + "'";
    if (caller.error()) return std::string(component.TypeName()) + "." + std::string(operation) + ": " + *caller.error();
    return std::nullopt;
}

void SceneEvent::Invoke(std::span<const Value> eventArgs) const {
    static const ObjectResolver noResolver;
    // A call may change this list (by destroying objects); walk a copy.
    const std::vector<Call> snapshot = calls;
    for (const Call& call : snapshot) {
        Object* target = Object::Resolve(call.target);
        GameObject* object = dynamic_cast<GameObject*>(target);
        if (!object)
            if (auto* component = dynamic_cast<Component*>(target)) object = &component->gameObject();
        if (!object) {
            Log::Write("Event call " + call.component + "." + call.operation + " skipped: its target is gone");
            continue;
        }
        Component* component = object->GetComponent(call.component);
        if (!component) {
            Log::Write("Event call skipped: " + object->Path() + " has no " + call.component);
            continue;
        }
        const bool passEventArgs = call.args.empty() && call.useEventArgs;
        const std::span<const Value> args = passEventArgs ? eventArgs : std::span<const Value>(call.args);
        if (auto error = CallOperation(*component, call.operation, args, noResolver, passEventArgs))
            Log::Write("Event call failed: " + object->Path() + " " + *error);
    }
    listeners_.Raise();
}

int SendMessage(GameObject& object, std::string_view operation) {
    static const ObjectResolver noResolver;
    int receivers = 0;
    std::vector<Component*> components;
    for (const auto& component : object.components()) components.push_back(component.get());
    for (Component* component : components)
        if (!SceneEvent::CallOperation(*component, operation, {}, noResolver)) ++receivers;
    return receivers;
}

} // namespace Platform
