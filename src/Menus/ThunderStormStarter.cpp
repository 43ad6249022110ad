#include "Menus/ThunderStormStarter.h"

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Log.h"

SNIPER_COMPONENT(ThunderStormStarter);

namespace {

constexpr std::string_view strikeMessage = "SetNextStrikeTimer";

/// Calls a component's bound operation of that name that takes no arguments, if it has one.
class MessageReceiver final : public Platform::FieldVisitor {
public:
    explicit MessageReceiver(std::string_view message) : message_(message) {}
    void Operation(std::string_view name, const Platform::OperationAccess& operation) override {
        if (name != message_ || operation.Arity() != 0) return;
        operation.Invoke({}, {});
        received = true;
    }
    bool Done() const override { return received; }
    bool received = false;

private:
    std::string_view message_;
};

/// Sends the message to every component of the object; false when none of them takes it.
bool SendMessage(Platform::GameObject& object, std::string_view message) {
    bool received = false;
    // A receiver may add components; walk the ones the object has now.
    std::vector<Platform::Component*> components;
    for (const std::unique_ptr<Platform::Component>& component : object.components())
        components.push_back(component.get());
    for (Platform::Component* component : components) {
        MessageReceiver receiver(message);
        Platform::Binder binder(receiver);
        component->Bind(binder);
        received = received || receiver.received;
    }
    return received;
}

} // namespace

void ThunderStormStarter::Bind(Platform::Binder& binder) {
    binder("thunderStormObjects", thunderStormObjects);
    binder.Operation("StartStorm", this, &ThunderStormStarter::StartStorm);
}

void ThunderStormStarter::OnEnable() {
    // Routines end when the object is switched off; the rhythm starts again when it is back on.
    if (!IsInvoking("StartStorm")) InvokeRepeating("StartStorm", firstStormDelay, stormInterval, [this] { StartStorm(); });
}

void ThunderStormStarter::StartStorm() {
    for (const auto& lightning : thunderStormObjects) {
        Platform::GameObject* object = lightning.Get();
        if (!object) continue;
        if (!SendMessage(*object, strikeMessage))
            Platform::Log::Write("ThunderStormStarter: " + object->Path() + " has no receiver for SetNextStrikeTimer");
    }
}
