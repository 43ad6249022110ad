#include "Platform/Core/Binder.h"

#include <charconv>
#include <cstdlib>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"

namespace Platform {

std::optional<int> EnumAccess::ValueOf(std::string_view name) const {
    for (std::size_t i = 0; i < Count(); ++i)
        if (NameAt(i) == name) return ValueAt(i);
    return std::nullopt;
}

std::string EnumAccess::NameOf(int value) const {
    for (std::size_t i = 0; i < Count(); ++i)
        if (ValueAt(i) == value) return std::string(NameAt(i));
    return std::to_string(value);
}

namespace detail {

Object* AdaptToGameObject(GameObject& object) { return &object; }
Object* AdaptToTransform(GameObject& object) { return &object.transform(); }
Object* AdaptToComponent(GameObject& object, bool (*accepts)(Object&)) {
    for (const auto& component : object.components())
        if (accepts(*component)) return component.get();
    return nullptr;
}

GameObject* AsGameObject(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) return gameObject;
    if (auto* component = dynamic_cast<Component*>(object)) return &component->gameObject();
    return nullptr;
}

namespace {
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
std::string Expected(const char* what, const Value& v) { return std::string("expected ") + what + ", got '" + ToText(v) + "'"; }
} // namespace

std::optional<std::string> ConvertArg(const Value& v, bool& out) {
    if (const bool* b = std::get_if<bool>(&v)) { out = *b; return std::nullopt; }
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true" || *s == "1") { out = true; return std::nullopt; }
        if (*s == "false" || *s == "0") { out = false; return std::nullopt; }
    }
    if (const int* i = std::get_if<int>(&v)) { out = *i != 0; return std::nullopt; }
    return Expected("true or false", v);
}

std::optional<std::string> ConvertArg(const Value& v, double& out) {
    if (const int* i = std::get_if<int>(&v)) { out = *i; return std::nullopt; }
    if (const double* d = std::get_if<double>(&v)) { out = *d; return std::nullopt; }
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (auto number = ParseNumber(*s)) { out = *number; return std::nullopt; }
    }
    return Expected("a number", v);
}

std::optional<std::string> ConvertArg(const Value& v, float& out) {
    double d = 0;
    if (auto error = ConvertArg(v, d)) return error;
    out = static_cast<float>(d);
    return std::nullopt;
}

std::optional<std::string> ConvertArg(const Value& v, int& out) {
    double d = 0;
    if (auto error = ConvertArg(v, d)) return error;
    if (d != static_cast<double>(static_cast<int>(d))) return Expected("a whole number", v);
    out = static_cast<int>(d);
    return std::nullopt;
}

std::optional<std::string> ConvertArg(const Value& v, std::string& out) {
    if (std::holds_alternative<std::monostate>(v)) { out.clear(); return std::nullopt; }
    out = ToText(v);
    return std::nullopt;
}

std::optional<std::string> ConvertObjectArg(const Value& v, const ObjectResolver& resolve, Object*& out) {
    if (const auto* id = std::get_if<ObjectId>(&v)) { out = Object::Resolve(*id); return std::nullopt; }
    if (std::holds_alternative<std::monostate>(v)) { out = nullptr; return std::nullopt; }
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (*s == "<none>" || *s == "null") { out = nullptr; return std::nullopt; }
        if (resolve) {
            out = resolve(*s);
            if (out) return std::nullopt;
        }
        return "no object '" + *s + "'";
    }
    return Expected("an object", v);
}

} // namespace detail
} // namespace Platform
