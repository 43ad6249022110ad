#include "Platform/Core/Value.h"

#include <cstdio>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

namespace Platform {

std::string ToText(const Value& value) {
    struct Printer {
        std::string operator()(std::monostate) const { return "<none>"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.6g", d);
            return buffer;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(ObjectId id) const {
            Object* object = Object::Resolve(id);
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) return gameObject->Path();
            if (auto* component = dynamic_cast<Component*>(object)) return component->gameObject().Path();
            return "<none>";
        }
    };
    return std::visit(Printer{}, value);
}

} // namespace Platform
